# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT

"""What the real-window tests share: a private X server, the program started on it, its
window found by caption, and screenshots read pixel by pixel.

Runs on Debian's /usr/bin/python3 (the one with python3-pyatspi) and the standard library;
pictures are read through ImageMagick's PPM output, so no imaging module is needed."""

import json
import os
import re
import signal
import subprocess
import time

# What every test expects of the board, one table for the C++ and the Python suites.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "board.json"),
          encoding="utf-8") as table:
    BOARD = json.load(table)
BOARD_CAPTION = BOARD["caption"]


def spoken(field, text):
    """What a display field reads as to a screen reader: its accessible name and its text,
    "Runner Tags 0", or its name alone while it is empty."""
    return "%s %s" % (field, text) if text else field


def in_client(name):
    """(x, y, width, height) of the board's control in its client area, at 96 dpi: a control on
    a panel stands inside the panel's border."""
    controls = {control["name"]: control for control in BOARD["controls"]}
    control = controls[name]
    x, y, width, height = control["geometry"]
    while control["parent"] != "centralwidget":
        if controls[control["parent"]]["kind"] == "TPanel":
            x, y = x + BOARD["panelBorder"], y + BOARD["panelBorder"]
        control = controls[control["parent"]]
        x, y = x + control["geometry"][0], y + control["geometry"][1]
    return x, y, width, height


# Classic colours from the window definitions.
GREEN = (0, 128, 0)
PURPLE = (128, 0, 128)
BLACK = (0, 0, 0)
SILVER = (192, 192, 192)


def wait_for(what, predicate, timeout=20.0, interval=0.05):
    """Polls predicate until it returns something true and returns that; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(interval)


SESSION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "xsession")


class Xvfb:
    """A private session (tests/support/xsession): a virtual X server on a display of its own
    choosing, so parallel runs never collide, a session bus and folders of its own."""

    def __init__(self, size="1280x800"):
        # The session lasts until its standard input closes, so also if this process dies.
        self.process = subprocess.Popen([SESSION, "--screen", size + "x24", "--serve"],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True)
        self.environment = {}
        for line in self.process.stdout:
            if not line.strip():
                break
            name, _, value = line.rstrip("\n").partition("=")
            self.environment[name] = value
        if "DISPLAY" not in self.environment:
            self.stop()
            raise RuntimeError("the session gave no display")
        self.display = self.environment["DISPLAY"]

    def env(self, **extra):
        env = dict(os.environ, **self.environment)
        env.pop("WAYLAND_DISPLAY", None)
        env.update(extra)
        return env

    def set_resources(self, text):
        subprocess.run(["xrdb", "-merge"], input=text.encode(), env=self.env(), check=True)

    def stop(self):
        self.process.stdin.close()
        self.process.wait(timeout=30)
        self.process.stdout.close()


class AccessibilityBus:
    """The accessibility bus and its registry in a session. They find each other, and every
    program finds them, through the session bus: a program handed the bus address itself
    (AT_SPI_BUS_ADDRESS) is one that Qt 6.4 connects but never registers."""

    def __init__(self, server):
        env = server.env()
        env.pop("AT_SPI_BUS_ADDRESS", None)
        self.daemons = [subprocess.Popen(["/usr/libexec/at-spi-bus-launcher",
                                          "--launch-immediately"], env=env)]
        try:
            wait_for("the accessibility bus", lambda: subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                 "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=env,
                capture_output=True).returncode == 0)
            self.daemons.append(subprocess.Popen(["/usr/libexec/at-spi2-registryd"], env=env))
        except BaseException:
            self.stop()
            raise

    def stop(self):
        for daemon in reversed(self.daemons):
            daemon.terminate()
            daemon.wait()
        self.daemons = []


class Program:
    """The built executable, started with the given environment and ended with SIGTERM."""

    def __init__(self, path, env):
        # Its messages go to the test's output, where a failure's cause shows.
        self.process = subprocess.Popen([path], env=env, stdout=subprocess.DEVNULL)

    @property
    def pid(self):
        return self.process.pid

    def stop(self):
        """Asks the program to end and returns its exit status."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        return self.process.wait(timeout=20)


