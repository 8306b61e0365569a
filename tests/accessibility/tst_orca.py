# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT

"""The board under a real screen reader, played from the keyboard as a player who cannot see
it plays: Debian's Orca on a private X server with a window manager, speaking through
speech-dispatcher and espeak-ng into a null sound device. What Orca spoke is read from its
debug log, where each phrase is a line "SPEECH OUTPUT: '...'", and what it showed on the
braille display a line "BRAILLE LINE:  '...'".

Usage: /usr/bin/python3 THIS PROGRAM [unittest options]"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import realwindow  # noqa: E402
from realwindow import wait_for  # noqa: E402

from Xlib import X, XK  # noqa: E402
from Xlib import display as xdisplay  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

PROGRAM = None
BY_NAME = {control["name"]: control for control in realwindow.BOARD["controls"]}
FIRST_BUTTON = BY_NAME["MUPlus"]["accessibleName"]
# Orca 43 says "push button", later ones "button".
BUTTON = r" (push )?button"
MU = BY_NAME["MU"]["accessibleName"]
DIE = BY_NAME["Role"]["accessibleName"]
LAST_ROLL = BY_NAME["Dice"]["accessibleName"]
# Speech may take long to start on a busy machine; what the board does is fast.
TIMEOUT = 30
# From Qt 6.8 on the board announces through Qt's own announcement API, which Orca speaks
# as the text alone; before, through a notification, which it speaks with its role name.
QT = tuple(int(part) for part in os.environ.get("PELLIMAR_QT_VERSION", "0.0").split(".")[:2])
ANNOUNCEMENT_API = QT >= (6, 8)
# Orca's headings of the board's two sides and of the centre, where the pictures stand.
HEADINGS = [BY_NAME[name]["accessibleName"] for name in ("Label1", "Bits", "Label3")]

# Without a sound server speech-dispatcher's default output hangs after a few phrases.
SPEECHD_SETTINGS = """
AudioOutputMethod "alsa"
AudioALSADevice "null"
DefaultModule espeak-ng
"""


class Desktop:
    """The X server as the window manager shows it, and its keyboard: keys go through the
    server's test extension as keycodes, with no modifiers added (xdotool adds Alt to the
    function keys under newer keyboard data)."""

    def __init__(self, name):
        self.display = xdisplay.Display(name)
        self.root = self.display.screen().root

    def press(self, *keys):
        """Presses the keys together, the first ones held as modifiers, and lets them go."""
        codes = [self.display.keysym_to_keycode(XK.string_to_keysym(key)) for key in keys]
        for code in codes:
            xtest.fake_input(self.display, X.KeyPress, code)
        for code in reversed(codes):
            xtest.fake_input(self.display, X.KeyRelease, code)
        self.display.sync()

    def windows(self, order="_NET_CLIENT_LIST_STACKING"):
        """The window manager's clients, bottom to top."""
        reply = self.root.get_full_property(self.display.intern_atom(order), X.AnyPropertyType)
        return list(reply.value) if reply else []

    def window(self, caption):
        """The client window with that caption, or None."""
        for wid in self.windows("_NET_CLIENT_LIST"):
            if self.display.create_resource_object("window", wid).get_wm_name() == caption:
                return wid
        return None

    def transient_for(self, wid):
        window = self.display.create_resource_object("window", wid)
        owner = window.get_wm_transient_for()
        return owner.id if owner else None

    def close(self):
        self.display.close()


