# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT

"""The board's standard error on a pipe that stays open and that no one reads, as a
launcher or a stopped pager leaves it: however much Qt has to say, the board answers its
clicks and ends on SIGTERM with status 0. What the pipe could not take is dropped and
counted, and a flood of one warning comes out as a line and a count.

Usage: tst_stalledpipe.py PROGRAM"""

import os
import re
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import realwindow  # noqa: E402
from realwindow import wait_for  # noqa: E402

PROGRAM = None
# How long a click may wait for its answer.
ANSWER = 1.0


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

    def flooded(self, rules):
        """What the board wrote with Qt's log set by those rules while the pointer went to
        and fro over it 1,600 times, once it had counted a click in time and ended with
        status 0 on SIGTERM."""
        board, window = self.start(QT_LOGGING_RULES=rules)
        _, left, top, width, height = window
        moves = []
        for step in range(400):
            moves += ["mousemove", str(left + step * 7 % width), str(top + step * 3 % height)]
        for _ in range(4):
            subprocess.run(["xdotool"] + moves, env=self.env, check=True)
        realwindow.counts_a_click(self.session.display, window, "MU", timeout=ANSWER)
        return self.ends_on_sigterm(board)

    def test_flood_of_one_message(self):
        # Qt's input log writes a line for each move of the pointer that differs from the last
        # only in its numbers: a flood of one message, as a failing paste or a broken device
        # gives one.
        written = self.flooded("qt.qpa.input.events=true")
        moves = re.findall(r"^qt\.qpa\.input\.events: XI2 mouse motion.*$", written, re.MULTILINE)
        self.assertTrue(moves, "Qt logged no move of the pointer:\n" + written[-2000:])
        self.assertLess(len(moves), 100, "the flood was not cut short:\n" + written[-2000:])
        # What was not written is counted; how many moves Qt logs at all depends on how many
        # it takes together, which a busy machine makes more.
        counted = sum(int(n) for n in re.findall(r"(\d+) more like the message above", written))
        self.assertGreater(counted, 4 * len(moves), written[-2000:])

    def test_every_category_of_qt_on(self):
        # Some 100 KB of different messages while the board starts, and more again each time
        # the pointer goes to and fro over it: more than the pipe and the board's queue hold,
        # however many moves Qt takes together.
        written = self.flooded("*=true")
        lost = re.findall(r"^pellimar: (\d+) messages? lost", written, re.MULTILINE)
        self.assertTrue(lost, "no count of the messages lost in:\n" + written[-2000:])
        self.assertGreater(sum(map(int, lost)), 0)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    PROGRAM = sys.argv.pop(1)
    unittest.main()
