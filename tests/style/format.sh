#!/usr/bin/env bash
# Fails when any C++ file differs from what the committed .clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/../.."
git ls-files -z '*.cpp' '*.h' | xargs -0 "${CLANG_FORMAT:-clang-format}" --dry-run --Werror
