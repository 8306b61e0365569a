# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT

"""The board as a screen reader meets it: the built program on a private X server, seen
from outside through the accessibility bus (AT-SPI), its buttons pressed through their
accessible actions.

Usage: /usr/bin/python3 THIS PROGRAM [unittest options]"""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import realwindow  # noqa: E402
from realwindow import wait_for  # noqa: E402

PROGRAM = None
SERVER = None
BUS = None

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
FIELD_OBJECTS = {control["accessibleName"]: control["name"] for control in CONTROLS
                 if control["kind"] == "TEdit"}

BUTTONS = [control["accessibleName"] for control in CONTROLS if control["kind"] == "TButton"]
DIE, LAST_ROLL = BY_NAME["Role"]["accessibleName"], BY_NAME["Dice"]["accessibleName"]
spoken = realwindow.spoken


def described(field, text):
    """A button's description of the field it reports: the count alone where the button is
    named after it, "Count 3" ("Runner Tags, add one"), else the field as spoken, "Last roll 4"
    ("Roll the die")."""
    return "Count %s" % text if text and field != LAST_ROLL else spoken(field, text)


def setUpModule():
    global SERVER, BUS, pyatspi
    SERVER = realwindow.Xvfb()
    BUS = realwindow.AccessibilityBus(SERVER)
    # This process reads the accessibility bus of that session too.
    os.environ.update(SERVER.environment)
    import pyatspi as module

    pyatspi = module


def tearDownModule():
    if BUS:
        BUS.stop()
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

    def display_fields(self):
        """The static texts named after a display field, by their names: the display fields,
        not the headings."""
        return {node.name: node for node in descendants(self.frame)
                if node.getRole() == pyatspi.ROLE_LABEL
                and any(node.name == name or node.name.startswith(name + " ") for name in FIELDS)}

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

    def test_display_fields_read_as_their_names_and_values(self):
        # Static text, so that screen readers' reviews, which read a text field's text and
        # not its name, say "Runner Tags 0" and not a bare "0".
        fields = self.board.display_fields()
        self.assertEqual(sorted(fields),
                         sorted(spoken(name, text) for name, text in FIELDS.items()))
        for name, node in fields.items():
            with self.subTest(field=name):
                # Nothing to read but the name, which reviews then read.
                self.assertNotIn("Text", pyatspi.listInterfaces(node))
                for state in (pyatspi.STATE_FOCUSABLE, pyatspi.STATE_EDITABLE):
                    self.assertFalse(has_state(node, state), "display fields are closed to typing")
                # Yet text to be read, not greyed-out text, which screen readers call
                # unavailable.
                for state in (pyatspi.STATE_ENABLED, pyatspi.STATE_SENSITIVE,
                              pyatspi.STATE_READ_ONLY):
                    self.assertTrue(has_state(node, state), pyatspi.stateToString(state))

    def test_counter_buttons_describe_their_counts(self):
        # What screen readers say on focus and when asked, beside the button's name.
        buttons = self.board.controls(pyatspi.ROLE_PUSH_BUTTON)
        for name, plus, minus, start in COUNTERS:
            for button in (plus, minus):
                with self.subTest(button=button):
                    self.assertEqual(buttons[button].description, described(name, start))
        self.assertEqual(buttons[DIE].description, described(LAST_ROLL, FIELDS[LAST_ROLL]))

    def test_pictures_that_carry_nothing_are_left_out(self):
        # Where each picture stands in the window, worked out from the table; a field's place,
        # worked out the same way, shows the reckoning finds what is there.
        client = self.board.frame.getChildAtIndex(0).queryComponent().getExtents(
            pyatspi.DESKTOP_COORDS)

        def place(control):
            # A panel places its items inside its border.
            x, y = control["geometry"][:2]
            parent = control["parent"]
            while parent != "centralwidget":
                x += BY_NAME[parent]["geometry"][0] + realwindow.BOARD["panelBorder"]
                y += BY_NAME[parent]["geometry"][1] + realwindow.BOARD["panelBorder"]
                parent = BY_NAME[parent]["parent"]
            return (client.x + x, client.y + y) + tuple(control["geometry"][2:])

        found = {}
        for node in descendants(self.board.frame):
            extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            found.setdefault((extents.x, extents.y, extents.width, extents.height), []).append(
                (node.getRoleName(), node.name))
        self.assertIn(place(BY_NAME["Tags"]), found)
        pictures = [control for control in CONTROLS if control["kind"] == "TImage"]
        self.assertEqual(len(pictures), 7)
        for picture in pictures:
            with self.subTest(picture=picture["name"]):
                self.assertNotIn(place(picture), found)

    def test_notes_boxes_are_named_by_their_headings(self):
        boxes = {name: node for name, node in self.board.controls(pyatspi.ROLE_TEXT).items()
                 if has_state(node, pyatspi.STATE_MULTI_LINE)}
        self.assertEqual(sorted(boxes), sorted(NOTES))
        for name, start in NOTES.items():
            with self.subTest(box=name):
                self.assertEqual(text_of(boxes[name]), start)
                self.assertTrue(has_state(boxes[name], pyatspi.STATE_EDITABLE))
                # Its heading is read as the text begins: the name says what the box is for
                # without saying the heading again.
                self.assertNotIn(start.split("\n")[0].strip(), name)


