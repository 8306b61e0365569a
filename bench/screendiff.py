# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT

"""The board of two builds side by side, pixel for pixel: each started on a fresh private X
server under each pinned face (the fontconfig files the tests use) at 96 and at 144 dots
per inch, and the settled screenshots of their windows compared. Prints, for each face and
density, the window sizes and how many pixels differ, and saves the pictures of any that
differ beside a picture of the difference. Exits 1 when any pixel differs.

Usage: /usr/bin/python3 THIS BEFORE-PROGRAM AFTER-PROGRAM FONTS-FOLDER WORK-FOLDER"""

import glob
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
import realwindow  # noqa: E402
from realwindow import wait_for  # noqa: E402

SCREEN = "1700x1100"  # room for the board at 144 dpi in its designed place
DENSITIES = (96, 144)


def shoot(program, fonts, dpi):
    """The settled screenshot of the board's window, as PPM bytes and as a picture."""
    server = realwindow.Xvfb(SCREEN)
    try:
        server.set_resources("Xft.dpi: %d\n" % dpi)
        running = realwindow.Program(program, server.env(FONTCONFIG_FILE=fonts))
        try:
            found = wait_for("the board window",
                             lambda: realwindow.find_window(server.display,
                                                            realwindow.BOARD_CAPTION))
            shot = realwindow.settled_screenshot(server.display, found[0])
        finally:
            running.stop()
        return shot
    finally:
        server.stop()


def save(picture, path):
    header = b"P6\n%d %d\n255\n" % (picture.width, picture.height)
    with open(path, "wb") as out:
        out.write(header + picture.data)
    subprocess.run(["/usr/bin/convert", path, path[:-4] + ".png"], check=True)
    os.remove(path)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    before, after, fonts_folder, work = (os.path.abspath(path) for path in sys.argv[1:])
    faces = sorted(glob.glob(os.path.join(fonts_folder, "*.conf")))
    if not faces:
        sys.exit("no pinned faces (*.conf) in " + fonts_folder)
    os.makedirs(work, exist_ok=True)
    differing = 0
    for fonts in faces:
        face = os.path.basename(fonts)[:-5]
        for dpi in DENSITIES:
            old, new = shoot(before, fonts, dpi), shoot(after, fonts, dpi)
            if old.data == new.data:
                count = 0
            elif (old.width, old.height) != (new.width, new.height):
                count = max(old.width * old.height, new.width * new.height)
            else:
                count = sum(1 for at in range(0, len(old.data), 3)
                            if old.data[at:at + 3] != new.data[at:at + 3])
            print("%-12s %3d dpi: %dx%d against %dx%d, %d pixels differ"
                  % (face, dpi, old.width, old.height, new.width, new.height, count))
            if count:
                differing += 1
                stem = os.path.join(work, "%s-%d" % (face, dpi))
                save(old, stem + "-before.ppm")
                save(new, stem + "-after.ppm")
                subprocess.run(["/usr/bin/compare", stem + "-before.png", stem + "-after.png",
                                stem + "-difference.png"])
    sys.exit(1 if differing else 0)


if __name__ == "__main__":
    main()
