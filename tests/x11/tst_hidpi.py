# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT

"""The board on dense screens: the built program on a private X server that says 192 (or
144) dots per inch, or told by Qt's own scale factor, looked at in screenshots. Its layout
must be the 96-dpi layout in proportion, in device pixels, with crisp pictures.

Usage: tst_hidpi.py PROGRAM ASSETS_FOLDER"""

import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import realwindow  # noqa: E402
from realwindow import BLACK, GREEN, PURPLE, SILVER, wait_for  # noqa: E402

PROGRAM = None
ASSETS = None
SCREEN = "1700x1100"  # room for the board at scale 2 in its designed place

CLIENT = tuple(realwindow.BOARD["clientSize"])
DESIGN_POSITION = tuple(realwindow.BOARD["position"])

# Points in the client area, in the definitions' pixels, each well inside one region.
COLOURS = [
    ("Runner side", (125, 100), GREEN),
    ("Runner side, below the notes heading", (125, 150), GREEN),
    ("Corp side", (420, 25), PURPLE),
    ("Corp side, left edge", (358, 200), PURPLE),
    ("centre strip", (254, 300), BLACK),
    ("centre strip, below the logo", (300, 244), BLACK),
    ("Panel3 (Runner Bits)", (300, 85), GREEN),
    ("Panel4 (Corp Bits)", (300, 285), PURPLE),
]

# The "Bits" heading is silver on the black strip, above Panel3.
BITS_AREA = (250, 0, 352, 47)

# Pictures: file, top-left in the client area (inside panel borders where on a panel), the
# part of the picture left to see by its box and by the panels drawn over its edges
# (left, top, right, bottom), and the surface behind it.
PICTURES = [
    ("logo", (248, 128), (1, 1, 100, 105), BLACK),
    ("runner", (10, 10), (0, 0, 24, 24), GREEN),
    ("corp", (362, 10), (0, 0, 24, 24), PURPLE),
    ("emblem", (264, 336), (0, 0, 33, 33), BLACK),
]

REFERENCE = None


class Run:
    """One start of the program on a fresh server, its window and a settled screenshot."""

    def __init__(self, resources=None, **env):
        self.server = realwindow.Xvfb(SCREEN)
        try:
            if resources:
                self.server.set_resources(resources)
            self.program = realwindow.Program(PROGRAM, self.server.env(**env))
            display = self.server.display
            found = wait_for("the board window",
                             lambda: realwindow.find_window(display, realwindow.BOARD_CAPTION))
            self.window = found[0]
            self.shot = realwindow.settled_screenshot(display, self.window)
            _, self.x, self.y, self.width, self.height = realwindow.find_window(
                display, realwindow.BOARD_CAPTION)
            self.icons = window_icons(display, self.window)
            self.status = self.program.stop()
        finally:
            self.server.stop()

    def client_top(self, scale):
        """The first row of the client area: where the menu bar's grey gives way to the
        black centre strip."""
        column = int(300.5 * scale)
        for row in range(self.shot.height):
            if self.shot.pixel(column, row) == BLACK:
                return row
        raise AssertionError("no black centre strip in the window")

    def silver_heading(self, scale):
        """Bounding box of the heading's silver pixels in the definitions' pixels, and their
        count per square design pixel."""
        top = self.client_top(scale)
        left, upper, right, lower = (round(v * scale) for v in BITS_AREA)
        found = self.shot.bounding_box(SILVER, left, top + upper, right, top + lower)
        if not found:
            return None
        (x0, y0, x1, y1), count = found
        box = (x0 / scale, (y0 - top) / scale, x1 / scale, (y1 - top) / scale)
        return box, count / scale ** 2


def window_icons(display, window):
    """The window icon's renderings as the desktop reads them: {(width, height): ARGB list}."""
    reply = subprocess.run(["xprop", "-id", window, "-f", "_NET_WM_ICON", "32c",
                            "_NET_WM_ICON"], env=dict(os.environ, DISPLAY=display),
                           capture_output=True, text=True, check=True).stdout
    numbers = [int(n) for n in re.findall(r"\d+", reply.partition("=")[2])]
    icons = {}
    while len(numbers) >= 2:
        width, height = numbers[0], numbers[1]
        icons.setdefault((width, height), numbers[2:2 + width * height])
        numbers = numbers[2 + width * height:]
    return icons


def setUpModule():
    global REFERENCE
    REFERENCE = Run()


class AtDesignResolution(unittest.TestCase):
    """The 96-dpi start that the dense ones are measured against."""

    def test_reference_is_the_designed_window(self):
        self.assertEqual(REFERENCE.status, 0)
        self.assertEqual((REFERENCE.x, REFERENCE.y), DESIGN_POSITION)
        self.assertEqual(REFERENCE.width, CLIENT[0])
        self.assertEqual(REFERENCE.height - REFERENCE.client_top(1), CLIENT[1])
        self.assertIsNotNone(REFERENCE.silver_heading(1))

    def test_pictures_are_drawn_as_they_are(self):
        for name, place, visible, surface in PICTURES:
            with self.subTest(picture=name):
                self.assertEqual(picture_mismatches(REFERENCE, 1, name, place, visible, surface),
                                 0)

    def test_window_icon_is_the_plain_rendering_alone(self):
        # A plain screen never draws the @2x rendering, so the program does not read it.
        self.assertEqual(sorted(REFERENCE.icons), [(32, 32)])
        self.assertEqual(icon_mismatches(REFERENCE.icons, 32, "icon.png"), 0,
                         "icon pixels unlike the picture")


