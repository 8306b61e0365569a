# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT

"""The Windows packages as a Windows user meets them, under Wine on a private X server: the
installer run silently for the user in a fresh prefix that holds the fonts Windows ships (the
bitmap "MS Sans Serif", Tahoma, Marlett) and has ClearType on, the installed board seen
through screenshots and clicked at its screen positions at 100, 125 and 150 % (96, 120 and
144 dpi) and maximised, the README's scripted uninstall, the portable zip, the setup for
everyone and its uninstaller, and the setup clicked through to "Run Pellimar"; then the
zip's board in a prefix with Wine's own fonts and in one with none added.

Wine runs every program in its virtual desktop, which closes windows at once and delivers
input in order without a window manager. There a program's windows are no X windows of
their own, so wininfo.exe, built with the tests, asks Windows for their captions and places.

Usage: /usr/bin/python3 THIS SETUP.exe PORTABLE.zip WININFO.exe README.md WORK-FOLDER
    [unittest options]
The Wine prefixes, the unpacked zip, a screenshot of each board (board-*.png) and Wine's
messages (wine-*.log) go into WORK-FOLDER."""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import realwindow  # noqa: E402
from realwindow import BOARD, BLACK, GREEN, PURPLE, SILVER, wait_for  # noqa: E402

if len(sys.argv) < 6:
    sys.exit(__doc__)
SETUP, PORTABLE, WININFO, README, WORK = (os.path.abspath(path) for path in sys.argv[1:6])
del sys.argv[1:6]

DESKTOP = "Pellimar"
SCREEN = (1280, 1024)
WINE_FONTS = "/usr/share/wine/fonts"
# The faces Windows itself has, as Wine's packages carry them: "MS Sans Serif" as bitmaps for
# 96 and 120 dpi in each code page, Tahoma and its bold, and Marlett for the caption buttons.
WINDOWS_FONTS = sorted(glob.glob(os.path.join(WINE_FONTS, "sserif*.fon"))) + [
    os.path.join(WINE_FONTS, face) for face in ("tahoma.ttf", "tahomabd.ttf", "marlett.ttf")]
# Wine's own set: its TrueType faces, among them a bitmap-only "MS Sans Serif".
WINE_OWN_FONTS = sorted(glob.glob(os.path.join(WINE_FONTS, "*.ttf")))
# Sans faces the board may fall back to: those its chains name, and what Wine shows for the
# dialog face where the prefix has none of Windows' faces.
SANS = {"tahoma", "microsoft sans serif", "arial", "liberation sans", "dejavu sans",
        "freesans", "nimbus sans"}
SCALES = {96: (1, 1), 120: (5, 4), 144: (3, 2)}
# Where the setup installs for everyone; for the user alone, it is under their own folder.
FOR_EVERYONE = "C:\\Program Files\\Pellimar"
# Everything the installer puts into the program's folder; the zip holds the same, but the
# uninstaller, in a folder of its own.
PROGRAM_FILES = {"pellimar.exe", "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll",
                 "libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll",
                 "platforms/qwindows.dll", "LICENSE.txt", "licenses/THIRD-PARTY.txt",
                 "licenses/LGPL-3.0-only.txt", "licenses/GPL-3.0-only.txt",
                 "licenses/GPL-2.0-only.txt"}
UNINSTALL_KEY = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pellimar"
# Every key the setup writes, and one an older setup wrote, for either.
OUR_KEYS = tuple(root + "\\Software\\" + key for root in ("HKCU", "HKLM")
                 for key in ("Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pellimar",
                             "Brindlex"))
SETUP_CAPTION = "Pellimar 1.0 Setup"
UNINSTALL_CAPTION = "Pellimar 1.0 Uninstall"
RUNNING = "Pellimar is running. Close every Pellimar board, then click Retry."
START_MENU = "Microsoft\\Windows\\Start Menu\\Programs"
# What WM_NCHITTEST answers over a sizing frame's edges and corners: HTLEFT to HTBOTTOMRIGHT.
SIZING_EDGES = range(10, 18)

