"""The board as a screen reader meets it: the built program on a private X server, seen
from outside through the accessibility bus (AT-SPI), its buttons pressed through their
accessible actions.

Usage: /usr/bin/python3 THIS PROGRAM [unittest options]"""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import realwindow  # noqa: E402
from realwindow import wait_for  # noqa: E402

PROGRAM = None
SERVER = None
BUS_DAEMONS = []

CONTROLS = realwindow.BOARD["controls"]
BY_NAME = {control["name"]: control for control in CONTROLS}
# Every counter by its field's accessible name: its "+" and "-" buttons' and its starting text.
COUNTERS = []
for field in CONTROLS:
    steppers = {button["by"]: button["accessibleName"] for button in CONTROLS
                if button.get("steps") == field["name"]}
    if steppers:
        COUNTERS.append((field["accessibleName"], steppers[1], steppers[-1], field["text"]))
# Each notes box by its accessible name, and its starting text.
NOTES = {control["accessibleName"]: "\n".join(control["lines"]) for control in CONTROLS
         if control["kind"] == "TMemo"}
FIELDS = {control["accessibleName"]: control["text"] for control in CONTROLS
          if control["kind"] == "TEdit"}
BUTTONS = [control["accessibleName"] for control in CONTROLS if control["kind"] == "TButton"]
DIE, LAST_ROLL = BY_NAME["Role"]["accessibleName"], BY_NAME["Dice"]["accessibleName"]


