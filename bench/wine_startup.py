# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT

"""Start-up of the Windows board under Wine, next to the baseline window cross-built the
same way: both from one folder with the portable zip's libraries, alternately, in a fresh
Wine prefix whose virtual desktop is on a private X server. Each start is timed from the
launch until the screen shows the Runner side's green at client (110,100), read through
X, and the window is then closed as its close button does. It prints figures and never
fails on time.

Usage: /usr/bin/python3 THIS PORTABLE-FOLDER BASELINE.exe WININFO.exe WORK-FOLDER [RUNS]"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
import realwindow  # noqa: E402
from realwindow import BOARD, GREEN, wait_for  # noqa: E402

from Xlib import X, display  # noqa: E402

if len(sys.argv) not in (5, 6):
    sys.exit(__doc__)
portable, baseline, wininfo, work = (os.path.abspath(path) for path in sys.argv[1:5])
runs = int(sys.argv[5]) if len(sys.argv) == 6 else 10
prefix = os.path.join(work, "prefix")
folder = os.path.join(work, "programs")
shutil.rmtree(work, ignore_errors=True)
shutil.copytree(portable, folder)
shutil.copy(baseline, folder)
programs = {"pellimar": (os.path.join(folder, "pellimar.exe"), BOARD["caption"]),
            "baseline": (os.path.join(folder, "baseline.exe"), "Pellimar baseline")}

session = realwindow.Xvfb("1024x768")
env = session.env(WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
env.pop("WINEPATH", None)


def wine(*command):
    # Into a file: Wine's server and desktop, started by the first program, keep its output
    # open long after it ends.
    with tempfile.TemporaryFile("w+") as output:
        subprocess.run(("wine",) + command, env=env, stdout=output,
                       stderr=subprocess.DEVNULL, timeout=120, check=True)
        output.seek(0)
        return output.read()


try:
    subprocess.run(["wineboot", "--init"], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    for face in ("tahoma.ttf", "tahomabd.ttf", "marlett.ttf"):
        shutil.copy(os.path.join("/usr/share/wine/fonts", face),
                    os.path.join(prefix, "drive_c", "windows", "Fonts"))
    wine("reg", "add", "HKCU\\Software\\Wine\\Explorer", "/v", "Desktop", "/d", "Bench", "/f")
    wine("reg", "add", "HKCU\\Software\\Wine\\Explorer\\Desktops", "/v", "Bench", "/d",
         "1024x768", "/f")
    screen = display.Display(session.display).screen().root

    def pixel(x, y):
        data = screen.get_image(x, y, 1, 1, X.ZPixmap, 0xffffffff).data
        return data[2], data[1], data[0]

    def client_point(caption):
        """Client (110,100) on the X screen: below the menu bar, in the desktop's window."""
        for line in wine(wininfo, "list").splitlines():
            fields = line.split(" ", 8)
            if len(fields) == 9 and fields[8] == caption:
                left, top, height = int(fields[4]), int(fields[5]), int(fields[7])
                return left + 110, top + height - BOARD["clientSize"][1] + 100
        return None

    points = {}
    times = {name: [] for name in programs}
    # The first start of each warms Wine's and the system's caches and finds the point.
    for run in range(runs + 1):
        for name, (path, caption) in programs.items():
            started = time.monotonic()
            process = subprocess.Popen(["wine", path], env=env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            if name not in points:
                points[name] = wait_for(caption, lambda: client_point(caption), timeout=60)
            at = points[name]
            wait_for(name + " to paint", lambda: pixel(*at) == GREEN, timeout=60,
                     interval=0.002)
            elapsed = time.monotonic() - started
            if run:
                times[name].append(elapsed)
            wine(wininfo, "close", caption)
            process.wait(timeout=60)
            # A desktop with no window left may end; the next start meets a new one.
            wait_for("the desktop to settle", lambda: process.poll() is not None)
    medians = {name: statistics.median(values) * 1000 for name, values in times.items()}
    print("start-up to first paint under Wine, median of %d: pellimar %.0f ms, baseline "
          "%.0f ms, ratio %.2f" % (runs, medians["pellimar"], medians["baseline"],
                                   medians["pellimar"] / medians["baseline"]))
    for name, values in times.items():
        print("  %s: %s ms" % (name, " ".join("%.0f" % (value * 1000) for value in values)))
finally:
    subprocess.run(["wineserver", "-k"], env=env)
    session.stop()