def find_window(display, caption):
    """The mapped top-level window with that caption: (id, x, y, width, height) on the screen."""
    env = dict(os.environ, DISPLAY=display)
    tree = subprocess.run(["xwininfo", "-root", "-children"], env=env, capture_output=True,
                          text=True, check=True).stdout
    for wid in re.findall(r'^\s*(0x[0-9a-f]+) "%s":' % re.escape(caption), tree, re.M):
        # Geometry and map state from one reply: a window can be mapped, moved and resized
        # between two.
        info = subprocess.run(["xwininfo", "-id", wid], env=env, capture_output=True,
                              text=True).stdout
        fields = dict(re.findall(r"^\s*([A-Za-z -]+):\s+(\S+)", info, re.M))
        if fields.get("Map State") == "IsViewable":
            return (wid, int(fields["Absolute upper-left X"]),
                    int(fields["Absolute upper-left Y"]), int(fields["Width"]),
                    int(fields["Height"]))
    return None


class Picture:
    """An RGB picture read from PPM bytes."""

    def __init__(self, ppm):
        fields, offset = [], 0
        # P6 header: magic, width, height, maximum, each after whitespace or comments.
        while len(fields) < 4:
            while ppm[offset:offset + 1].isspace():
                offset += 1
            if ppm[offset:offset + 1] == b"#":
                offset = ppm.index(b"\n", offset) + 1
                continue
            end = offset
            while not ppm[end:end + 1].isspace():
                end += 1
            fields.append(ppm[offset:end])
            offset = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError("not an 8-bit PPM picture")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = ppm[offset + 1:offset + 1 + 3 * self.width * self.height]

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError("pixel %d,%d outside %dx%d" % (x, y, self.width, self.height))
        at = 3 * (y * self.width + x)
        return tuple(self.data[at:at + 3])

    def bounding_box(self, colour, left, top, right, bottom):
        """(left, top, right, bottom) of the pixels of exactly that colour in the given box,
        right and bottom exclusive, and how many there are; None when there are none."""
        wanted = bytes(colour)
        xs, ys, count = [], [], 0
        for y in range(top, bottom):
            row = self.data[3 * (y * self.width + left):3 * (y * self.width + right)]
            # bytes.find does the scanning; only matches on a pixel's first byte count.
            at = row.find(wanted)
            while at >= 0:
                if at % 3:
                    at = row.find(wanted, at + 1)
                    continue
                xs.append(left + at // 3)
                ys.append(y)
                count += 1
                at = row.find(wanted, at + 3)
        if not count:
            return None
        return (min(xs), min(ys), max(xs) + 1, max(ys) + 1), count


def read_picture(path, background=None):
    """A picture file as RGB, flattened onto the background colour when it has transparency."""
    command = ["/usr/bin/convert", path]
    if background:
        command += ["-background", "rgb(%d,%d,%d)" % background, "-flatten"]
    command += ["-depth", "8", "ppm:-"]
    return Picture(subprocess.run(command, capture_output=True, check=True).stdout)


def screenshot(display, window):
    """What the window shows, in device pixels."""
    return Picture(subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"],
                                  env=dict(os.environ, DISPLAY=display), capture_output=True,
                                  check=True).stdout)


def click(display, x, y):
    """A left click at a screen position, through xdotool."""
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"],
                   env=dict(os.environ, DISPLAY=display), check=True)


def on_screen(window, x, y):
    """Where a point of the board's client area, at 96 dpi, stands on the screen, for the
    board's window as find_window gives it: the client area fills it below the menu bar."""
    _, left, top, _, height = window
    return left + x, top + height - BOARD["clientSize"][1] + y


def counts_a_click(display, window, counter, timeout=20.0):
    """Clicks the counter's "+" and returns once its field shows something else; fails when the
    field is unchanged after timeout seconds. The board is the window found at 96 dpi."""
    plus = next(control["name"] for control in BOARD["controls"]
                if control.get("steps") == counter and control.get("by", 0) > 0)
    fx, fy, fw, fh = in_client(counter)
    # The field in the window's own screenshot.
    x, y = on_screen(window, fx, fy)
    x, y = x - window[1], y - window[2]

    def field():
        shot = screenshot(display, window[0])
        return b"".join(shot.data[3 * (row * shot.width + x):3 * (row * shot.width + x + fw)]
                        for row in range(y, y + fh))

    before = field()
    px, py, pw, ph = in_client(plus)
    click(display, *on_screen(window, px + pw // 2, py + ph // 2))
    wait_for("the click on %s to be counted" % plus, lambda: field() != before, timeout)


def settled_screenshot(display, window, timeout=20.0):
    """A screenshot taken once two in a row are the same, so the first paint is complete."""
    previous = [None]

    def settled():
        shot = screenshot(display, window)
        same = previous[0] is not None and previous[0].data == shot.data
        previous[0] = shot
        return shot if same else None

    return wait_for("the window to finish painting", settled, timeout, interval=0.2)
