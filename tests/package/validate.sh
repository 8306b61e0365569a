#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# Usage: validate.sh APP_ID DESKTOP_ENTRY METAINFO
# The desktop entry and the metainfo pass their validators and name each other by one id:
# a software centre links the metainfo to the desktop entry, and Wayland links the running
# program to both, through that id.
set -euo pipefail
id=$1 desktop=$2 metainfo=$3
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
# The maker has no homepage to name. AppStream 1.0 warns about that; older versions know
# no such check and refuse to override it.
appstream=$(appstreamcli --version | sed -n 's/^AppStream version: //p')
overrides=()
if [ "$(printf '%s\n' 1.0 "$appstream" | sort -V | head -n1)" = 1.0 ]; then
    overrides+=(--override=url-homepage-missing=info)
fi
appstreamcli validate --no-net "${overrides[@]}" "$metainfo" || fail "appstreamcli rejects $metainfo"

entry() { sed -n "s/^$1=//p" "$desktop"; }
# The component's own elements, indented once: <developer> holds a <name> of its own.
element() { sed -n "s|^  <$1[^>]*>\(.*\)</$1>.*|\1|p" "$metainfo"; }

[ "$(basename "$desktop")" = "$id.desktop" ] || fail "desktop entry is not named $id.desktop"
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "metainfo is not named $id.metainfo.xml"
[ "$(element id)" = "$id" ] || fail "metainfo id is '$(element id)', not $id"
[ "$(element launchable)" = "$id.desktop" ] || fail "metainfo launches '$(element launchable)'"
[ "$(entry Icon)" = "$id" ] || fail "desktop entry's icon is '$(entry Icon)', not $id"
[ "$(entry Name)" = "$(element name)" ] || fail "desktop entry and metainfo disagree on the name"

[ "$failures" -eq 0 ] && echo "desktop entry and metainfo are valid and agree on $id"
exit "$failures"
