# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT

"""Writes the notices of the code that Qt builds into the libraries the Windows packages
carry (qt-notices.txt beside this script), from the qt_attribution.json files and licence
files of a qtbase source tree, such as `apt-get source qt6-base` unpacks.

Qt's own configure options (scripts/windows.sh) decide what is built in; COMPONENTS lists
what that is for Qt 6.8 on Windows, read from the link lines and #includes of Core, Gui,
Widgets and the Windows platform plugin. After a Qt update, check that list against the new
source and run this again.

Usage: /usr/bin/python3 THIS QTBASE-SOURCE-FOLDER"""

import glob
import json
import os
import re
import sys

# Attribution id: the library it is built into.
COMPONENTS = {
    "doubleconversion": "Qt6Core.dll",
    "pcre2": "Qt6Core.dll",
    "pcre2-sljit": "Qt6Core.dll",
    "zlib": "Qt6Core.dll",
    "tinycbor": "Qt6Core.dll",
    "easing": "Qt6Core.dll",
    "rfc6234": "Qt6Core.dll",
    "sha3_endian": "Qt6Core.dll",
    "sha3_keccak": "Qt6Core.dll",
    "blake2": "Qt6Core.dll",
    "md4": "Qt6Core.dll",
    "md5": "Qt6Core.dll",
    "sha1": "Qt6Core.dll",
    "siphash": "Qt6Core.dll",
    "unicode-character-database": "Qt6Core.dll",
    "unicode-cldr": "Qt6Core.dll",
    "grayraster": "Qt6Gui.dll",
    "harfbuzz-ng": "Qt6Gui.dll",
    "libpng": "Qt6Gui.dll",
    "smooth-scaling-algorithm": "Qt6Gui.dll",
    "xserverhelper": "Qt6Gui.dll",
    "icc-srgb-color-profile": "Qt6Gui.dll",
    # The Direct3D 12 back end of Qt's rendering layer, new in Gui since 6.6.
    "d3d12memoryallocator": "Qt6Gui.dll",
    "rhi-miniengine-d3d12-mipmap": "Qt6Gui.dll",
    "aglfn": "Qt6Gui.dll",
}
# A dedication to the public domain asks for no notice; its long text is left out.
PUBLIC_DOMAIN = {"CC0-1.0", "CC0-1.0 OR Apache-2.0"}
RULE = "-" * 78


def licence_text(folder, entry):
    name = entry.get("LicenseFile")
    if not name or entry["LicenseId"] in PUBLIC_DOMAIN:
        return None
    with open(os.path.join(folder, name), encoding="utf-8") as stream:
        text = stream.read()
    # FreeType's file holds both of its licences; it is used under the FreeType License.
    found = re.search(r"-- FTL\.TXT --\n(.*)--- end of FTL\.TXT ---", text, re.S)
    return found.group(1) if found else text


def tidy(text):
    # Qt 6.8's attribution files may give a copyright as a list of lines.
    if isinstance(text, list):
        text = "\n".join(text)
    lines = [line.expandtabs().rstrip() for line in text.strip("\n").split("\n")]
    return "\n".join(lines)


def main(source):
    entries = {}
    for path in glob.glob(os.path.join(source, "src", "**", "qt_attribution.json"),
                          recursive=True):
        with open(path, encoding="utf-8") as stream:
            found = json.loads(stream.read(), strict=False)
        for entry in found if isinstance(found, list) else [found]:
            entries[entry["Id"]] = (os.path.dirname(path), entry)
    missing = sorted(set(COMPONENTS) - set(entries))
    if missing:
        sys.exit("not in this source: " + ", ".join(missing))
    sections = []
    written = {}
    for ident, library in COMPONENTS.items():
        folder, entry = entries[ident]
        version = entry.get("Version", "")
        version = " " + version if re.fullmatch(r"[0-9][0-9.]*", version) else ""
        licence = entry.get("LicenseId") or entry.get("License")
        if licence == "None":
            licence = entry["License"]
        head = [RULE, entry["Name"] + version + ", in " + library,
                "Licence: " + licence,
                "Source: " + os.path.relpath(folder, source) + " in Qt's source", ""]
        head.append(tidy(entry["Copyright"]))
        text = licence_text(folder, entry)
        if text and tidy(text) in written:
            head += ["", "The licence's text is the one under " + written[tidy(text)] + " above."]
        elif text:
            written[tidy(text)] = entry["Name"]
            head += ["", tidy(text)]
        sections.append("\n".join(head))
    with open(os.path.join(source, ".cmake.conf"), encoding="utf-8") as stream:
        version = re.search(r'QT_REPO_MODULE_VERSION "([^"]+)"', stream.read()).group(1)
    # The build reads the version from this line, and stops when its Qt is another.
    sections.insert(0, "Qt %s builds this code of others into its libraries:" % version)
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "qt-notices.txt")
    with open(out, "w", encoding="utf-8") as stream:
        stream.write("\n\n".join(sections) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