class Orca:
    """Orca, with settings, speech-dispatcher configuration and log of its own."""

    def __init__(self, server, folder):
        config = os.path.join(folder, "config")
        speechd = os.path.join(config, "speech-dispatcher")
        shutil.copytree("/etc/speech-dispatcher", speechd)
        with open(os.path.join(speechd, "speechd.conf"), "a", encoding="utf-8") as settings:
            settings.write(SPEECHD_SETTINGS)
        self.log = os.path.join(folder, "orca.log")
        # Orca's own hook for a user's code, run once at start: the log is written in
        # blocks, and the test reads it as it goes, a line at a time.
        prefs = os.path.join(folder, "orca")
        os.makedirs(prefs)
        with open(os.path.join(prefs, "orca-customizations.py"), "w", encoding="utf-8") as hook:
            hook.write("import orca.debug\n"
                       "if orca.debug.debugFile:\n"
                       "    orca.debug.debugFile.reconfigure(line_buffering=True)\n")
        self.env = server.env(XDG_CONFIG_HOME=config)
        # What Orca and the namespace's set-up say goes to a file, shown when Orca is silent.
        self.errors = open(os.path.join(folder, "orca.err"), "w+", encoding="utf-8")
        self.env.pop("AT_SPI_BUS_ADDRESS", None)
        # Orca will not start while another runs for the same user anywhere on the machine,
        # so it runs where it sees no other process: the first of a process namespace of its
        # own, which takes its speech server along when it ends. Its own /proc shows it that
        # namespace; made private first, the mount stays there, also inside a chroot, where
        # unshare cannot make the whole tree private.
        isolated = ["unshare", "--pid", "--fork", "--mount", "--propagation", "unchanged",
                    "--kill-child=SIGTERM", "sh", "-c",
                    'mount --make-private /proc && mount -t proc proc /proc && exec "$@"', "sh"]
        if os.geteuid() != 0:
            isolated[1:1] = ["--user", "--map-root-user"]
        self.process = subprocess.Popen(
            isolated + ["orca", "-u", prefs, "--debug-file", self.log],
            env=self.env, stdout=subprocess.DEVNULL, stderr=self.errors)
        self.heard = 0

    def _read(self, pattern):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as log:
                return re.findall(pattern, log.read())
        except FileNotFoundError:
            return []

    def phrases(self):
        """Everything spoken so far, phrase by phrase."""
        return self._read(r"SPEECH OUTPUT: '(.*)'\s*[\[{]")

    def braille(self):
        """Every line shown on the braille display so far."""
        return self._read(r"BRAILLE LINE:  '(.*)'")

    def expect(self, what, pattern):
        """Waits for a phrase, spoken since the last one expected, that matches the pattern
        and returns it; those spoken in between are passed over."""
        matcher = re.compile(pattern)

        def said():
            phrases = self.phrases()
            for index in range(self.heard, len(phrases)):
                if matcher.search(phrases[index]):
                    self.heard = index + 1
                    return phrases[index]
            return None

        try:
            return wait_for(what, said, timeout=TIMEOUT)
        except AssertionError:
            self.errors.seek(0)
            raise AssertionError("Orca never said %s; it said %r (log: %s)%s" % (
                what, self.phrases()[self.heard:], self.log, self.errors.read()[-2000:])) from None

    def settle(self, quiet=0.3):
        """Waits until Orca has written nothing for a while. Qt gives a screen reader 100 ms
        to claim a key and then hands it to the board, so a review key pressed while Orca is
        still busy with the last one would move the board's focus instead."""
        last = {"size": -1, "since": time.monotonic()}

        def quiet_now():
            size = os.path.getsize(self.log) if os.path.exists(self.log) else 0
            now = time.monotonic()
            if size != last["size"]:
                last.update(size=size, since=now)
            return now - last["since"] >= quiet

        wait_for("Orca to be idle", quiet_now, timeout=TIMEOUT)

    def stop(self):
        # Orca, its namespace's first process, ends on the signal that unshare's end sends.
        self.process.kill()
        self.process.wait(timeout=20)
        self.errors.close()


