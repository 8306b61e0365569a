# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT

"""The board lives as long as its window: a terminal that started it and closed, or a
hang-up sent to it, leaves it running and answering; SIGINT and SIGTERM end it as closing
its window does, with status 0.

Usage: tst_life.py PROGRAM"""

import os
import pty
import select
import signal
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import realwindow  # noqa: E402
from realwindow import wait_for  # noqa: E402

PROGRAM = None


def alive(pid):
    """Whether the process runs: not gone, and no zombie that no one has reaped yet."""
    try:
        with open("/proc/%d/stat" % pid, encoding="utf-8") as stat:
            return stat.read().rpartition(")")[2].split()[0] != "Z"
    except FileNotFoundError:
        return False


class Life(unittest.TestCase):
    def setUp(self):
        self.session = realwindow.Xvfb()
        self.addCleanup(self.session.stop)
        self.env = self.session.env()
        # Qt then writes to the terminal at once, so the hang-up finds a board that has.
        self.env["QT_LOGGING_RULES"] = "qt.qpa.*=true"

    def board(self):
        return wait_for("the board", lambda: realwindow.find_window(
            self.session.display, realwindow.BOARD_CAPTION))

    def test_closed_terminal_leaves_the_board_running(self):
        # An interactive shell on a terminal of its own starts the board in the background,
        # as a user does, and the terminal then closes under it.
        shell, terminal = pty.fork()
        if shell == 0:
            os.execve("/bin/bash", ["bash", "--norc", "--noprofile", "-i"], self.env)
        output = b""

        def read_until(marker):
            nonlocal output
            deadline = time.monotonic() + 20
            while marker not in output:
                self.assertLess(time.monotonic(), deadline, "the shell said: %r" % output)
                if select.select([terminal], [], [], 0.5)[0]:
                    output += os.read(terminal, 4096)

        os.write(terminal, b"'%s' & echo \"started:$!:\"\n" % PROGRAM.encode())
        read_until(b"started:")
        read_until(b":\r\n")
        pid = int(output.rpartition(b"started:")[2].partition(b":")[0])
        self.addCleanup(lambda: alive(pid) and os.kill(pid, signal.SIGKILL))
        window = self.board()
        # What the board wrote reaches the terminal.
        read_until(b"qt.qpa.")
        os.close(terminal)
        os.waitpid(shell, 0)
        # The shell passes the hang-up on to its jobs as it ends; a board that dies of it has
        # gone within a moment, and one that did so 3 s after was seen.
        time.sleep(4)
        self.assertTrue(alive(pid), "the board ended with its terminal")
        realwindow.counts_a_click(self.session.display, window, "MU")
        os.kill(pid, signal.SIGTERM)
        wait_for("the board to end", lambda: not alive(pid))

    def test_display_going_away_ends_it(self):
        # As at logging out, whatever the hang-up does.
        board = subprocess.Popen([PROGRAM], env=self.env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        try:
            self.board()
            self.session.stop()
            self.assertGreater(board.wait(timeout=20), 0)
        finally:
            if board.poll() is None:
                board.kill()
                board.wait()

    def test_signals(self):
        # (signal, whether the board ends by it)
        for number, ends in [(signal.SIGHUP, False), (signal.SIGINT, True),
                             (signal.SIGTERM, True)]:
            with self.subTest(signal=number.name):
                board = subprocess.Popen([PROGRAM], env=self.env, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
                try:
                    window = self.board()
                    board.send_signal(number)
                    if ends:
                        self.assertEqual(board.wait(timeout=20), 0)
                        continue
                    time.sleep(1)
                    self.assertIsNone(board.poll(), "the board ended with status %s"
                                      % board.returncode)
                    realwindow.counts_a_click(self.session.display, window, "MU")
                    board.terminate()
                    self.assertEqual(board.wait(timeout=20), 0)
                finally:
                    if board.poll() is None:
                        board.kill()
                        board.wait()
                wait_for("the board's window to go", lambda: not realwindow.find_window(
                    self.session.display, realwindow.BOARD_CAPTION))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    PROGRAM = sys.argv.pop(1)
    unittest.main()