class PressingButtons(unittest.TestCase):
    """Buttons pressed the way assistive technology presses them, and what it is told."""

    @classmethod
    def setUpClass(cls):
        cls.board = Board()
        # Each field by its starting name: it keeps its place as its name follows its value.
        shown = cls.board.display_fields()
        cls.fields = {name: shown[spoken(name, text)] for name, text in FIELDS.items()}
        cls.announced = []
        # Qt's own announcements from Qt 6.8 on; before, a notification shown with its text
        # in a label inside it.
        cls.events = ("object:announcement", "object:state-changed:showing")
        pyatspi.Registry.registerEventListener(cls.hear, *cls.events)

    @classmethod
    def hear(cls, event):
        # Read at once: a notification lives only until the next one.
        if event.type == "object:announcement":
            cls.announced.append(str(event.any_data))
        elif event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            cls.announced.append(" ".join(event.source.getChildAtIndex(index).name
                                          for index in range(event.source.childCount)))

    @classmethod
    def tearDownClass(cls):
        pyatspi.Registry.deregisterEventListener(cls.hear, *cls.events)
        cls.board.stop()

    def press_until(self, button, name, text):
        """Presses the button, waits for the field to read the text, and for the one
        announcement of it, unasked."""
        field, said = self.fields[name], spoken(name, text)
        heard = len(self.announced)
        self.board.press(button, "%r to read %r" % (name, said), lambda: field.name == said)

        def announced():
            pump_events()
            return len(self.announced) > heard

        wait_for("the announcement of %r" % said, announced, timeout=5)
        self.assertEqual(self.announced[heard:], [said])
        # The buttons that change the field describe it anew.
        buttons = self.board.controls(pyatspi.ROLE_PUSH_BUTTON)
        reporting = [control["accessibleName"] for control in CONTROLS
                     if control.get("steps") == FIELD_OBJECTS[name]]
        for reporter in reporting or [button.name]:
            self.assertEqual(buttons[reporter].description, described(name, text))

    def test_counter_buttons_step_their_field_and_announce_it(self):
        buttons = self.board.controls(pyatspi.ROLE_PUSH_BUTTON)
        for name, plus, minus, start in COUNTERS:
            with self.subTest(counter=name):
                up, down = str(int(start) + 1), str(int(start) - 1)
                self.press_until(buttons[plus], name, up)
                self.press_until(buttons[minus], name, start)
                self.press_until(buttons[minus], name, down)
                # Back where it started, so the counters' order does not matter.
                self.press_until(buttons[plus], name, start)

    def test_die_writes_each_roll_into_last_roll_and_announces_it(self):
        die = self.board.controls(pyatspi.ROLE_PUSH_BUTTON)[DIE]
        for roll in realwindow.BOARD["rolls"][:3]:
            self.press_until(die, LAST_ROLL, str(roll))

    def test_about_opens_from_the_menu_and_ok_hides_it(self):
        items = self.board.controls(pyatspi.ROLE_MENU_ITEM, self.board.frame)
        self.assertIsNone(self.board.window("About"))
        about = self.board.press(items["About"], "the About window",
                                 lambda: self.board.window("About"))
        # A dialog, whose texts a screen reader reads as it opens.
        self.assertEqual(about.getRole(), pyatspi.ROLE_DIALOG)
        texts = " ".join(self.board.controls(pyatspi.ROLE_LABEL, about))
        self.assertIn("Written by Brindlex", texts)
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
