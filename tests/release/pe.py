#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT

"""Usage: pe.py EXE NM EPOCH

The Windows program, as built, asks Windows for its protections in its PE header: address
space layout randomisation anywhere in the 64-bit space (DYNAMIC_BASE, HIGH_ENTROPY_VA,
with the relocations that moving it needs) and no execution from data pages (NX_COMPAT);
it carries the stack protector; and its header is dated EPOCH, the release's date, not the
time of the link.
"""
import struct
import subprocess
import sys

DYNAMIC_BASE = 0x0040
HIGH_ENTROPY_VA = 0x0020
NX_COMPAT = 0x0100
RELOCS_STRIPPED = 0x0001
PE32_PLUS = 0x20B
BASE_RELOCATION_DIRECTORY = 5


def header(path):
    with open(path, "rb") as f:
        data = f.read(4096)
    (pe_offset,) = struct.unpack_from("<I", data, 0x3C)
    if data[pe_offset:pe_offset + 4] != b"PE\0\0":
        raise SystemExit(f"FAIL: {path} is no PE image")
    coff = pe_offset + 4
    _, _, stamp, _, _, _, characteristics = struct.unpack_from("<HHIIIHH", data, coff)
    optional = coff + 20
    (magic,) = struct.unpack_from("<H", data, optional)
    if magic != PE32_PLUS:
        raise SystemExit(f"FAIL: {path} is not a 64-bit image (magic {magic:#x})")
    (dll_characteristics,) = struct.unpack_from("<H", data, optional + 70)
    directories = optional + 112
    relocations = directories + 8 * BASE_RELOCATION_DIRECTORY
    _, relocations_size = struct.unpack_from("<II", data, relocations)
    return stamp, characteristics, dll_characteristics, relocations_size


def main():
    exe, nm, epoch = sys.argv[1], sys.argv[2], int(sys.argv[3])
    stamp, characteristics, dll, relocations = header(exe)
    print(f"{exe}: DllCharacteristics {dll:#06x}, TimeDateStamp {stamp}, "
          f"relocations {relocations} bytes")
    failures = []
    for flag, name in ((DYNAMIC_BASE, "DYNAMIC_BASE"), (HIGH_ENTROPY_VA, "HIGH_ENTROPY_VA"),
                       (NX_COMPAT, "NX_COMPAT")):
        if not dll & flag:
            failures.append(f"DllCharacteristics lacks {name}")
    if characteristics & RELOCS_STRIPPED or relocations == 0:
        failures.append("the relocations are stripped, so Windows cannot move the image")
    symbols = subprocess.run([nm, exe], capture_output=True, text=True, check=True).stdout
    names = {line.split()[-1] for line in symbols.splitlines() if line.strip()}
    if "__stack_chk_fail" not in names:
        failures.append("no __stack_chk_fail: built without the stack protector")
    if stamp != epoch:
        failures.append(f"the header is dated {stamp}, not the release's {epoch}")
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    if failures:
        sys.exit(1)
    print("ASLR (64-bit), NX and the stack protector are in; the header carries the release's date")


main()
