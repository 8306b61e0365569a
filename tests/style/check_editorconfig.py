# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT

"""Fails when a file of the tree breaks what .editorconfig says of it: its charset (UTF-8,
no byte-order mark), LF line ends, a final newline, no trailing whitespace, and no tabs in
indentation where it says spaces. Line lengths are left to clang-format and the Python
linter. The files are found in the tree, as a tarball has them; build trees, git's folder
and the release files scripts/package writes here are not ours.

Usage: /usr/bin/python3 THIS SOURCE_FOLDER"""

import os
import re
import sys

import editorconfig

if len(sys.argv) != 2:
    sys.exit(__doc__)
ROOT = os.path.abspath(sys.argv[1])
RELEASES = re.compile(r"pellimar[-_].*\.(deb|tar\.gz|exe|zip)$")


def files():
    for folder, folders, names in os.walk(ROOT):
        # The build-* folders of the checks hold logs and tarballs beside their build trees.
        folders[:] = sorted(name for name in folders if name != ".git" and not os.path.exists(
            os.path.join(folder, name, "CMakeCache.txt"))
            and not (folder == ROOT and name.startswith("build")))
        for name in sorted(names):
            # In a worktree, .git is a file.
            if name == ".git" or folder == ROOT and RELEASES.match(name):
                continue
            yield os.path.join(folder, name)


def faults(path, rules):
    with open(path, "rb") as stream:
        data = stream.read()
    if rules.get("charset") == "utf-8":
        if data.startswith(b"\xef\xbb\xbf"):
            yield "starts with a byte-order mark"
        try:
            data.decode("utf-8")
        except UnicodeDecodeError as error:
            yield "is not UTF-8 (byte %d)" % error.start
            return
    if rules.get("end_of_line") == "lf" and b"\r" in data:
        yield "has a CR line end on line %d" % (data[:data.index(b"\r")].count(b"\n") + 1)
    if rules.get("insert_final_newline") == "true" and data and not data.endswith(b"\n"):
        yield "does not end with a newline"
    for number, line in enumerate(data.split(b"\n"), 1):
        if rules.get("trim_trailing_whitespace") == "true" and line.rstrip(b"\r") != \
                line.rstrip(b"\r").rstrip(b" \t"):
            yield "has trailing whitespace on line %d" % number
        indent = line[:len(line) - len(line.lstrip(b" \t"))]
        if rules.get("indent_style") == "space" and b"\t" in indent:
            yield "indents line %d with a tab" % number


checked, failed = [], 0
for path in files():
    rules = editorconfig.get_properties(path)
    if all(value == "unset" for value in rules.values()):
        continue
    checked.append(os.path.relpath(path, ROOT))
    for fault in faults(path, rules):
        print("FAIL: %s %s" % (checked[-1], fault))
        failed += 1

# A broken search would otherwise pass by checking nothing.
for known in (".editorconfig", "CMakeLists.txt", "tests/board.json", "scripts/test"):
    if known not in checked:
        sys.exit("FAIL: the search for files missed %s" % known)
print("%d files checked against .editorconfig, %d faults" % (len(checked), failed))
sys.exit(1 if failed else 0)
