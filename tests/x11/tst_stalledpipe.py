# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT

"""The board's standard error on a pipe that stays open and that no one reads, as a
launcher or a stopped pager leaves it: however much Qt has to say, the board answers its
clicks and ends on SIGTERM with status 0. What the pipe could not take is dropped and
counted, and a flood of one warning comes out as a line and a count.

Usage: tst_stalledpipe.py PROGRAM
       tst_stalledpipe.py --owner BAD_TARGETS   (a clipboard owner, run by the tests)"""

import os
import re
import select
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import realwindow  # noqa: E402
from realwindow import wait_for  # noqa: E402

PROGRAM = None
PRESS_KEYS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support",
                          "presskeys")
# Atoms that no X server has made: Qt warns once for each it cannot name.
BAD_TARGETS = 60000
# How long a click may wait for its answer.
ANSWER = 1.0


def own_clipboard(bad_targets):
    """Holds the clipboard, offering its text behind a TARGETS list of that many unknown
    atoms; prints "owned", then each target asked for, until stdin closes."""
    from Xlib import X, Xatom, display
    from Xlib.protocol import event

    connection = display.Display()
    clipboard = connection.intern_atom("CLIPBOARD")
    targets = connection.intern_atom("TARGETS")
    utf8 = connection.intern_atom("UTF8_STRING")
    offered = [0x1000000 + n for n in range(bad_targets)] + [utf8]
    window = connection.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    window.set_selection_owner(clipboard, X.CurrentTime)
    connection.sync()
    print("owned", flush=True)
    while True:
        ready, _, _ = select.select([connection.fileno(), sys.stdin], [], [])
        if sys.stdin in ready and not sys.stdin.buffer.read1(4096):
            return
        while connection.pending_events():
            request = connection.next_event()
            if request.type != X.SelectionRequest:
                continue
            print("asked", connection.get_atom_name(request.target), flush=True)
            answered = request.property or request.target
            if request.target == targets:
                request.requestor.change_property(answered, Xatom.ATOM, 32, offered)
            elif request.target == utf8:
                request.requestor.change_property(answered, utf8, 8, b"pasted")
            else:
                answered = X.NONE
            request.requestor.send_event(event.SelectionNotify(
                time=request.time, requestor=request.requestor, selection=request.selection,
                target=request.target, property=answered))
            connection.flush()


class StalledPipe(unittest.TestCase):
    def setUp(self):
        self.session = realwindow.Xvfb()
        self.addCleanup(self.session.stop)
        self.env = self.session.env()

    def start(self, **env):
        """The board with its standard error on a pipe that is read only after it ended."""
        self.reader, writer = os.pipe()
        self.addCleanup(os.close, self.reader)
        try:
            board = subprocess.Popen([PROGRAM], env=dict(self.env, **env),
                                     stdout=subprocess.DEVNULL, stderr=writer)
        finally:
            os.close(writer)
        self.addCleanup(lambda: board.poll() is None and (board.kill(), board.wait()))
        window = wait_for("the board", lambda: board.poll() is not None or realwindow.find_window(
            self.session.display, realwindow.BOARD_CAPTION))
        self.assertIsNone(board.poll(), "the board ended with status %s" % board.returncode)
        return board, window

    def ends_on_sigterm(self, board):
        """SIGTERM ends the board with status 0; returns what it wrote."""
        board.send_signal(signal.SIGTERM)
        written = b""
        # Read only now, and as long as the board may write, so that its end is not held up.
        while True:
            chunk = os.read(self.reader, 65536)
            if not chunk:
                break
            written += chunk
        self.assertEqual(board.wait(timeout=20), 0)
        return written.decode(errors="replace")

    def test_flood_of_one_warning(self):
        board, window = self.start()
        display = self.session.display
        owner = subprocess.Popen([sys.executable, __file__, "--owner", str(BAD_TARGETS)],
                                 env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(lambda: (owner.stdin.close(), owner.wait(), owner.stdout.close()))
        self.assertEqual(owner.stdout.readline(), b"owned\n")
        # Into a notes box, which a click gives the keyboard.
        x, y, width, height = realwindow.in_client("Memo1")
        realwindow.click(display, *realwindow.on_screen(window, x + width // 2, y + height // 2))
        subprocess.run([PRESS_KEYS, "ctrl+v"], env=self.env, check=True)
        # Qt asks for the text only once it has been through the whole list, one warning an
        # atom; a board held up writing them never gets there.
        said = [b""]

        def asked_for_text():
            if select.select([owner.stdout], [], [], 0.5)[0]:
                said[0] += os.read(owner.stdout.fileno(), 4096)
            return b"asked UTF8_STRING\n" in said[0]

        wait_for("the board to ask for the text", asked_for_text, timeout=60)
        realwindow.counts_a_click(display, window, "MU", timeout=ANSWER)
        written = self.ends_on_sigterm(board)
        warnings = re.findall(r"^.*bad atom.*$", written, re.MULTILINE)
        if not warnings:
            # A Qt that takes unknown atoms in silence has no flood to cut.
            return
        self.assertLess(len(warnings), 100, "the flood was not cut short")
        # What was not written is counted: every atom is in a line or in a count.
        counted = sum(int(n) for n in re.findall(r"(\d+) more like the message above", written))
        self.assertGreaterEqual(len(warnings) + counted, BAD_TARGETS, written[-2000:])

    def test_every_category_of_qt_on(self):
        # Some 100 KB of different messages while the board starts, and more again each time
        # the pointer goes to and fro over it: more than the pipe and the board's queue hold,
        # however many moves Qt takes together.
        board, window = self.start(QT_LOGGING_RULES="*=true")
        _, left, top, width, height = window
        moves = []
        for step in range(400):
            moves += ["mousemove", str(left + step * 7 % width), str(top + step * 3 % height)]
        for _ in range(4):
            subprocess.run(["xdotool"] + moves, env=self.env, check=True)
        realwindow.counts_a_click(self.session.display, window, "MU", timeout=ANSWER)
        written = self.ends_on_sigterm(board)
        lost = re.findall(r"^pellimar: (\d+) messages? lost", written, re.MULTILINE)
        self.assertTrue(lost, "no count of the messages lost in:\n" + written[-2000:])
        self.assertGreater(sum(map(int, lost)), 0)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--owner":
        own_clipboard(int(sys.argv[2]))
        sys.exit(0)
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    PROGRAM = sys.argv.pop(1)
    unittest.main()