def setUpModule():
    global SERVER, pyatspi
    SERVER = realwindow.Xvfb()
    # The bus and the registry find each other, and the program finds them, through the
    # session bus; the program must not be handed the bus address (Qt then never registers).
    env = SERVER.env()
    env.pop("AT_SPI_BUS_ADDRESS", None)
    BUS_DAEMONS.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher",
                                         "--launch-immediately"], env=env))
    wait_for("the accessibility bus", lambda: subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"], env=env, capture_output=True).returncode == 0)
    BUS_DAEMONS.append(subprocess.Popen(["/usr/libexec/at-spi2-registryd"], env=env))
    # This process reads the accessibility bus of that session too.
    os.environ.update(SERVER.environment)
    import pyatspi as module

    pyatspi = module


def tearDownModule():
    for daemon in reversed(BUS_DAEMONS):
        daemon.terminate()
        daemon.wait()
    if SERVER:
        SERVER.stop()


def pump_events():
    """Delivers the accessibility events that have arrived."""
    from gi.repository import GLib

    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def descendants(node):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield child
            yield from descendants(child)


def text_of(node):
    return node.queryText().getText(0, -1)


def has_state(node, state):
    return node.getState().contains(state)


class Board:
    """The program, started fresh, and its board window as the accessibility bus shows it."""

    def __init__(self):
        env = SERVER.env(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.pop("AT_SPI_BUS_ADDRESS", None)
        self.program = realwindow.Program(PROGRAM, env)
        self.application = wait_for("the program on the accessibility bus", self._find_application)
        self.frame = wait_for("the board window", lambda: self.window(realwindow.BOARD_CAPTION))

    def _find_application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            if application is not None and application.get_process_id() == self.program.pid:
                return application
        return None

    def window(self, caption):
        for index in range(self.application.childCount):
            frame = self.application.getChildAtIndex(index)
            if frame is not None and frame.name == caption and has_state(
                    frame, pyatspi.STATE_SHOWING):
                return frame
        return None

    def controls(self, role, frame=None):
        """The controls of that role in the window, by their names (every name once)."""
        found = {}
        for node in descendants(frame or self.frame):
            if node.getRole() == role:
                if node.name in found:
                    raise AssertionError("two controls named %r" % node.name)
                found[node.name] = node
        return found

    def press(self, button, what, done):
        """Presses the button through its Press action and waits until done() says so. The
        click comes at the end of an animated press, and a second press meanwhile would
        restart it, so the two would count as one."""
        action = button.queryAction()
        names = [action.getName(index) for index in range(action.nActions)]
        if "Press" not in names:
            raise AssertionError("%r has no Press action, only %s" % (button.name, names))
        action.doAction(names.index("Press"))
        return wait_for(what, done)

    def stop(self):
        status = self.program.stop()
        if status != 0:
            raise AssertionError("the program ended with status %s" % status)


class StartingBoard(unittest.TestCase):
    """Names and values before anything has been pressed."""

    @classmethod
    def setUpClass(cls):
        cls.board = Board()

    @classmethod
    def tearDownClass(cls):
        cls.board.stop()

    def test_every_button_is_named_for_what_it_does(self):
        buttons = self.board.controls(pyatspi.ROLE_PUSH_BUTTON)
        self.assertEqual(sorted(buttons), sorted(BUTTONS))

    def test_display_fields_are_named_and_show_their_values(self):
        fields = {name: node for name, node in self.board.controls(pyatspi.ROLE_TEXT).items()
                  if name not in NOTES}
        self.assertEqual({name: text_of(node) for name, node in fields.items()}, FIELDS)
        for name, node in fields.items():
            with self.subTest(field=name):
                self.assertFalse(has_state(node, pyatspi.STATE_SENSITIVE),
                                 "display fields are closed to typing")

    def test_notes_boxes_are_named_by_their_headings(self):
        boxes = {name: node for name, node in self.board.controls(pyatspi.ROLE_TEXT).items()
                 if has_state(node, pyatspi.STATE_MULTI_LINE)}
        self.assertEqual(sorted(boxes), sorted(NOTES))
        for name, start in NOTES.items():
            with self.subTest(box=name):
                self.assertEqual(text_of(boxes[name]), start)
                self.assertTrue(has_state(boxes[name], pyatspi.STATE_EDITABLE))


class PressingButtons(unittest.TestCase):
    """Buttons pressed the way assistive technology presses them, and what it is told."""

    @classmethod
    def setUpClass(cls):
        cls.board = Board()
        cls.changes = []
        cls.listener = lambda event: cls.changes.append(
            (event.source.name, event.type, event.any_data))
        pyatspi.Registry.registerEventListener(cls.listener, "object:text-changed:insert")

    @classmethod
    def tearDownClass(cls):
        pyatspi.Registry.deregisterEventListener(cls.listener, "object:text-changed:insert")
        cls.board.stop()

    def press_until(self, button, field, text):
        """Presses the button and waits for the field to show the text."""
        self.board.press(button, "%r to read %r" % (field.name, text),
                         lambda: text_of(field) == text)

    def expect_announced(self, field, texts):
        """The field told assistive technology of each new text, once, unasked."""

        def announced():
            pump_events()
            said = [text for source, _, text in self.changes if source == field.name]
            return said if len(said) >= len(texts) else None

        said = wait_for("%r to announce %s" % (field.name, texts), announced, timeout=5)
        self.assertEqual(said, texts)

    def test_counter_buttons_step_their_field(self):
        fields = self.board.controls(pyatspi.ROLE_TEXT)
        buttons = self.board.controls(pyatspi.ROLE_PUSH_BUTTON)
        for name, plus, minus, start in COUNTERS:
            with self.subTest(counter=name):
                field = fields[name]
                self.assertEqual(text_of(field), start)
                up, down = str(int(start) + 1), str(int(start) - 1)
                self.press_until(buttons[plus], field, up)
                self.press_until(buttons[minus], field, start)
                self.press_until(buttons[minus], field, down)
                # Back where it started, so the counters' order does not matter.
                self.press_until(buttons[plus], field, start)
                self.expect_announced(field, [up, start, down, start])

    def test_die_writes_each_roll_into_last_roll(self):
        field = self.board.controls(pyatspi.ROLE_TEXT)[LAST_ROLL]
        die = self.board.controls(pyatspi.ROLE_PUSH_BUTTON)[DIE]
        # The first rolls differ one from the next, so each shows as a change.
        for roll in ("4", "1", "3"):
            self.press_until(die, field, roll)
        self.expect_announced(field, ["4", "1", "3"])

    def test_about_opens_from_the_menu_and_ok_hides_it(self):
        items = self.board.controls(pyatspi.ROLE_MENU_ITEM, self.board.frame)
        self.assertIsNone(self.board.window("About"))
        about = self.board.press(items["About"], "the About window",
                                 lambda: self.board.window("About"))
        ok = self.board.controls(pyatspi.ROLE_PUSH_BUTTON, about)
        self.assertEqual(list(ok), ["OK"])
        self.board.press(ok["OK"], "the About window to hide",
                         lambda: self.board.window("About") is None)
        self.assertIsNotNone(self.board.window(realwindow.BOARD_CAPTION))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: tst_accessibility.py PROGRAM [unittest options]")
    PROGRAM = sys.argv.pop(1)
    unittest.main()
