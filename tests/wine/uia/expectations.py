# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT

"""Writes what tst_uia.exe expects of the board, from tests/board.json, as lines of
tab-separated fields: the caption, the client size, the version, every button's and count's
accessible name (a count with its first value), each button's step, every picture's box in
the client area, and the die's button and field, and the tab order by accessible name.

Usage: /usr/bin/python3 THIS BOARD.json VERSION OUT.txt"""

import json
import sys

if len(sys.argv) != 4:
    sys.exit(__doc__)
board_file, version, out_file = sys.argv[1:]
with open(board_file, encoding="utf-8") as handle:
    board = json.load(handle)
controls = {control["name"]: control for control in board["controls"]}


def in_client(control):
    """A control's box in the board's client area, through its panels' borders."""
    left, top, width, height = control["geometry"]
    while control["parent"] != "centralwidget":
        parent = controls[control["parent"]]
        border = board["panelBorder"] if parent["kind"] == "TPanel" else 0
        left += parent["geometry"][0] + border
        top += parent["geometry"][1] + border
        control = parent
    return left, top, width, height


lines = [("caption", board["caption"]), ("client", *board["clientSize"]), ("version", version)]
for control in board["controls"]:
    if control["kind"] == "TButton":
        lines.append(("button", control["accessibleName"]))
        if "steps" in control:
            lines.append(("step", control["accessibleName"],
                          controls[control["steps"]]["accessibleName"], control["by"]))
    elif control["kind"] == "TEdit":
        lines.append(("count", control["accessibleName"], control["text"]))
    elif control["kind"] == "TImage" and not control.get("accessibleName"):
        lines.append(("picture", *in_client(control)))
# The die's button and the field its roll shows in.
lines.append(("roll", controls["Role"]["accessibleName"], controls["Dice"]["accessibleName"]))
for name in board["tabOrder"]:
    lines.append(("tab", controls[name]["accessibleName"]))
with open(out_file, "w", encoding="utf-8", newline="\n") as out:
    for line in lines:
        out.write("\t".join(str(field) for field in line) + "\n")