def icon_mismatches(icons, size, picture):
    """How many pixels of the window icon's rendering of that size differ from the picture,
    compared over black, so that transparent pixels compare whatever colour they keep."""
    expected = realwindow.read_picture(os.path.join(ASSETS, picture), BLACK)
    pixels = icons[(size, size)]
    mismatched = 0
    for y in range(size):
        for x in range(size):
            argb = pixels[y * size + x]
            alpha = argb >> 24
            shown = [((argb >> shift) & 255) * alpha / 255 for shift in (16, 8, 0)]
            if max(abs(a - b) for a, b in zip(shown, expected.pixel(x, y))) > 1:
                mismatched += 1
    return mismatched


class DenseScreen:
    """What every dense start must show; the subclasses say how the density is set."""

    SCALE = None
    RESOURCES = None
    ENV = {}

    @classmethod
    def setUpClass(cls):
        cls.start = Run(cls.RESOURCES, **cls.ENV)

    def device(self, value):
        return round(value * self.SCALE)

    def test_program_ends_cleanly(self):
        self.assertEqual(self.start.status, 0)

    def test_window_opens_in_its_designed_place_in_proportion(self):
        run = self.start
        self.assertAlmostEqual(run.x, DESIGN_POSITION[0] * self.SCALE, delta=1)
        self.assertAlmostEqual(run.y, DESIGN_POSITION[1] * self.SCALE, delta=1)
        self.assertEqual(run.width, self.device(CLIENT[0]))
        # The menu bar scales with the screen too: it is not part of the measure.
        self.assertAlmostEqual(run.height - run.client_top(self.SCALE),
                               CLIENT[1] * self.SCALE, delta=1)
        self.assertAlmostEqual(run.client_top(self.SCALE),
                               REFERENCE.client_top(1) * self.SCALE, delta=1)

    def test_regions_have_their_colours_at_scaled_points(self):
        top = self.start.client_top(self.SCALE)
        for name, (x, y), colour in COLOURS:
            with self.subTest(region=name):
                at = (int((x + 0.5) * self.SCALE), top + int((y + 0.5) * self.SCALE))
                self.assertEqual(self.start.shot.pixel(*at), colour, "at %d,%d" % at)

    def test_window_icon_offers_the_double_size_rendering(self):
        # Qt sends each size at the screen's ratio; the 64 pixels must be the @2x
        # rendering itself, not the plain one enlarged.
        self.assertIn((64, 64), self.start.icons)
        self.assertEqual(icon_mismatches(self.start.icons, 64, "icon@2x.png"), 0,
                         "icon pixels unlike the @2x rendering")

    def test_heading_text_is_scaled_once_and_not_cut(self):
        reference, reference_density = REFERENCE.silver_heading(1)
        found = self.start.silver_heading(self.SCALE)
        self.assertIsNotNone(found, "no silver heading")
        box, density = found
        # Glyphs are hinted at each size, so edges may move by a pixel of the design.
        for edge, expected, seen in zip(("left", "top", "right", "bottom"), reference, box):
            self.assertAlmostEqual(seen, expected, delta=1.0, msg=edge + " edge")
        self.assertAlmostEqual(density / reference_density, 1.0, delta=0.25)


def picture_mismatches(start, factor, name, place, visible, surface):
    """How many pixels of the picture's visible part the screen shows unlike the rendering
    for that factor (1: the picture, 2: its @2x rendering)."""
    (x, y), (left, upper, right, lower) = place, visible
    suffix = "@2x" if factor == 2 else ""
    wanted = realwindow.read_picture(os.path.join(ASSETS, name + suffix + ".png"), surface)
    top = start.client_top(factor)
    mismatched = 0
    for row in range(factor * upper, factor * lower):
        for column in range(factor * left, factor * right):
            shown = start.shot.pixel(factor * x + column, top + factor * y + row)
            # Blending onto the surface may round either way.
            if max(abs(a - b) for a, b in zip(shown, wanted.pixel(column, row))) > 2:
                mismatched += 1
    return mismatched


class PicturesAtDoubleDensity:
    """At ratio 2 every picture is its @2x rendering, pixel for pixel."""

    def test_pictures_are_their_double_size_renderings(self):
        for name, place, visible, surface in PICTURES:
            with self.subTest(picture=name):
                self.assertEqual(picture_mismatches(self.start, 2, name, place, visible, surface),
                                 0, "pixels unlike the @2x rendering")
                # Otherwise this could not tell the rendering from the enlarged picture.
                enlarged = realwindow.read_picture(os.path.join(ASSETS, name + ".png"), surface)
                dense = realwindow.read_picture(os.path.join(ASSETS, name + "@2x.png"), surface)
                self.assertTrue(any(dense.pixel(x, y) != enlarged.pixel(x // 2, y // 2)
                                    for y in range(dense.height) for x in range(dense.width)),
                                "the @2x rendering is the 1x one enlarged")


class XftDpi192(DenseScreen, PicturesAtDoubleDensity, unittest.TestCase):
    SCALE = 2
    RESOURCES = "Xft.dpi: 192\n"


class QtScaleFactor2(DenseScreen, PicturesAtDoubleDensity, unittest.TestCase):
    SCALE = 2
    ENV = {"QT_SCALE_FACTOR": "2"}


class XftDpi144(DenseScreen, unittest.TestCase):
    SCALE = 1.5
    RESOURCES = "Xft.dpi: 144\n"


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: tst_hidpi.py PROGRAM ASSETS_FOLDER [unittest options]")
    PROGRAM = sys.argv.pop(1)
    ASSETS = sys.argv.pop(1)
    unittest.main()
