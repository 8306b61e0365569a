# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT

"""The board under a Wayland compositor: Weston on a socket of its own, first the in-process
widget test (tst_wayland) on it, then the built program itself, looked at in the
compositor's screenshot and asked to end; and the program once more on an output of scale
2, where it must draw its own dense buffer rather than be enlarged.

For the first two Weston runs as a window on the session's X display, which gives it a
keyboard: keys sent there as keycodes (tests/support/presskeys) reach the program through
the compositor as a user's do, with the serial that a popup's grab must name. The dense run
needs no input and uses the headless back end.

Usage: run_wayland.py TST_WAYLAND PROGRAM ASSETS_FOLDER"""

import glob
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import realwindow  # noqa: E402
from realwindow import GREEN, PURPLE, wait_for  # noqa: E402

TEST_PROGRAM = None
PROGRAM = None
ASSETS = None


PRESS_KEYS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support",
                          "presskeys")


class Weston:
    """A compositor drawing with pixman into memory, so that it can take screenshots; its
    debug protocol is what lets weston-screenshooter ask for one. With a keyboard, it runs
    in a window on the session's X display and takes that display's input; without, it
    runs headless."""

    SOCKET = "wayland-pellimar"

    def __init__(self, scale=1, keyboard=False):
        self.runtime = tempfile.mkdtemp(prefix="wayland.",
                                        dir=os.environ.get("XDG_RUNTIME_DIR"))
        self.log = os.path.join(self.runtime, "weston.log")
        # Qt repeats a held key itself at the rate the compositor names; a test holds F10
        # for as long as its menu takes to show, which on a loaded machine may pass the
        # delay, so keys do not repeat here.
        config = os.path.join(self.runtime, "weston.ini")
        with open(config, "w", encoding="utf-8") as ini:
            ini.write("[keyboard]\nrepeat-rate=0\n")
        self.x_display = os.environ["DISPLAY"] if keyboard else None
        backend = "x11-backend.so" if keyboard else "headless-backend.so"
        compositor_env = self.env()
        if keyboard:
            compositor_env["DISPLAY"] = self.x_display
        self.process = subprocess.Popen(
            ["weston", "--backend=" + backend, "--socket=" + self.SOCKET,
             "--idle-time=0", "--config=" + config, "--use-pixman", "--debug", "--width=800",
             "--height=600", "--scale=%d" % scale, "--log=" + self.log],
            env=compositor_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_for("the compositor's socket", lambda: self.process.poll() is not None
                     or self.listening(), timeout=30)
            if self.process.poll() is not None:
                raise RuntimeError("weston ended at once:\n" + self.read_log())
            if keyboard:
                self.take_keyboard()
        except BaseException:
            self.stop()
            raise

    def listening(self):
        """Whether the compositor takes connections. Its socket's file is there from the
        moment it is bound, a little before the compositor listens on it, and a client that
        comes in between is refused."""
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
            try:
                probe.connect(os.path.join(self.runtime, self.SOCKET))
            except OSError:
                return False
        return True

    def take_keyboard(self):
        """Gives Weston's X window the X keyboard focus, and moves the X pointer off it, so
        that no pointer of the compositor's rests on a window under test."""
        x_env = dict(os.environ, DISPLAY=self.x_display)
        window = wait_for("Weston's X window", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--class", "^Weston Compositor$"],
            env=x_env, capture_output=True, text=True).stdout.split(), timeout=30)
        if len(window) != 1:
            raise RuntimeError("Weston shows %d X windows" % len(window))
        subprocess.run(["xdotool", "windowfocus", window[0], "mousemove", "1279", "799"],
                       env=x_env, check=True, timeout=30)

    def env(self, **extra):
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env.update(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.SOCKET)
        if self.x_display:
            # Where a test sends the keys that the compositor passes on.
            env.update(PELLIMAR_KEYBOARD_DISPLAY=self.x_display, PELLIMAR_PRESS_KEYS=PRESS_KEYS)
        env.update(extra)
        return env

    def read_log(self):
        try:
            with open(self.log) as log:
                return log.read()
        except OSError:
            return "(no log)"

    def screenshot(self):
        folder = tempfile.mkdtemp(dir=self.runtime)
        subprocess.run(["weston-screenshooter"], cwd=folder, env=self.env(), check=True,
                       timeout=30, stdout=subprocess.DEVNULL)
        shots = glob.glob(os.path.join(folder, "*.png"))
        if len(shots) != 1:
            raise AssertionError("weston-screenshooter wrote %s" % shots)
        return realwindow.read_picture(shots[0])

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait(timeout=20)
        shutil.rmtree(self.runtime, ignore_errors=True)


