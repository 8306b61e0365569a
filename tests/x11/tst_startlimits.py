# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT

"""The board started with what a machine or a user's settings leave it: no fonts at all, a
density or scale factor that is no size, tight limits on stack, memory and open files. Each
time it opens whole on the screen and ends on SIGTERM with status 0, or it ends by itself
with status 1 and a last line saying why; never by a signal, and never leaving a process
with no window.

Usage: tst_startlimits.py PROGRAM"""

import os
import resource
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import realwindow  # noqa: E402

PROGRAM = None
STARTS, SAYS_WHY, EITHER = "starts", "says why", "either"

# (name, screen, environment, limits as (resource, value), what the board does)
CASES = [
    ("no fonts", "1280x800", {"FONTCONFIG_FILE": "{empty}"}, [], STARTS),
    ("QT_FONT_DPI=1", "1280x800", {"QT_FONT_DPI": "1"}, [], SAYS_WHY),
    ("QT_FONT_DPI=100000", "1280x800", {"QT_FONT_DPI": "100000"}, [], SAYS_WHY),
    ("QT_FONT_DPI=48", "1280x800", {"QT_FONT_DPI": "48"}, [], STARTS),
    ("QT_SCALE_FACTOR=0", "1280x800", {"QT_SCALE_FACTOR": "0"}, [], SAYS_WHY),
    ("QT_SCALE_FACTOR=-1", "1280x800", {"QT_SCALE_FACTOR": "-1"}, [], SAYS_WHY),
    ("QT_SCALE_FACTOR=nan", "1280x800", {"QT_SCALE_FACTOR": "nan"}, [], SAYS_WHY),
    ("QT_SCALE_FACTOR=1e-300", "1280x800", {"QT_SCALE_FACTOR": "1e-300"}, [], SAYS_WHY),
    ("QT_SCALE_FACTOR=0.1", "1280x800", {"QT_SCALE_FACTOR": "0.1"}, [], SAYS_WHY),
    ("QT_SCALE_FACTOR=0.75", "1280x800", {"QT_SCALE_FACTOR": "0.75"}, [], STARTS),
    ("QT_SCALE_FACTOR=1.5", "1280x800", {"QT_SCALE_FACTOR": "1.5"}, [], STARTS),
    ("QT_SCALE_FACTOR=3 on 1280x800", "1280x800", {"QT_SCALE_FACTOR": "3"}, [], SAYS_WHY),
    ("QT_SCALE_FACTOR=3 on 3840x2400", "3840x2400", {"QT_SCALE_FACTOR": "3"}, [], STARTS),
    ("QT_SCALE_FACTOR=1e6", "1280x800", {"QT_SCALE_FACTOR": "1e6"}, [], SAYS_WHY),
    ("QT_SCALE_FACTOR=inf", "1280x800", {"QT_SCALE_FACTOR": "inf"}, [], SAYS_WHY),
    ("QT_SCALE_FACTOR=abc", "1280x800", {"QT_SCALE_FACTOR": "abc"}, [], STARTS),
    # Qt passes over a screen's factor that is no size itself.
    ("QT_SCREEN_SCALE_FACTORS=0", "1280x800", {"QT_SCREEN_SCALE_FACTORS": "0"}, [], STARTS),
    ("QT_SCREEN_SCALE_FACTORS=4", "1280x800", {"QT_SCREEN_SCALE_FACTORS": "4"}, [], SAYS_WHY),
    # Debian 12's Qt fits in 100 MB and the board starts; a larger Qt may not.
    ("ulimit -v 100000", "1280x800", {}, [(resource.RLIMIT_AS, 100000 * 1024)], EITHER),
    ("ulimit -s 64", "1280x800", {}, [(resource.RLIMIT_STACK, 64 * 1024)], SAYS_WHY),
    ("ulimit -n 8", "1280x800", {}, [(resource.RLIMIT_NOFILE, 8)], SAYS_WHY),
]


def limited(limits):
    """Sets each limit, soft and hard, as the shell's ulimit does."""
    def apply():
        for which, value in limits:
            resource.setrlimit(which, (value, value))
    return apply


class StartLimits(unittest.TestCase):
    def test_starts_or_says_why(self):
        with tempfile.TemporaryDirectory() as folder:
            empty = os.path.join(folder, "fonts.conf")
            with open(empty, "w", encoding="utf-8") as conf:
                conf.write("<fontconfig></fontconfig>\n")
            for name, screen, env, limits, expected in CASES:
                with self.subTest(name):
                    if limits and os.environ.get("PELLIMAR_SANITIZED") == "1":
                        self.skipTest("a sanitized build meets the limits first")
                    env = {key: value.format(empty=empty) for key, value in env.items()}
                    self.run_case(screen, env, limits, expected)

    def run_case(self, screen, env, limits, expected):
        session = realwindow.Xvfb(screen)
        try:
            self.check_start(session, screen, env, limits, expected)
        finally:
            session.stop()

    def check_start(self, session, screen, env, limits, expected):
        board = subprocess.Popen([PROGRAM], env=session.env(**env), stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE, preexec_fn=limited(limits))
        try:
            # Either the board's window or its end; a process with neither is a failure.
            window = realwindow.wait_for(
                "the board or its end", lambda: board.poll() is not None
                or realwindow.find_window(session.display, realwindow.BOARD_CAPTION), timeout=60)
            if board.poll() is None:
                board.send_signal(signal.SIGTERM)
            _, said = board.communicate(timeout=30)
        finally:
            if board.poll() is None:
                board.kill()
                board.wait()
        said = said.decode(errors="replace")
        self.assertGreaterEqual(board.returncode, 0, "the board died of signal %d, saying:\n%s"
                                % (-board.returncode, said[-2000:]))
        last = said.strip().rpartition("\n")[2]
        if expected == EITHER:
            expected = SAYS_WHY if window is True else STARTS
        if expected == STARTS:
            self.assertIsNot(window, True, "the board ended without a window: " + last)
            _, x, y, width, height = window
            screen_width, screen_height = map(int, screen.split("x"))
            self.assertTrue(x >= 0 and y >= 0 and x + width <= screen_width
                            and y + height <= screen_height,
                            "the board at %d,%d, %d x %d, is not whole on the screen"
                            % (x, y, width, height))
            self.assertEqual(board.returncode, 0)
        else:
            self.assertIs(window, True, "the board opened a window")
            self.assertEqual(board.returncode, 1, said[-2000:])
            self.assertTrue(last.startswith("pellimar: "), "the last line is %r" % last)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    PROGRAM = sys.argv.pop(1)
    unittest.main()
