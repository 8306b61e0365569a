#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# Fails when any C++ file of the tree differs from what the committed .clang-format makes
# of it. Build trees (any folder holding a CMakeCache.txt) and hidden folders are not ours.
set -euo pipefail
cd "$(dirname "$0")/../.."
clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null; then
    echo "clang-format is not installed, so the formatting cannot be checked (Debian: apt install clang-format)"
    exit 77
fi
find . -mindepth 1 -type d \( -name '.*' -o -exec test -e '{}/CMakeCache.txt' ';' \) -prune \
    -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0 \
    | xargs -0 "$clang_format" --dry-run --Werror