CONTROLS = {control["name"]: control for control in BOARD["controls"]}
CLIENT_WIDTH, CLIENT_HEIGHT = BOARD["clientSize"]
ABOUT_CLIENT = (311, 276)
ABOUT_OK = (119 + 75 // 2, 244 + 25 // 2)


def scaled(value, dpi):
    """A length of the definitions at the given density, rounded as the board rounds it."""
    numerator, denominator = SCALES[dpi]
    return (2 * value * numerator + denominator) // (2 * denominator)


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
    """A fresh 64-bit Wine prefix holding the given fonts, with ClearType on, whose programs
    all run in one virtual desktop."""

    def __init__(self, session, name, fonts):
        self.session = session
        self.name = name
        self.prefix = os.path.join(WORK, "prefix-" + name)
        self.env = session.env(WINEPREFIX=self.prefix, WINEDEBUG="-all",
                               WINEDLLOVERRIDES="mscoree,mshtml=",
                               # Qt names every face it draws text in, on standard error.
                               WINEQT_FORCE_STDERR_LOGGING="1",
                               WINEQT_LOGGING_RULES="qt.qpa.fonts.debug=true")
        self.env.pop("WINEPATH", None)
        self.log = open(os.path.join(WORK, "wine-%s.log" % name), "w")
        shutil.rmtree(self.prefix, ignore_errors=True)
        self.run("wineboot", "--init")
        # The new prefix's registry is still being written when wineboot returns.
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=180)
        # Wine finds faces only in the prefix's font folder and through the machine's
        # fontconfig.
        for face in fonts:
            shutil.copy(face, self.unix("C:\\windows\\Fonts"))
        desktop = "HKCU\\Control Panel\\Desktop"
        self.run("wine", "reg", "add", desktop, "/v", "FontSmoothing", "/d", "2", "/f")
        self.run("wine", "reg", "add", desktop, "/v", "FontSmoothingType", "/t", "REG_DWORD",
                 "/d", "2", "/f")
        self.run("wine", "reg", "add", "HKCU\\Software\\Wine\\Explorer", "/v", "Desktop",
                 "/d", DESKTOP, "/f")
        self.run("wine", "reg", "add", "HKCU\\Software\\Wine\\Explorer\\Desktops", "/v",
                 DESKTOP, "/d", "%dx%d" % SCREEN, "/f")
        self.set_dpi(96)

    def set_dpi(self, dpi):
        """Sets the screen's density, as Settings > Display > Scale does; Wine's programs and
        desktop, ended here, start again with it."""
        self.run("wine", "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels",
                 "/t", "REG_DWORD", "/d", str(dpi), "/f")
        subprocess.run(["wineserver", "-k"], env=self.env)
        subprocess.run(["wineserver", "-w"], env=self.env)
        self.dpi = dpi

    def stop(self):
        subprocess.run(["wineserver", "-k"], env=self.env)
        self.log.close()

    # The first program in a prefix starts Wine's server and desktop, which keep its output
    # open long after it ends; so output goes to files, never to a pipe to wait on.
    def run(self, *command, timeout=180):
        with tempfile.TemporaryFile("w+") as output:
            subprocess.run(command, env=self.env, stdout=output, stderr=self.log,
                           timeout=timeout, check=True)
            output.seek(0)
            return output.read()

    def succeeds(self, *command):
        """Whether a command, run as run() does, ends with status 0."""
        try:
            self.run(*command, timeout=60)
        except subprocess.CalledProcessError:
            return False
        return True

    def start(self, *command):
        return subprocess.Popen(command, env=self.env, stdout=self.log, stderr=self.log)

    def unix(self, path):
        return os.path.join(self.prefix, "drive_c", path[3:].replace("\\", "/"))

    def folder(self, variable):
        """A folder as Windows names it in the environment, such as LOCALAPPDATA."""
        return self.run("wine", "cmd", "/c", "echo %" + variable + "%", timeout=60).strip()

    def registry(self, key):
        """The values of a registry key, each (type, data), or None when there is no such
        key."""
        try:
            listing = self.run("wine", "reg", "query", key, timeout=60)
        except subprocess.CalledProcessError:
            return None
        values = {}
        for line in listing.splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) == 3 and parts[1].startswith("REG_"):
                values[parts[0]] = (parts[1], parts[2])
        return values

    def run_status(self, command_line, timeout=120):
        """Runs Windows command lines as they are written, through a batch file, so that
        NSIS's unquoted "_?=" folder reaches the uninstaller whole; returns the exit status
        of the last."""
        with open(self.unix("C:\\run.bat"), "w", newline="\r\n") as batch:
            batch.write(command_line + "\nexit /b %errorlevel%\n")
        return subprocess.run(["wine", "cmd", "/c", "C:\\run.bat"], env=self.env,
                              stdout=self.log, stderr=self.log, timeout=timeout).returncode

    def start_status(self, command_line):
        """As run_status, in the background: the running process."""
        with open(self.unix("C:\\start.bat"), "w", newline="\r\n") as batch:
            batch.write(command_line + "\nexit /b %errorlevel%\n")
        return subprocess.Popen(["wine", "cmd", "/c", "C:\\start.bat"], env=self.env,
                                stdout=self.log, stderr=self.log)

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
    """The running board at the prefix's density: where its client area is on the X screen,
    screenshots, clicks, and the faces its text is drawn in."""

    def __init__(self, wine, program):
        self.wine = wine
        self.dpi = wine.dpi
        self.messages = tempfile.NamedTemporaryFile("w+", suffix=".log")
        self.process = subprocess.Popen(["wine", program], env=wine.env, stdout=wine.log,
                                        stderr=self.messages)

        def shown():
            if self.process.poll() is not None:
                raise AssertionError("the board ended with status %d before it showed"
                                     % self.process.returncode)
            return wine.window(BOARD["caption"])

        self.locate(*wait_for("the board's window", shown, timeout=60))

    def locate(self, frame, client):
        """Takes the window's place on the screen, as Windows gives it, and a screenshot."""
        self.frame, self.client = frame, client
        # Wine 10 captions it "Wine Desktop", Wine 8 "Wine desktop".
        desktop = wait_for("Wine's desktop window", lambda: realwindow.find_window(
            self.wine.session.display, DESKTOP + " - Wine Desktop") or realwindow.find_window(
            self.wine.session.display, DESKTOP + " - Wine desktop"))
        self.offset = desktop[1], desktop[2]
        # The menu bar is the top of the client area; the board fills the rest.
        self.height = scaled(CLIENT_HEIGHT, self.dpi)
        self.origin = (self.offset[0] + client[0],
                       self.offset[1] + client[1] + client[3] - self.height)
        self.start = self.settled()

    def shot(self):
        return realwindow.screenshot(self.wine.session.display, "root")

    def settled(self):
        return realwindow.settled_screenshot(self.wine.session.display, "root")

    def save(self, name):
        """Saves the screen as WORK/board-NAME.png, for a person to look at."""
        subprocess.run(["import", "-window", "root", os.path.join(WORK, "board-%s.png" % name)],
                       env=self.wine.session.env(), check=True)

    def screen(self, x, y):
        """Where a point of the definitions is on the X screen."""
        return self.origin[0] + scaled(x, self.dpi), self.origin[1] + scaled(y, self.dpi)

    def box(self, name):
        left, top, width, height = in_client(name)
        return self.screen(left, top) + (scaled(width, self.dpi), scaled(height, self.dpi))

    def look(self, shot, name):
        return crop(shot, self.box(name))

    def click_screen(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"],
                       env=self.wine.session.env(), check=True)

    def press(self, name):
        left, top, width, height = self.box(name)
        self.click_screen(left + width // 2, top + height // 2)

    def faces(self):
        """The faces Qt has drawn text in so far, in lower case."""
        self.messages.seek(0)
        return {face.lower() for face in re.findall(r'createEngine "([^"]+)"',
                                                    self.messages.read())}

    def end(self):
        """Closes the board as its close button does; returns the program's exit status."""
        self.wine.run("wine", WININFO, "close", BOARD["caption"], timeout=60)
        return self.process.wait(timeout=60)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.messages.close()


SESSION = None
WINE = None


def setUpModule():
    global SESSION, WINE
    os.makedirs(WORK, exist_ok=True)
    SESSION = realwindow.Xvfb("%dx%d" % SCREEN)
    WINE = Wine(SESSION, "windows", WINDOWS_FONTS)


def tearDownModule():
    if WINE:
        WINE.stop()
    if SESSION:
        SESSION.stop()


class Checks(unittest.TestCase):
    """What every board must show, whatever the prefix."""

    def check_board(self, board, name):
        """The client area, the colours and the controls where the definitions put them,
        and text only in sans faces."""
        board.save(name)
        dpi = board.dpi
        client = board.client
        self.assertEqual((client[2], board.height),
                         (scaled(CLIENT_WIDTH, dpi), scaled(CLIENT_HEIGHT, dpi)),
                         "client area %dx%d with its menu bar" % client[2:])
        menu = client[3] - board.height
        self.assertTrue(0 < menu < 40, "menu bar %d pixels high" % menu)
        shot = board.start
        for (x, y), colour in (((120, 150), GREEN), ((8, 200), GREEN), ((358, 300), PURPLE),
                               ((598, 200), PURPLE), ((254, 100), BLACK), ((350, 360), BLACK),
                               ((100, 0), (128, 128, 128)), ((100, 416), (255, 255, 255)),
                               ((160, 208), SILVER)):
            self.assertEqual(shot.pixel(*board.screen(x, y)), colour, (dpi, x, y))
        for name, control in CONTROLS.items():
            left, top, width, height = in_client(name)
            if control["kind"] == "TEdit":
                # Right of its text, the field shows the window colour.
                where = (left + width - 5, top + height // 2)
                self.assertEqual(shot.pixel(*board.screen(*where)), (255, 255, 255),
                                 (dpi, name))
            elif control["kind"] == "TPanel" and control["parent"] != "centralwidget":
                # Below its buttons, a counter box shows its side's colour.
                where = (left + width // 2, top + height - 8)
                colour = GREEN if control["colour"] == "#008000" else PURPLE
                self.assertEqual(shot.pixel(*board.screen(*where)), colour, (dpi, name))
            elif control["kind"] == "TImage":
                # A picture covers the middle of its box.
                surface = {"Panel1": GREEN, "Panel2": PURPLE}.get(control["parent"], BLACK)
                where = (left + width // 2, top + height // 2)
                self.assertNotEqual(shot.pixel(*board.screen(*where)), surface, (dpi, name))
        faces = board.faces()
        self.assertTrue(faces, "Qt named no face")
        self.assertEqual(faces - SANS, set(), "text in faces other than the sans ones")


class Packages(Checks):
    """One story in order, in a prefix with the fonts Windows ships: install for the user,
    use, maximise, the zip beside it, the installed board at two more densities, setup and
    uninstaller with the board running, the README's scripted uninstall; then the setup for
    everyone and its uninstaller, and the setup clicked through to "Run Pellimar"."""

    installed_start = None

    @classmethod
    def setUpClass(cls):
        cls.for_user = Installation(
            WINE.folder("LOCALAPPDATA") + "\\Programs\\Pellimar", "HKCU",
            WINE.folder("APPDATA") + "\\" + START_MENU)
        cls.for_everyone = Installation(FOR_EVERYONE, "HKLM",
                                        WINE.folder("ProgramData") + "\\" + START_MENU)

    def test_1_installer_installs_silently_for_the_user(self):
        where = self.for_user
        Packages.before_install = files_under(WINE.unix("C:\\"))
        WINE.run("wine", SETUP, "/S")
        # Nothing outside the user's own folders: no administrator was needed.
        profile = os.path.relpath(WINE.unix(WINE.folder("USERPROFILE")), WINE.unix("C:\\"))
        outside = {path for path in files_under(WINE.unix("C:\\")) - Packages.before_install
                   if not path.startswith(profile + os.sep)}
        self.assertEqual(outside, set())
        for key in OUR_KEYS:
            if not key.startswith("HKCU\\Software\\Microsoft"):
                self.assertIsNone(WINE.registry(key), key)
        self.check_installed(where)
        # The setup and the uninstaller it leaves ask Windows for no administrator; the setup
        # draws itself at every display scale.
        for program in (SETUP, where.folder + "\\Uninstall.exe"):
            manifest = WINE.run("wine", WININFO, "manifest", program)
            self.assertEqual(re.findall(r'requestedExecutionLevel level="(\w+)"', manifest),
                             ["asInvoker"], program)
        self.assertRegex(WINE.run("wine", WININFO, "manifest", SETUP),
                         r"<dpiAware[^>]*>true</dpiAware>")
        # Explorer shows the same name and version in the setup's and uninstaller's
        # properties as in the program's.
        for program in (SETUP, where.folder + "\\Uninstall.exe",
                        where.folder + "\\pellimar.exe"):
            name, _, version = WINE.run("wine", WININFO, "version", program).splitlines()
            self.assertEqual((name, version), ("Pellimar", "1.0"), program)
        for name in PROGRAM_FILES:
            if name.endswith(".txt"):
                with open(os.path.join(WINE.unix(where.folder), name), "rb") as text:
                    self.check_windows_text(name, text.read())

    def check_installed(self, where):
        """The files, the Start menu's one shortcut and the Add/Remove Programs entry of an
        installation, and no entry in the other place."""
        self.assertEqual(files_under(WINE.unix(where.folder)), PROGRAM_FILES | {"Uninstall.exe"})
        ours = {name for name in os.listdir(WINE.unix(where.start_menu))
                if "pellimar" in name.lower() or "uninstall" in name.lower()}
        self.assertEqual(ours, {"Pellimar.lnk"}, "the Start menu gets the board alone")
        with open(os.path.join(WINE.unix(where.start_menu), "Pellimar.lnk"), "rb") as link:
            self.assertIn("pellimar.exe".encode("utf-16-le"), link.read().lower())
        entry = WINE.registry(where.key)
        self.assertIsNotNone(entry, "no Add/Remove Programs entry in " + where.key)
        for name, value in (("DisplayName", "Pellimar"), ("DisplayVersion", "1.0"),
                            ("Publisher", "Brindlex"),
                            ("DisplayIcon", where.folder + "\\pellimar.exe"),
                            ("InstallLocation", where.folder),
                            ("UninstallString", '"%s\\Uninstall.exe"' % where.folder)):
            self.assertEqual(entry.get(name), ("REG_SZ", value), name)
        for name in ("NoModify", "NoRepair"):
            self.assertEqual(entry.get(name), ("REG_DWORD", "0x1"), name)
        # In KiB, the program's folder: about 24 MB.
        kind, size = entry.get("EstimatedSize", (None, "0"))
        self.assertEqual(kind, "REG_DWORD")
        self.assertTrue(10000 < int(size, 16) < 100000, size)
        other = self.for_everyone if where is self.for_user else self.for_user
        self.assertIsNone(WINE.registry(other.key), other.key)

    def check_windows_text(self, name, data):
        """Lines ended by CR LF, and a UTF-8 byte-order mark exactly when a letter outside
        ASCII needs one."""
        marked = data.startswith(b"\xef\xbb\xbf")
        self.assertEqual(marked, any(byte > 127 for byte in data[3 if marked else 0:]), name)
        self.assertEqual(data.count(b"\n"), data.count(b"\r\n"), name + " has bare LFs")
        self.assertGreater(data.count(b"\r\n"), 10, name)
        data.decode("utf-8")

    def test_2_installed_board_answers_clicks(self):
        board = Board(WINE, self.for_user.folder + "\\pellimar.exe")
        try:
            self.check_board(board, "windows-96")
            Packages.installed_start = board.start
            self.check_about(board)
            self.check_clicks(board)
            self.assertEqual(board.end(), 0)
        finally:
            board.kill()

    def test_2_maximised_board_stays_whole(self):
        board = Board(WINE, self.for_user.folder + "\\pellimar.exe")
        try:
            # Its edges can be dragged nowhere, and show no resize cursor.
            style = WINE.run("wine", WININFO, "style", BOARD["caption"]).split()
            self.assertNotIn("WS_THICKFRAME", style, style[0])
            self.assertIn("WS_MINIMIZEBOX", style, style[0])
            self.assertIn("WS_MAXIMIZEBOX", style, style[0])
            for line in WINE.run("wine", WININFO, "edges", BOARD["caption"]).splitlines():
                where, code = line.split()
                self.assertNotIn(int(code), SIZING_EDGES, "a sizing edge at the " + where)
            # Maximised, it keeps its size in the screen's corner, and answers as before.
            before = board.frame

            def moved():
                shown = WINE.window(BOARD["caption"])
                return shown if shown and shown[0] != before else None

            WINE.run("wine", WININFO, "maximize", BOARD["caption"])
            board.locate(*wait_for("the board to move", moved, timeout=30))
            self.assertTrue(board.client[0] <= 8 and board.client[1] <= 40,
                            "maximised, the board stands at %d, %d" % board.client[:2])
            self.check_board(board, "windows-maximised")
            self.check_clicks(board)
            self.assertEqual(board.end(), 0)
        finally:
            board.kill()

    def test_4_installed_board_at_125_and_150_percent(self):
        try:
            for dpi in (120, 144):
                WINE.set_dpi(dpi)
                board = Board(WINE, self.for_user.folder + "\\pellimar.exe")
                try:
                    self.check_board(board, "windows-%d" % dpi)
                    self.check_about(board)
                    self.assertEqual(board.end(), 0)
                finally:
                    board.kill()
        finally:
            WINE.set_dpi(96)

    def test_5_setup_and_uninstaller_leave_a_running_board_alone(self):
        where = self.for_user
        uninstaller = where.folder + "\\Uninstall.exe"
        board = Board(WINE, where.folder + "\\pellimar.exe")
        try:
            before = where.installation()
            # Silently, each ends at once with an error and changes nothing: the setup, the
            # uninstaller as the README's lines run it, and as Add/Remove Programs starts it,
            # when it runs on as a copy of itself.
            self.assertEqual(WINE.run_status('"%s" /S' % windows_path(SETUP)), 2)
            self.assertEqual(where.installation(), before, "setup changed the installation")
            self.assertEqual(WINE.run_status(readme_uninstall()), 2)
            self.assertEqual(where.installation(), before,
                             "the uninstaller changed the installation")
            WINE.run("wine", WINE.unix(uninstaller), "/S")
            WINE.run("wine", WININFO, "wait", "Un.exe")
            self.assertEqual(where.installation(), before, "the uninstaller's copy changed it")

            # Run by hand, it asks for the board to be closed; cancelled, it stops there.
            self.cancel_when_asked('"%s" _?=%s' % (uninstaller, where.folder),
                                   UNINSTALL_CAPTION, ("Uninstall",), "Uninstallation Aborted")
            self.assertEqual(where.installation(), before, "the cancelled uninstaller changed it")

            # So does the setup, once its pages are through.
            self.cancel_when_asked('"%s"' % windows_path(SETUP), SETUP_CAPTION,
                                   ("Next >", "Next >", "I Agree", "Install"),
                                   "Installation Aborted")
            self.assertEqual(where.installation(), before, "the cancelled setup changed it")
            self.assertEqual(board.end(), 0)
        finally:
            board.kill()

    def cancel_when_asked(self, command, caption, buttons, stopped):
        """Starts the setup or uninstaller by hand, presses through its pages, answers the
        question to close the running board with Cancel, and sees it stop with status 2."""
        process = WINE.start_status(command)
        self.press_through(caption, buttons)
        wait_for("the question to close the board", lambda: RUNNING in WINE.run(
            "wine", WININFO, "texts", caption), timeout=60)
        WINE.run("wine", WININFO, "press", caption, "Cancel")
        wait_for("it to say it stopped", lambda: stopped in WINE.run(
            "wine", WININFO, "texts", caption), timeout=60)
        WINE.run("wine", WININFO, "close", caption)
        self.assertEqual(process.wait(timeout=60), 2)

    @staticmethod
    def press_through(caption, buttons):
        for button in buttons:
            wait_for("the button " + button, lambda: WINE.succeeds(
                "wine", WININFO, "press", caption, button), timeout=60)

    def test_6_readme_uninstall_leaves_nothing(self):
        # The script goes on only once everything is gone.
        self.assertEqual(WINE.run_status(readme_uninstall()), 0)
        self.check_nothing_left()

    def check_nothing_left(self):
        for where in (self.for_user, self.for_everyone):
            self.assertFalse(os.path.exists(WINE.unix(where.folder)), where.folder)
            self.assertFalse(os.path.exists(os.path.join(WINE.unix(where.start_menu),
                                                         "Pellimar.lnk")), where.start_menu)
        for key in OUR_KEYS:
            self.assertIsNone(WINE.registry(key), key)
        left = files_under(WINE.unix("C:\\")) - Packages.before_install
        self.assertEqual({path for path in left if "pellimar" in path.lower()}, set())

    def test_7_setup_for_everyone_and_its_uninstaller(self):
        where = self.for_everyone
        WINE.run("wine", SETUP, "/S", "/AllUsers")
        self.check_installed(where)
        manifest = WINE.run("wine", WININFO, "manifest", where.folder + "\\Uninstall.exe")
        self.assertIn('requestedExecutionLevel level="asInvoker"', manifest)
        # As Settings starts it: it hands over to a copy of itself, which finds the
        # installation for everyone by its folder.
        WINE.run("wine", WINE.unix(where.folder + "\\Uninstall.exe"), "/S")
        WINE.run("wine", WININFO, "wait", "Un.exe")
        self.check_nothing_left()

    def test_8_setup_by_hand_runs_the_board(self):
        # Clicked through, it installs for the user alone, and its last page starts the
        # board, which the uninstaller then waits for.
        where = self.for_user
        process = WINE.start_status('"%s"' % windows_path(SETUP))
        try:
            self.press_through(SETUP_CAPTION, ("Next >", "Next >", "I Agree", "Install"))
            wait_for("the last page", lambda: "Run Pellimar" in WINE.run(
                "wine", WININFO, "texts", SETUP_CAPTION), timeout=60)
            self.press_through(SETUP_CAPTION, ("Finish",))
            self.assertEqual(process.wait(timeout=60), 0)
        finally:
            if process.poll() is None:
                process.kill()
        self.check_installed(where)
        wait_for("the board", lambda: WINE.window(BOARD["caption"]), timeout=60)
        self.assertEqual(WINE.run_status(readme_uninstall()), 2)
        WINE.run("wine", WININFO, "close", BOARD["caption"])
        WINE.run("wine", WININFO, "wait", "pellimar.exe")
        self.assertEqual(WINE.run_status(readme_uninstall()), 0)
        self.check_nothing_left()

    def test_3_portable_zip_runs_where_it_is_unpacked(self):
        with zipfile.ZipFile(PORTABLE) as archive:
            names = {name for name in archive.namelist() if not name.endswith("/")}
            self.assertEqual(names, {"pellimar-1.0-win64/" + name for name in PROGRAM_FILES})
        board = Board(WINE, unpacked())
        try:
            self.check_board(board, "windows-zip")
            if Packages.installed_start is not None:
                self.assertTrue(self.board_area(board.start, board) ==
                                self.board_area(Packages.installed_start, board),
                                "the board from the zip looks different from the installed one")
            self.assertEqual(board.end(), 0)
        finally:
            board.kill()

    @staticmethod
    def board_area(shot, board):
        return crop(shot, (board.origin[0], board.origin[1], scaled(CLIENT_WIDTH, board.dpi),
                           board.height))

    def check_about(self, board):
        client = board.client
        menu = client[3] - board.height
        before = set(WINE.windows())
        board.click_screen(board.offset[0] + client[0] + scaled(16, board.dpi),
                           board.offset[1] + client[1] + menu // 2)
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
        # Owned by the board: above it while open, and no task-bar button of its own.
        self.assertEqual(WINE.run("wine", WININFO, "owner", "About").splitlines(),
                         [BOARD["caption"]])
        about_client = about[1]
        self.assertEqual(tuple(about_client[2:]),
                         tuple(scaled(length, board.dpi) for length in ABOUT_CLIENT))
        board.settled()
        board.click_screen(board.offset[0] + about_client[0] + scaled(ABOUT_OK[0], board.dpi),
                           board.offset[1] + about_client[1] + scaled(ABOUT_OK[1], board.dpi))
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


def windows_path(path):
    """A file of this machine as Wine's programs see it."""
    return "Z:" + path.replace("/", "\\")


class Installation:
    """Where the setup installs, for the user or for everyone: the folder, the registry
    that holds the Add/Remove Programs entry, and the Start menu's programs folder."""

    def __init__(self, folder, root, start_menu):
        self.folder = folder
        self.key = root + "\\" + UNINSTALL_KEY
        self.start_menu = start_menu

    def installation(self):
        """What the setup put in place: each file with its size and time, the shortcut and
        the Add/Remove Programs entry."""
        folder = WINE.unix(self.folder)
        files = {path: (os.stat(os.path.join(folder, path)).st_size,
                        os.stat(os.path.join(folder, path)).st_mtime_ns)
                 for path in files_under(folder)}
        link = os.path.join(WINE.unix(self.start_menu), "Pellimar.lnk")
        return files, os.path.exists(link), WINE.registry(self.key)


def readme_uninstall():
    """The README's lines that uninstall the board from a script."""
    with open(README, encoding="utf-8") as readme:
        return re.search(r"^```bat\n(.*?)^```", readme.read(), re.M | re.S).group(1)


def unpacked():
    """The zip's board, unpacked afresh on first use in a run."""
    target = os.path.join(WORK, "portable")
    if not getattr(unpacked, "done", False):
        shutil.rmtree(target, ignore_errors=True)
        with zipfile.ZipFile(PORTABLE) as archive:
            archive.extractall(target)
        unpacked.done = True
    return os.path.join(target, "pellimar-1.0-win64", "pellimar.exe")


class OtherFontSets(Checks):
    """The zip's board where "MS Sans Serif" and Tahoma are Wine's own, and where the prefix
    has no face of its own, so Wine shows only the machine's."""

    def test_fonts(self):
        # One virtual desktop at a time.
        subprocess.run(["wineserver", "-k"], env=WINE.env)
        for name, fonts in (("wine-fonts", WINE_OWN_FONTS), ("no-fonts", [])):
            with self.subTest(name):
                wine = Wine(SESSION, name, fonts)
                try:
                    board = Board(wine, unpacked())
                    try:
                        self.check_board(board, name)
                        self.assertEqual(board.end(), 0)
                    finally:
                        board.kill()
                finally:
                    wine.stop()


def columns(look, width, count):
    """The first columns of a crop that is width pixels wide."""
    rows = len(look) // (3 * width)
    return b"".join(look[3 * width * y:3 * (width * y + count)] for y in range(rows))


if __name__ == "__main__":
    unittest.main(verbosity=2)
