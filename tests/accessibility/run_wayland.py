"""The board under a Wayland compositor: Weston's headless back end on a socket of its own,
first the in-process widget test (tst_wayland) on it, then the built program itself,
looked at in the compositor's screenshot and asked to end.

Usage: run_wayland.py TST_WAYLAND PROGRAM"""

import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

import realwindow
from realwindow import GREEN, PURPLE, wait_for

TEST_PROGRAM = None
PROGRAM = None
COMPOSITOR = None


class Weston:
    """A headless compositor drawing with pixman into memory, so that it can take
    screenshots; its debug protocol is what lets weston-screenshooter ask for one."""

    SOCKET = "wayland-pellimar"

    def __init__(self):
        self.runtime = tempfile.mkdtemp(prefix="pellimar-wayland-")
        self.log = os.path.join(self.runtime, "weston.log")
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--socket=" + self.SOCKET,
             "--idle-time=0", "--no-config", "--use-pixman", "--debug", "--width=1024",
             "--height=768", "--log=" + self.log],
            env=self.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_for("the compositor's socket", lambda: self.process.poll() is not None
                     or os.path.exists(os.path.join(self.runtime, self.SOCKET)), timeout=30)
            if self.process.poll() is not None:
                raise RuntimeError("weston ended at once:\n" + self.read_log())
        except BaseException:
            self.stop()
            raise

    def env(self, **extra):
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env.update(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.SOCKET)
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


def setUpModule():
    global COMPOSITOR
    COMPOSITOR = Weston()


def tearDownModule():
    COMPOSITOR.stop()


def colour_box(picture, colour):
    found = picture.bounding_box(colour, 0, 0, picture.width, picture.height)
    return found[0] if found else None


class OnWayland(unittest.TestCase):
    def test_windows_work_in_process(self):
        result = subprocess.run([TEST_PROGRAM], env=COMPOSITOR.env(QT_QPA_PLATFORM="wayland"),
                                capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_program_shows_the_board_and_ends_when_asked(self):
        program = realwindow.Program(PROGRAM, COMPOSITOR.env(QT_QPA_PLATFORM="wayland"))
        try:
            # Green and purple, in the client area's pixels: the two sides inside their
            # 2-pixel borders and 1-pixel bevels (the Corp side cut at the client's right
            # edge), and Panel3 and Panel4 on the black strip between them.
            def board_shown():
                if program.process.poll() is not None:
                    raise AssertionError("the program ended with %s" % program.process.returncode)
                shot = COMPOSITOR.screenshot()
                green, purple = colour_box(shot, GREEN), colour_box(shot, PURPLE)
                return (shot, green, purple) if green and purple else None

            shot, green, purple = wait_for("the board on the compositor's screen", board_shown)
            left, top = green[0] - 3, green[1] - 3
            self.assertEqual(green, (left + 3, top + 3, left + 342, top + 414))
            self.assertEqual(purple, (left + 263, top + 3, left + 604, top + 414))
        finally:
            status = program.stop()
        self.assertEqual(status, 0)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: run_wayland.py TST_WAYLAND PROGRAM [unittest options]")
    TEST_PROGRAM = sys.argv.pop(1)
    PROGRAM = sys.argv.pop(1)
    unittest.main()
