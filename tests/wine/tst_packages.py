"""The Windows packages as a Windows user meets them, under Wine on a private X server: the
installer run silently in a fresh prefix, the installed board seen through screenshots and
clicked at its screen positions, the silent uninstaller, and the portable zip.

Wine runs every program in its virtual desktop, which closes windows at once and delivers
input in order without a window manager. There a program's windows are no X windows of
their own, so wininfo.exe, built with the tests, asks Windows for their captions and places.

Usage: /usr/bin/python3 THIS SETUP.exe PORTABLE.zip WININFO.exe WORK-FOLDER [unittest options]
The Wine prefix, the unpacked zip, the screenshot board.png and Wine's messages (wine.log)
go into WORK-FOLDER."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import realwindow  # noqa: E402
from realwindow import BOARD, BLACK, GREEN, PURPLE, SILVER, wait_for  # noqa: E402

if len(sys.argv) < 5:
    sys.exit(__doc__)
SETUP, PORTABLE, WININFO, WORK = (os.path.abspath(path) for path in sys.argv[1:5])
del sys.argv[1:5]

PREFIX = os.path.join(WORK, "prefix")
DESKTOP = "Pellimar"
SCREEN = (1024, 768)
INSTALLED = "C:\\Program Files\\Pellimar"
# Everything the installer puts into the program's folder; the zip holds the same, but the
# uninstaller, in a folder of its own.
PROGRAM_FILES = {"pellimar.exe", "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll",
                 "libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll",
                 "platforms/qwindows.dll", "LICENSE"}
UNINSTALL_KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pellimar"
START_MENU = "ProgramData/Microsoft/Windows/Start Menu/Programs/Pellimar"

CONTROLS = {control["name"]: control for control in BOARD["controls"]}
CLIENT_WIDTH, CLIENT_HEIGHT = BOARD["clientSize"]
ABOUT_OK = (119 + 75 // 2, 244 + 25 // 2)


def in_client(name):
    """A control's box (left, top, width, height) in the board's client area."""
    control = CONTROLS[name]
    left, top, width, height = control["geometry"]
    while control["parent"] != "centralwidget":
        parent = CONTROLS[control["parent"]]
        border = BOARD["panelBorder"] if parent["kind"] == "TPanel" else 0
        left += parent["geometry"][0] + border
        top += parent["geometry"][1] + border
        control = parent
    return left, top, width, height


def crop(shot, box):
    left, top, width, height = box
    return b"".join(shot.data[3 * ((top + y) * shot.width + left):
                              3 * ((top + y) * shot.width + left + width)]
                    for y in range(height))


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


class Wine:
    """A fresh 64-bit Wine prefix whose programs all run in one virtual desktop."""

    def __init__(self, session):
        self.session = session
        self.env = session.env(WINEPREFIX=PREFIX, WINEDEBUG="-all",
                               WINEDLLOVERRIDES="mscoree,mshtml=")
        self.env.pop("WINEPATH", None)
        self.log = open(os.path.join(WORK, "wine.log"), "w")
        shutil.rmtree(PREFIX, ignore_errors=True)
        self.run("wineboot", "--init")
        # Wine finds the faces it ships only once they are in the prefix's font folder: the
        # board falls back to Tahoma, as it does on Windows without its design faces, and
        # Wine draws the caption's buttons in Marlett.
        fonts = self.unix("C:\\windows\\Fonts")
        for face in ("tahoma.ttf", "tahomabd.ttf", "marlett.ttf"):
            shutil.copy(os.path.join("/usr/share/wine/fonts", face), fonts)
        self.run("wine", "reg", "add", "HKCU\\Software\\Wine\\Explorer", "/v", "Desktop",
                 "/d", DESKTOP, "/f")
        self.run("wine", "reg", "add", "HKCU\\Software\\Wine\\Explorer\\Desktops", "/v",
                 DESKTOP, "/d", "%dx%d" % SCREEN, "/f")

    # The first program in a prefix starts Wine's server and desktop, which keep its output
    # open long after it ends; so output goes to files, never to a pipe to wait on.
    def run(self, *command, timeout=180):
        with tempfile.TemporaryFile("w+") as output:
            subprocess.run(command, env=self.env, stdout=output, stderr=self.log,
                           timeout=timeout, check=True)
            output.seek(0)
            return output.read()

    def start(self, *command):
        return subprocess.Popen(command, env=self.env, stdout=self.log, stderr=self.log)

    def unix(self, path):
        return os.path.join(PREFIX, "drive_c", path[3:].replace("\\", "/"))

    def registry(self, key):
        """The values of a registry key, or None when there is no such key."""
        try:
            listing = self.run("wine", "reg", "query", key, timeout=60)
        except subprocess.CalledProcessError:
            return None
        values = {}
        for line in listing.splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) == 3 and parts[1].startswith("REG_"):
                values[parts[0]] = parts[2]
        return values

    def windows(self):
        """The visible top-level windows: caption -> (frame, client), each (x, y, w, h) on
        the Windows screen."""
        found = {}
        for line in self.run("wine", WININFO, "list", timeout=60).splitlines():
            fields = line.split(" ", 8)
            numbers = [int(field) for field in fields[:8]]
            found.setdefault(fields[8] if len(fields) > 8 else "", []).append(
                (tuple(numbers[:4]), tuple(numbers[4:])))
        return found

    def window(self, caption):
        shown = self.windows().get(caption)
        return shown[0] if shown else None


class Board:
    """The running board: where its client area is on the X screen, screenshots, clicks."""

    def __init__(self, wine, program):
        self.wine = wine
        self.process = wine.start("wine", program)

        def shown():
            if self.process.poll() is not None:
                raise AssertionError("the board ended with status %d before it showed"
                                     % self.process.returncode)
            return wine.window(BOARD["caption"])

        self.frame, client = wait_for("the board's window", shown, timeout=60)
        self.client = client
        desktop = wait_for("Wine's desktop window", lambda: realwindow.find_window(
            wine.session.display, DESKTOP + " - Wine desktop"))
        self.offset = desktop[1], desktop[2]
        # The menu bar is the top of the client area; the board fills the rest.
        self.origin = (self.offset[0] + client[0],
                       self.offset[1] + client[1] + client[3] - CLIENT_HEIGHT)
        self.start = self.settled()

    def shot(self):
        return realwindow.screenshot(self.wine.session.display, "root")

    def settled(self):
        return realwindow.settled_screenshot(self.wine.session.display, "root")

    def screen(self, x, y):
        return self.origin[0] + x, self.origin[1] + y

    def box(self, name):
        left, top, width, height = in_client(name)
        return self.origin[0] + left, self.origin[1] + top, width, height

    def look(self, shot, name):
        return crop(shot, self.box(name))

    def click_screen(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"],
                       env=self.wine.session.env(), check=True)

    def press(self, name):
        left, top, width, height = self.box(name)
        self.click_screen(left + width // 2, top + height // 2)

    def end(self):
        """Closes the board as its close button does; returns the program's exit status."""
        self.wine.run("wine", WININFO, "close", BOARD["caption"], timeout=60)
        return self.process.wait(timeout=60)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


