#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# Fails when a file of the source tree does not say under which licence and whose copyright
# it is, as REUSE asks: an SPDX header, or an entry in .reuse/dep5 for the files that cannot
# hold one. "reuse lint" reads the files as git lists them, or, in a tree without git (a
# source release), every file but the build trees'; either way it sees a copy of just those.
set -euo pipefail
cd "$(dirname "$0")/../.."
reuse=${REUSE:-reuse}
if ! command -v "$reuse" >/dev/null; then
    echo "$reuse is not installed, so the licence headers cannot be checked (Debian: apt install reuse)"
    exit 77
fi

copy=$(mktemp -d "${TMPDIR:-/tmp}/pellimar-reuse.XXXXXX")
trap 'rm -rf "$copy"' EXIT
if [ -d .git ] || [ -f .git ]; then
    git ls-files -z --cached --others --exclude-standard
else
    # What .gitignore leaves out, and Python's byte code.
    find . -mindepth 1 -type d \( -name .git -o -name .cache -o -name __pycache__ \
        -o -exec test -e '{}/CMakeCache.txt' \; \) -prune -o -type f \
        ! -name '*.user' ! -name CMakeUserPresets.json ! -name compile_commands.json \
        ! -regex '\./pellimar[-_][^/]*\.\(deb\|exe\|zip\|tar\.gz\)' -print0
fi | while IFS= read -r -d '' file; do
    [ -e "$file" ] || continue # deleted, not yet committed
    mkdir -p "$copy/$(dirname "$file")"
    cp -p "$file" "$copy/$file"
done
echo "reuse lint over $(find "$copy" -type f | wc -l) files, copied to $copy"
"$reuse" --root "$copy" lint
