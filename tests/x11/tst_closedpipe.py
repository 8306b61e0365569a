# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT

"""The board started as a desktop launcher or a terminal that has closed may start it: its
standard error a pipe whose reader has gone, and no XDG_RUNTIME_DIR. Qt's platform
categories are turned on so that Qt writes at once, whatever its version: not every version
warns about the missing folder. The board must run, and end with status 0 when its window is
closed.

Usage: tst_closedpipe.py PROGRAM"""

import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import realwindow  # noqa: E402
from realwindow import wait_for  # noqa: E402

PROGRAM = None
CLOSE_WINDOW = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support",
                            "closewindow")


class ClosedPipe(unittest.TestCase):
    def setUp(self):
        self.session = realwindow.Xvfb()
        self.addCleanup(self.session.stop)
        self.env = self.session.env()
        self.env.pop("XDG_RUNTIME_DIR")
        self.env["QT_LOGGING_RULES"] = "qt.qpa.*=true"

    def start(self, stderr):
        board = subprocess.Popen([PROGRAM], env=self.env, stdout=subprocess.DEVNULL,
                                 stderr=stderr)
        self.addCleanup(lambda: board.poll() is None and (board.kill(), board.wait()))
        return board

    def test_writes_at_start_up(self):
        # Otherwise the closed pipe would be given nothing to break on.
        board = self.start(subprocess.PIPE)
        wait_for("the board", lambda: realwindow.find_window(self.session.display,
                                                             realwindow.BOARD_CAPTION))
        board.terminate()
        _, written = board.communicate(timeout=20)
        self.assertRegex(written, re.compile(rb"^qt\.qpa\.[\w.]+: ", re.MULTILINE))

    def test_runs_and_closes_with_status_0(self):
        reader, writer = os.pipe()
        os.close(reader)
        try:
            board = self.start(writer)
        finally:
            os.close(writer)
        window = wait_for(
            "the board",
            lambda: board.poll() is not None or realwindow.find_window(
                self.session.display, realwindow.BOARD_CAPTION))
        self.assertIsNone(board.poll(), "the board ended with status %s" % board.returncode)
        subprocess.run([CLOSE_WINDOW, window[0]], env=self.env, check=True)
        self.assertEqual(board.wait(timeout=20), 0)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    PROGRAM = sys.argv.pop(1)
    unittest.main()
