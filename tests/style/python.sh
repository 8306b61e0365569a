#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# Fails when flake8 (pyflakes' errors and the PEP 8 layout, lines up to 100 as in .flake8)
# finds anything in a Python file of the source tree: every *.py, and every file whose first
# line starts Python. Found in the tree itself, so that a source tarball checks the same.
set -euo pipefail
cd "$(dirname "$0")/../.."
flake8=${FLAKE8:-flake8}
if ! command -v "$flake8" >/dev/null; then
    echo "$flake8 is not installed, so the Python cannot be checked (Debian: apt install flake8)"
    exit 77
fi

files=()
while IFS= read -r -d '' file; do
    if [[ $file == *.py ]] || head -n1 "$file" | grep -qE '^#!.*python'; then
        files+=("$file")
    fi
done < <(find . -mindepth 1 -type d \( -name '.*' -o -exec test -e '{}/CMakeCache.txt' \; \) -prune \
    -o -type f -size -1000k -print0 | sort -z)

# A broken search would otherwise pass by checking nothing. Not grep -q: it may leave before
# the list is written, and under pipefail the writer's broken pipe fails the check.
for known in ./tests/support/realwindow.py ./tests/support/boardfact; do
    printf '%s\n' "${files[@]}" | grep -xF "$known" >/dev/null || {
        echo "FAIL: the search for Python files missed $known" >&2
        exit 1
    }
done

echo "flake8 over ${#files[@]} files:"
printf '  %s\n' "${files[@]}"
"$flake8" "${files[@]}"
