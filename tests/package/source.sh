#!/usr/bin/env bash
# Usage: source.sh NAME CPACK_SOURCE_CONFIG SOURCE_DIR
# Makes the source tarball and checks that it holds the tree exactly: every file a clone
# has (or, outside git, every file of the tree), and nothing that a build, git or CI left.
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

if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "comparing with the files git keeps"
    # Git's own files and CI's are of no use to a build from the tarball.
    git -C "$src" ls-files --cached --others --exclude-standard \
        | grep -vE '^(\.gitignore$|\.ci/)' | LC_ALL=C sort >"$scratch/expected"
else
    echo "not a git checkout: comparing with the tree, less its build trees and releases"
    (cd "$src" && find . -type d \( -path './build*' -o -exec test -e '{}/CMakeCache.txt' ';' \) -prune \
        -o -type f -print) | sed 's|^\./||' \
        | grep -vE '^pellimar[-_][^/]*\.(deb|tar\.gz)$' | LC_ALL=C sort >"$scratch/expected"
fi
missing=$(LC_ALL=C comm -13 "$scratch/packed" "$scratch/expected")
extra=$(LC_ALL=C comm -23 "$scratch/packed" "$scratch/expected")
[ -z "$missing" ] || fail "the tarball lacks: $missing"
[ -z "$extra" ] || fail "the tarball has what the tree should not ship: $extra"
echo "the tarball holds the $(wc -l <"$scratch/packed") files of the tree and nothing else"
