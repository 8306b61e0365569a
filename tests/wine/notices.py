# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT

"""The portable zip's licences and notices against what it carries: every program and
library in it is named in licenses/THIRD-PARTY.txt, every licence text the notice points to
is there, nothing of the template is left unfilled, the versions the notice names for Qt
and the code Qt builds in are the ones inside the libraries, and every text file is written
as Windows' own editors read it.

Usage: /usr/bin/python3 THIS PORTABLE.zip"""

import re
import sys
import unittest
import zipfile

if len(sys.argv) < 2:
    sys.exit(__doc__)
PORTABLE = sys.argv.pop(1)

# A component of Qt6Core.dll or Qt6Gui.dll, as the notice names it, and the text its
# library holds of its version, which its code reports.
BUILT_IN = [
    ("Data Compression Library (zlib)", "Qt6Core.dll", b"deflate %s Copyright"),
    ("PCRE2", "Qt6Core.dll", b"%s 2"),
    ("HarfBuzz-NG", "Qt6Gui.dll", b"%s"),
    ("LibPNG", "Qt6Gui.dll", b"libpng version %s"),
]


class Notices(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with zipfile.ZipFile(PORTABLE) as archive:
            names = [name for name in archive.namelist() if not name.endswith("/")]
            cls.root = names[0].split("/")[0] + "/"
            cls.files = {name[len(cls.root):]: archive.read(name) for name in names}
        cls.notice = cls.files["licenses/THIRD-PARTY.txt"].decode("utf-8-sig").replace(
            "\r\n", "\n")
        # The table at the top: what each file is, under which licence.
        cls.table = cls.notice.split("\n\n\n")[0]

    def test_every_program_and_library_is_named(self):
        binaries = [name for name in self.files if name.lower().endswith((".dll", ".exe"))]
        self.assertGreater(len(binaries), 1)
        for name in binaries:
            self.assertTrue(name.replace("/", "\\") in self.table,
                            "%s is in the zip but not in the notice's table" % name)

    def test_every_licence_text_it_names_is_there(self):
        named = set(re.findall(r"licenses\\([\w.-]+\.txt)", self.notice))
        present = {name[len("licenses/"):] for name in self.files
                   if name.startswith("licenses/") and name != "licenses/THIRD-PARTY.txt"}
        self.assertEqual(named, present)
        for name in present:
            self.assertTrue(self.files["licenses/" + name].lstrip().startswith(b"GNU "), name)
        self.assertIn("LICENSE.txt", self.files)

    def test_text_files_read_as_windows_reads_them(self):
        # Lines ended by CR LF, and a UTF-8 byte-order mark exactly when a letter outside
        # ASCII needs one; the notice has such letters.
        texts = [name for name in self.files if name.endswith(".txt")]
        self.assertEqual(len(texts), 5)
        for name in texts:
            data = self.files[name]
            marked = data.startswith(b"\xef\xbb\xbf")
            self.assertEqual(marked, any(byte > 127 for byte in data[3 if marked else 0:]), name)
            self.assertEqual(data.count(b"\n"), data.count(b"\r\n"), name + " has bare LFs")
            self.assertGreater(data.count(b"\r\n"), 10, name)
        self.assertTrue(self.files["licenses/THIRD-PARTY.txt"].startswith(b"\xef\xbb\xbf"))

    def test_nothing_left_unfilled(self):
        self.assertEqual(re.findall(r"@\w+@", self.notice), [])
        self.assertRegex(self.notice, r"Debian's qt6-base \S+ source package")
        self.assertRegex(self.notice, r"qt6-base_[^ :]+\.dsc")

    def test_versions_are_those_inside_the_libraries(self):
        qt = re.search(r"^Qt (\S+) builds", self.notice, re.M)
        self.assertIsNotNone(qt, "the notice names no Qt version")
        self.assertTrue(qt.group(1).encode() in self.files["Qt6Core.dll"],
                        "Qt6Core.dll is not Qt " + qt.group(1))
        for name, library, pattern in BUILT_IN:
            with self.subTest(name):
                found = re.search(r"^%s ([0-9][0-9.]*), in %s$" % (re.escape(name), library),
                                  self.notice, re.M)
                self.assertIsNotNone(found, "the notice names no version of " + name)
                self.assertTrue(pattern % found.group(1).encode() in self.files[library],
                                "%s holds no %s %s" % (library, name, found.group(1)))


if __name__ == "__main__":
    unittest.main(verbosity=2)
