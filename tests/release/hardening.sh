#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# Usage: hardening.sh PROGRAM CXX PROBE COMPILE_COMMANDS
# The Linux program, as built, carries each protection of the distributions' hardening, as
# Debian's hardening-check judges it. Two of its verdicts can say "no" of a program that has
# the protection, and then other evidence stands in:
# - fortified calls: hardening-check looks for checked (*_chk) calls, and there are none
#   when no copy's destination has a size the compiler can see, so it keeps each plain
#   call; glibc's fortified wrappers are still compiled in. With debug information the
#   line table names their header. Without (a Release build), the probe, a copy that does
#   need a check, compiled with the same fortification and optimisation flags as every
#   source of the program (compile_commands.json), shows that those flags fortify.
# - control-flow protection: the linker keeps the program's mark only when every object
#   it links has it, and Debian 12's C library start files lack it; our own code still
#   starts its functions with the landing instruction, main among them.
# Newer hardening-checks also read each architecture's mark on every program: the x86 one
# (control flow integrity) and the AArch64 one (branch protection). Only the program's own
# architecture's mark is asked of it.
set -euo pipefail
program=$1 cxx=$2 probe=$3 commands=$4
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
command -v hardening-check >/dev/null || fail "hardening-check is not installed (Debian package devscripts)"

report=$(hardening-check "$program" || true)
echo "$report"
verdict() { sed -n "s/^ $1: //p" <<<"$report"; }
skip=()

# The flags that decide fortification, of each compiled source: the last -D or -U of
# _FORTIFY_SOURCE and the last optimisation level.
fortifying_flags() {
    /usr/bin/python3 -c '
import json, shlex, sys
for entry in json.load(open(sys.argv[1])):
    words = shlex.split(entry["command"])
    fortify = [w for w in words if w.startswith(("-D_FORTIFY_SOURCE", "-U_FORTIFY_SOURCE"))]
    optimise = [w for w in words if w.startswith("-O")]
    print(entry["file"], (fortify or ["none"])[-1], (optimise or ["-O0"])[-1])
' "$commands"
}

if [[ $(verdict "Fortify Source functions") != yes* ]]; then
    if readelf --debug-dump=line "$program" 2>/dev/null | grep -E '(string|stdio|wchar|unistd)_fortified\.h|stdio2\.h' >/dev/null; then
        echo "fortified wrappers from glibc's headers are compiled in, and no call needed a check"
    else
        [[ $(hardening-check "$probe" | sed -n 's/^ Fortify Source functions: //p') == yes* ]] \
            || fail "no fortified call in the program, nor in the probe built with its flags: built without -D_FORTIFY_SOURCE?"
        flags=$(fortifying_flags)
        probe_flags=$(grep '/fortifyprobe\.cpp ' <<<"$flags" | cut -d' ' -f2-)
        [[ -n $probe_flags ]] || fail "$commands has no command for the probe"
        program_flags=$(grep -E '/(app|platform|ui|tracking)/[^ ]*\.cpp ' <<<"$flags" | cut -d' ' -f2- | sort -u)
        [[ -n $program_flags ]] || fail "$commands has no command for the program's sources"
        [[ $program_flags == "$probe_flags" ]] \
            || fail "the program's sources are built with \"$program_flags\", the probe with \"$probe_flags\""
        echo "the program has no call that needed a check; its flags ($probe_flags) give the probe's read one"
    fi
    skip+=(--nofortify)
fi

machine=$(readelf -h "$program" | sed -n 's/^ *Machine: *//p')

if [[ $(verdict "Control flow integrity") != yes* && $machine != *X86-64* ]]; then
    echo "control flow integrity is an x86 mark; the program is for $machine"
    skip+=(--nocfprotection)
elif [[ $(verdict "Control flow integrity") != yes* ]]; then
    objdump -d --disassemble=main "$program" | grep -A1 '<main>:' | grep endbr64 >/dev/null \
        || fail "main does not start with endbr64: built without -fcf-protection?"
    unmarked=()
    for object in Scrt1.o crti.o crtn.o crtbeginS.o crtendS.o; do
        path=$("$cxx" -print-file-name=$object)
        readelf -n "$path" 2>/dev/null | grep 'IBT, SHSTK' >/dev/null || unmarked+=("$path")
    done
    ((${#unmarked[@]})) || fail "the toolchain's files all carry the mark, so one of the program's own objects lacks it"
    echo "main starts with endbr64; the toolchain's files that lack the mark: ${unmarked[*]}"
    skip+=(--nocfprotection)
fi

branch=$(verdict "Branch Protection")
if [[ -n $branch && $branch != yes* && $machine != *AArch64* ]]; then
    echo "branch protection is an AArch64 mark; the program is for $machine"
    skip+=(--nobranchprotection)
fi

hardening-check --quiet "${skip[@]}" "$program" >/dev/null \
    || fail "hardening-check finds a protection missing"
echo "every protection is in $program"
