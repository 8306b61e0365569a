#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# Usage: manual.sh PAGE
# Renders the manual page as man shows it, with every formatter warning on; any warning,
# or a page that renders without its sections, fails.
set -euo pipefail
page=$1
command -v man >/dev/null || { echo "FAIL: man is not installed (Debian package man-db)" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings --local-file "$page" >"$scratch/page" 2>"$scratch/warnings" \
    || { cat "$scratch/warnings" >&2; echo "FAIL: man could not render $page" >&2; exit 1; }
if [ -s "$scratch/warnings" ]; then
    cat "$scratch/warnings" >&2
    echo "FAIL: man warns about $page" >&2
    exit 1
fi
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS AUTHOR; do
    grep -qx "$section" "$scratch/page" || { echo "FAIL: $page renders no $section section" >&2; exit 1; }
done
echo "$page renders without warnings"