SESSION = None
WINE = None


def setUpModule():
    global SESSION, WINE
    os.makedirs(WORK, exist_ok=True)
    SESSION = realwindow.Xvfb("%dx%d" % SCREEN)
    WINE = Wine(SESSION)


def tearDownModule():
    if WINE:
        subprocess.run(["wineserver", "-k"], env=WINE.env)
    if SESSION:
        SESSION.stop()


class Packages(unittest.TestCase):
    """One story in order: install, use, uninstall, then the zip."""

    installed_start = None

    def test_1_installer_installs_silently_for_the_machine(self):
        before = files_under(os.path.join(PREFIX, "drive_c"))
        Packages.before_install = before
        WINE.run("wine", SETUP, "/S")
        folder = WINE.unix(INSTALLED)
        self.assertEqual(files_under(folder), PROGRAM_FILES | {"Uninstall.exe"})
        shortcuts = files_under(os.path.join(PREFIX, "drive_c", START_MENU))
        self.assertEqual(shortcuts, {"Pellimar.lnk", "Uninstall.lnk"})
        with open(os.path.join(PREFIX, "drive_c", START_MENU, "Pellimar.lnk"), "rb") as link:
            self.assertIn("pellimar.exe".encode("utf-16-le"), link.read().lower())
        entry = WINE.registry(UNINSTALL_KEY)
        self.assertIsNotNone(entry, "no Add/Remove Programs entry")
        self.assertEqual(entry.get("DisplayName"), "Pellimar")
        self.assertEqual(entry.get("DisplayVersion"), "1.0")
        self.assertEqual(entry.get("Publisher"), "Brindlex")
        self.assertEqual(entry.get("DisplayIcon"), INSTALLED + "\\pellimar.exe")

    def test_2_installed_board_answers_clicks(self):
        board = Board(WINE, INSTALLED + "\\pellimar.exe")
        try:
            self.check_board(board)
            Packages.installed_start = board.start
            self.check_about(board)
            self.check_clicks(board)
            self.assertEqual(board.end(), 0)
        finally:
            board.kill()

    def test_3_uninstaller_leaves_nothing(self):
        WINE.run("wine", WINE.unix(INSTALLED + "\\Uninstall.exe"), "/S")
        # The uninstaller runs on as a copy of itself, so that it can delete its own file.
        wait_for("the uninstaller to remove the program's folder",
                 lambda: not os.path.exists(WINE.unix(INSTALLED)), timeout=60)
        self.assertFalse(os.path.exists(os.path.join(PREFIX, "drive_c", START_MENU)))
        self.assertIsNone(WINE.registry(UNINSTALL_KEY))
        left = files_under(os.path.join(PREFIX, "drive_c")) - Packages.before_install
        self.assertEqual({path for path in left if "pellimar" in path.lower()}, set())

    def test_4_portable_zip_runs_where_it_is_unpacked(self):
        with zipfile.ZipFile(PORTABLE) as archive:
            names = {name for name in archive.namelist() if not name.endswith("/")}
            self.assertEqual(names, {"pellimar-1.0-win64/" + name for name in PROGRAM_FILES})
            target = os.path.join(WORK, "portable")
            shutil.rmtree(target, ignore_errors=True)
            archive.extractall(target)
        board = Board(WINE, os.path.join(target, "pellimar-1.0-win64", "pellimar.exe"))
        try:
            self.check_board(board)
            if Packages.installed_start is not None:
                self.assertTrue(self.board_area(board.start, board) ==
                                self.board_area(Packages.installed_start, board),
                                "the board from the zip looks different from the installed one")
            self.assertEqual(board.end(), 0)
        finally:
            board.kill()

    @staticmethod
    def board_area(shot, board):
        return crop(shot, (board.origin[0], board.origin[1], CLIENT_WIDTH, CLIENT_HEIGHT))

    def check_board(self, board):
        subprocess.run(["import", "-window", "root", os.path.join(WORK, "board.png")],
                       env=SESSION.env(), check=True)
        client = board.client
        self.assertEqual(client[2], CLIENT_WIDTH)
        menu = client[3] - CLIENT_HEIGHT
        self.assertTrue(0 < menu < 40, "client area %dx%d" % client[2:])
        for (x, y), colour in (((120, 150), GREEN), ((8, 200), GREEN), ((358, 300), PURPLE),
                               ((598, 200), PURPLE), ((254, 100), BLACK), ((350, 360), BLACK),
                               ((100, 0), (128, 128, 128)), ((100, 416), (255, 255, 255)),
                               ((160, 208), SILVER)):
            self.assertEqual(board.start.pixel(*board.screen(x, y)), colour, (x, y))

    def check_about(self, board):
        client = board.client
        menu = client[3] - CLIENT_HEIGHT
        before = set(WINE.windows())
        board.click_screen(board.offset[0] + client[0] + 16, board.offset[1] + client[1] +
                           menu // 2)
        # The menu is a window of its own, captioned with the program's name.
        popup = wait_for("the Help menu", lambda: [shown for caption, shown in
                                                   WINE.windows().items()
                                                   if caption not in before], timeout=30)
        frame = popup[0][0][0]
        # Its one item fills the menu; a click while it opens would only close it.
        board.settled()
        board.click_screen(board.offset[0] + frame[0] + frame[2] // 2,
                           board.offset[1] + frame[1] + frame[3] // 2)
        about = wait_for("About", lambda: WINE.window("About"), timeout=30)
        self.assertNotIn("About", before)
        board.settled()
        about_client = about[1]
        board.click_screen(board.offset[0] + about_client[0] + ABOUT_OK[0],
                           board.offset[1] + about_client[1] + ABOUT_OK[1])
        wait_for("About to hide", lambda: "About" not in WINE.windows(), timeout=30)
        self.assertIsNotNone(WINE.window(BOARD["caption"]), "hiding About closed the board")
        self.assertTrue(self.board_area(board.settled(), board) ==
                        self.board_area(board.start, board), "About left a mark on the board")

    def check_clicks(self, board):
        counters = [name for name, control in CONTROLS.items()
                    if control["kind"] == "TEdit" and name != "Dice"]
        fields = counters + ["Dice"]
        start = board.start
        # A field's number is read by comparing it with a field known to show it, which holds
        # because all fields are drawn alike. The board starts with 0, 4 and 5.
        looks = {"0": board.look(start, "RA"), "4": board.look(start, "MU"),
                 "5": board.look(start, "HS")}
        self.assertTrue(board.look(start, "RB") == looks["5"], "RB does not start like HS")
        self.assertTrue(board.look(start, "Tags") == looks["0"], "Tags does not start like RA")
        self.assertEqual(len(set(looks.values())), 3)

        shot = start

        def click(button, field):
            """Clicks, waits until the field changes, and checks that no other did."""
            nonlocal shot
            before = shot
            board.press(button)
            wait_for(field + " to change after a click on " + button,
                     lambda: board.look(board.shot(), field) != board.look(before, field))
            shot = board.settled()
            changed = [name for name in fields
                       if name != field and board.look(shot, name) != board.look(before, name)]
            self.assertEqual(changed, [], "a click on %s changed %s" % (button, changed))
            return board.look(shot, field)

        self.assertTrue(click("HSMinus", "HS") == looks["4"], "HS did not go from 5 to 4")
        self.assertTrue(click("MUPlus", "MU") == looks["5"], "MU did not go from 4 to 5")
        looks["1"] = click("TagsPlus", "Tags")
        self.assertTrue(click("Button4", "CB") == looks["4"], "CB did not go from 5 to 4")
        looks["3"] = click("Button4", "CB")
        self.assertEqual(len(set(looks.values())), 5)

        # The die's field is narrower: all but its right edge shows what a counter's does.
        die_width, counter_width = in_client("Dice")[2], in_client("RA")[2]
        for roll in ("4", "1", "3"):
            dice = click("Role", "Dice")
            self.assertTrue(columns(dice, die_width, die_width - 3) ==
                            columns(looks[roll], counter_width, die_width - 3),
                            "the die did not show " + roll)


def columns(look, width, count):
    """The first columns of a crop that is width pixels wide."""
    rows = len(look) // (3 * width)
    return b"".join(look[3 * width * y:3 * (width * y + count)] for y in range(rows))


if __name__ == "__main__":
    unittest.main(verbosity=2)
