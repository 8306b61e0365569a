#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# Usage: source.sh NAME CPACK_SOURCE_CONFIG SOURCE_DIR
# Makes the source tarball and checks that it holds the tree exactly: every file a clone
# has (or, outside git, every file of the tree), less git's and CI's files, and nothing
# that a build left.
set -euo pipefail
name=$1 config=$2 src=$3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack --config "$config" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 \
    || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
tarball=$scratch/out/$name.tar.gz
[ -f "$tarball" ] || fail "cpack made no $name.tar.gz: $(ls "$scratch/out")"
echo "made $name.tar.gz"

tar -tzf "$tarball" >"$scratch/entries"
outside=$(grep -v "^$name/" "$scratch/entries" || true)
[ -z "$outside" ] || fail "entries outside $name/: $outside"
grep -v '/$' "$scratch/entries" | sed "s|^$name/||" | LC_ALL=C sort >"$scratch/packed"

# What the source release leaves out by design, whichever way the tree came: git's own
# file and CI's, of no use to a build from the tarball.
left_out='^(\.gitignore$|\.ci/)'
# A tree unpacked inside another checkout (a build folder's, say) is not that checkout.
if [ "$(git -C "$src" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$src" && pwd -P)" ]; then
    echo "comparing with the files git keeps"
    git -C "$src" -c core.quotePath=false ls-files --cached --others --exclude-standard \
        >"$scratch/tree"
else
    # A downloaded archive, or a tarball unpacked: every file, less what builds and
    # packaging put there (what .gitignore names), and a .git that git cannot read (a
    # worktree's, whose repository is elsewhere).
    echo "not a git checkout: comparing with the tree, less its build trees and releases"
    (cd "$src" && find . -path ./.git -prune -o -type d \( -path './build*' -o -path ./out \
        -o -name .cache -o -exec test -e '{}/CMakeCache.txt' ';' \) -prune \
        -o -type f ! -name compile_commands.json ! -name '*.user' ! -name 'CMakeLists.txt.user*' \
        -print) | sed 's|^\./||' \
        | grep -vE '^pellimar[-_][^/]*\.(deb|tar\.gz|exe|zip)$' \
        >"$scratch/tree"
fi
grep -vE "$left_out" "$scratch/tree" | LC_ALL=C sort >"$scratch/expected"
missing=$(LC_ALL=C comm -13 "$scratch/packed" "$scratch/expected")
extra=$(LC_ALL=C comm -23 "$scratch/packed" "$scratch/expected")
[ -z "$missing" ] || fail "the tarball lacks: $missing"
[ -z "$extra" ] || fail "the tarball has what the tree should not ship: $extra"
echo "the tarball holds the $(wc -l <"$scratch/packed") files of the tree and nothing else"