def as_text(output):
    if output is None:
        return ""
    return output.decode(errors="replace") if isinstance(output, bytes) else output


def colour_box(picture, colour):
    found = picture.bounding_box(colour, 0, 0, picture.width, picture.height)
    return found[0] if found else None


def show_board(compositor, scale):
    """Starts the program on the compositor and waits for its board on the screen. Returns
    the program, the screenshot and the client area's top-left corner in it. Green and
    purple are the two sides inside their 2-pixel borders and 1-pixel bevels (the Corp side
    cut at the client's right edge), and Panel3 and Panel4 on the black strip between them;
    their boxes must be those of the layout, in the output's pixels."""
    program = realwindow.Program(PROGRAM, compositor.env(QT_QPA_PLATFORM="wayland"))

    def board_shown():
        if program.process.poll() is not None:
            raise AssertionError("the program ended with %s" % program.process.returncode)
        shot = compositor.screenshot()
        green, purple = colour_box(shot, GREEN), colour_box(shot, PURPLE)
        return (shot, green, purple) if green and purple else None

    try:
        shot, green, purple = wait_for("the board on the compositor's screen", board_shown)
        left, top = green[0] - 3 * scale, green[1] - 3 * scale
        expected_green = (3, 3, 342, 414)
        expected_purple = (263, 3, 604, 414)
        for name, seen, expected in (("green", green, expected_green),
                                     ("purple", purple, expected_purple)):
            box = tuple(origin + scale * v
                        for origin, v in zip((left, top, left, top), expected))
            if seen != box:
                raise AssertionError("%s covers %s, not %s" % (name, seen, box))
    except BaseException:
        program.stop()
        raise
    return program, shot, (left, top)


class OnWayland(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.compositor = Weston(keyboard=True)

    @classmethod
    def tearDownClass(cls):
        cls.compositor.stop()

    def test_windows_work_in_process(self):
        try:
            result = subprocess.run([TEST_PROGRAM],
                                    env=self.compositor.env(QT_QPA_PLATFORM="wayland"),
                                    capture_output=True, text=True, timeout=120)
        except subprocess.TimeoutExpired as hung:
            # What the test had printed and what the compositor saw tell where it stopped.
            self.fail("%s did not end within %d s\n%s%s\n--- weston:\n%s" % (
                TEST_PROGRAM, hung.timeout, as_text(hung.stdout), as_text(hung.stderr),
                self.compositor.read_log()))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_program_shows_the_board_and_ends_when_asked(self):
        program, _, _ = show_board(self.compositor, 1)
        self.assertEqual(program.stop(), 0)


class OnDenseWayland(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.compositor = Weston(scale=2)

    @classmethod
    def tearDownClass(cls):
        cls.compositor.stop()

    def test_program_draws_its_own_double_density_board(self):
        program, shot, (left, top) = show_board(self.compositor, 2)
        status = program.stop()
        # The logo, less the rows and columns that panels cover, is its @2x rendering: an
        # enlarged 1x buffer would show the 1x picture's blocks instead.
        logo = realwindow.read_picture(os.path.join(ASSETS, "logo@2x.png"), realwindow.BLACK)
        mismatched = 0
        for row in range(2, 210):
            for column in range(2, 200):
                shown = shot.pixel(left + 2 * 248 + column, top + 2 * 128 + row)
                if max(abs(a - b) for a, b in zip(shown, logo.pixel(column, row))) > 2:
                    mismatched += 1
        self.assertEqual(mismatched, 0, "logo pixels unlike the @2x rendering")
        self.assertEqual(status, 0)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit("usage: run_wayland.py TST_WAYLAND PROGRAM ASSETS_FOLDER [unittest options]")
    TEST_PROGRAM = sys.argv.pop(1)
    PROGRAM = sys.argv.pop(1)
    ASSETS = sys.argv.pop(1)
    unittest.main()