class PlayingByEar(unittest.TestCase):
    """One game by ear, in order: two counts, a roll, a look round, and About."""

    def setUp(self):
        # Left behind for a look, and cleared at the next run.
        self.folder = os.path.join(os.environ.get("PELLIMAR_SESSION_ROOT", tempfile.gettempdir()),
                                   "orca")
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        self.server = realwindow.Xvfb()
        self.addCleanup(self.server.stop)
        wm = subprocess.Popen(["openbox"], env=self.server.env(), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (wm.terminate(), wm.wait()))
        self.desktop = Desktop(self.server.display)
        self.addCleanup(self.desktop.close)
        wait_for("the window manager", lambda: self.desktop.root.get_full_property(
            self.desktop.display.intern_atom("_NET_SUPPORTING_WM_CHECK"), X.AnyPropertyType))
        bus = realwindow.AccessibilityBus(self.server)
        self.addCleanup(bus.stop)
        self.orca = Orca(self.server, self.folder)
        self.addCleanup(self.orca.stop)
        self.orca.expect("that it is on", r"^Screen reader on")
        env = self.server.env(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.pop("AT_SPI_BUS_ADDRESS", None)
        self.program = realwindow.Program(PROGRAM, env)
        self.addCleanup(self.stop_program)

    def stop_program(self):
        self.assertEqual(self.program.stop(), 0)

    def press(self, *keys):
        self.orca.settle()
        self.desktop.press(*keys)

    def press_and_hear(self, what, key, pattern):
        """Presses the key and waits for the phrase; then, once Orca is quiet, checks that the
        phrase came once, with nothing but the key's own name beside it, and returns what
        the braille display showed meanwhile."""
        orca = self.orca
        orca.settle()
        spoken, shown = len(orca.phrases()), len(orca.braille())
        self.desktop.press(key)
        orca.expect(what, pattern)
        orca.settle()
        said = orca.phrases()[spoken:]
        counts = [phrase for phrase in said
                  if re.search(r"\b(%s|%s|Count) -?\d" % (MU, LAST_ROLL), phrase)]
        self.assertEqual(len(counts), 1, "%s, spoken once: %r" % (what, said))
        self.assertRegex(counts[0], pattern)
        if ANNOUNCEMENT_API:
            # Spoken as the value alone: no role name before it.
            self.assertNotIn("notification", " ".join(said).lower(), said)
        return orca.braille()[shown:]

    def test_counts_rolls_review_and_about_are_spoken(self):
        orca, keys = self.orca, self.desktop
        # Focus says the button and the count it changes, unasked: the button's name is the
        # count's, and its description the value.
        orca.expect("the first button as the board opens", r"^%s%s" % (FIRST_BUTTON, BUTTON))
        orca.expect("the count with the first button", r"\bCount 4\b")
        # So does Orca's where-am-I, the keypad's Enter, which never reaches the board.
        self.press("KP_Enter")
        orca.expect("where-am-I on the first button", r"\bCount 4\b")

        # Each press is answered with the new value, once, in speech and on the braille
        # display: the count's name and value, announced; where Orca hears a description
        # change with its text (Qt 6.8 on), Orca 48 says the focused button's new one instead.
        for count in ("5", "6"):
            said = r"\b(%s|Count) %s\b" % (MU, count)
            shown = self.press_and_hear("the count after a press", "space", said)
            self.assertTrue([line for line in shown if re.search(said, line)],
                            "braille after the press: %r" % shown)
        # Asked again, the count is the new one.
        self.press("KP_Enter")
        orca.expect("where-am-I after the presses", r"\bCount 6\b")

        # Back from the first button to the last, the die, which says its roll.
        self.press("Shift_L", "Tab")
        orca.expect("the die's button", r"^%s%s" % (DIE, BUTTON))
        self.press_and_hear("the roll", "space", r"\b%s 4\b" % LAST_ROLL)
        self.press("KP_Enter")
        orca.expect("where-am-I on the die", r"\b%s 4\b" % LAST_ROLL)
        # The die's next rolls are 1, 3 and 3: a roll that leaves the number as it was is
        # heard too.
        for roll in ("1", "3", "3"):
            self.press_and_hear("the roll of %s" % roll, "space", r"\b%s %s\b" % (LAST_ROLL, roll))

        # Flat review reads the display fields by name and value. The die's line first, then,
        # from the first button, the line of the fields above it.
        self.press("KP_Up")
        orca.expect("the die's line", r"\b%s 3\b" % LAST_ROLL)
        self.press("Tab")
        orca.expect("the first button again", r"^%s%s" % (FIRST_BUTTON, BUTTON))
        self.press("KP_Up")
        orca.expect("the first button's line", FIRST_BUTTON)
        self.press("KP_Home")
        orca.expect("the fields' line", r"\b%s 6\b" % MU)
        # Line by line up to the top, where the headings of the two sides and of the centre
        # read as headings, never as a count's name ("Runner Bits").
        top = re.compile(r"^" + r"\s+".join(re.escape(heading) for heading in HEADINGS))
        for _ in range(30):
            self.press("KP_Home")
            orca.settle()
            lines = [phrase for phrase in orca.phrases()[orca.heard:] if top.search(phrase)]
            if lines:
                break
        else:
            raise AssertionError("flat review never reached the headings %r: %r" % (
                HEADINGS, orca.phrases()[orca.heard:]))
        self.assertNotIn(BY_NAME["RB"]["accessibleName"], lines[0])
        orca.heard = len(orca.phrases())

        # About is a dialog: Orca reads its text as it opens.
        self.press("F10")
        orca.expect("the Help menu's item", r"^About\b")
        self.press("Return")
        orca.expect("the About window's text", r"\bWritten by Brindlex\b")

        # It belongs to the board: the window manager keeps it above the board, even when
        # the board is brought forward.
        board, window = keys.window(realwindow.BOARD_CAPTION), keys.window("About")
        self.assertEqual(keys.transient_for(window), board)
        subprocess.run(["xdotool", "windowactivate", "--sync", str(board)],
                       env=self.server.env(), check=True, timeout=TIMEOUT)
        orca.expect("the board in front", realwindow.BOARD_CAPTION)
        stacking = keys.windows()
        self.assertGreater(stacking.index(window), stacking.index(board), stacking)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: tst_orca.py PROGRAM [unittest options]")
    PROGRAM = sys.argv.pop(1)
    unittest.main()
