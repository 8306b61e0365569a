#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# Fails when shellcheck warns about any shell script in the source tree. The scripts are
# found in the tree itself, so that a source tarball without .git checks the same files:
# every *.sh, and every file whose first line starts a shell. Build trees are left out.
set -euo pipefail
cd "$(dirname "$0")/../.."
shellcheck=${SHELLCHECK:-shellcheck}
command -v "$shellcheck" >/dev/null || {
    echo "FAIL: $shellcheck is not installed (Debian package shellcheck)" >&2
    exit 1
}

scripts=()
while IFS= read -r -d '' file; do
    if [[ $file == *.sh ]] || head -n1 "$file" | grep -qE '^#!.*[/ ](ba|da)?sh( |$)'; then
        scripts+=("$file")
    fi
done < <(find . -type d \( -name .git -o -exec test -e '{}/CMakeCache.txt' \; \) -prune \
    -o -type f -size -1000k -print0 | sort -z)

# A broken search would otherwise pass by checking nothing. Not grep -q: it may leave before
# the list is written, and under pipefail the writer's broken pipe fails the check.
for known in ./scripts/common.sh ./scripts/test ./tests/style/shell.sh; do
    printf '%s\n' "${scripts[@]}" | grep -xF "$known" >/dev/null || {
        echo "FAIL: the search for scripts missed $known" >&2
        exit 1
    }
done

echo "shellcheck -S warning over ${#scripts[@]} scripts:"
printf '  %s\n' "${scripts[@]}"
"$shellcheck" --external-sources --severity=warning "${scripts[@]}"
