#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# Usage: deb.sh APP_ID CPACK_CONFIG LICENSE VERSION
# Builds the .deb, has lintian judge it as Debian would, unpacks it as dpkg would, checks
# that every file is where a desktop looks for it and that the package pulls in what the
# program needs, then starts the unpacked program on a private X server and closes its
# window as a user would.
set -euo pipefail
support=$(cd "$(dirname "$0")/../support" && pwd)
# The program runs on a private display, with a session bus and folders of its own.
[ -n "${PELLIMAR_IN_XSESSION:-}" ] || exec "$support/xsession" -- bash "$0" "$@"
id=$1 config=$2 licence=$3 version=$4

scratch=$(mktemp -d)
program_pid=''
cleanup() {
    if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
show() {
    echo "--- $1" >&2
    cat "$1" >&2
}

cpack -G DEB --config "$config" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 \
    || { show "$scratch/cpack.log"; fail "cpack failed"; }
debs=("$scratch"/out/pellimar_*.deb)
[ -f "${debs[0]}" ] && [ ${#debs[@]} -eq 1 ] || fail "cpack made no single pellimar_*.deb"
deb=${debs[0]}
echo "built $(basename "$deb")"

# Any error or warning that the package's own overrides do not explain fails; and, in a
# build that has the hardening, so does any note that some of it is missing.
lintian -I --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 \
    || { show "$scratch/lintian.log"; fail "lintian finds errors or warnings"; }
echo "lintian: no errors or warnings"
if [ "${PELLIMAR_HARDENED:-}" = ON ]; then
    ! grep -E '^[EWI]: pellimar: hardening-' "$scratch/lintian.log" >&2 \
        || fail "lintian finds hardening missing"
    echo "lintian: no hardening missing"
fi

[ "$(dpkg-deb -f "$deb" Package)" = pellimar ] || fail "package is not named pellimar"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "package is not in section games"
packaged=$(dpkg-deb -f "$deb" Version)
[ "$packaged" = "$version" ] || fail "package version $packaged is not the project's $version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The xcb platform plugin is loaded at run time and no linker sees it, so it is named.
grep -qE "(^|, )qt6-qpa-plugins( |,|$)" <<<"$depends" || fail "Depends lacks qt6-qpa-plugins"
# A native window on Wayland needs Qt's Wayland platform, which the package offers.
[ "$(dpkg-deb -f "$deb" Suggests)" = qt6-wayland ] || fail "Suggests is not qt6-wayland"

outside=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '^\./usr/' | grep -vx '\./' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
# Debian's games, and so this package, live in /usr/games.
program=$root/usr/games/pellimar
[ -x "$program" ] || fail "no executable usr/games/pellimar"
# Each Qt library the program loads must come through the package that holds it here, at
# version 6 or later; distributions spell those packages differently (libqt6core6t64).
for library in Core Gui Widgets; do
    path=$(ldd "$program" | awk -v lib="libQt6$library.so.6" '$1 == lib { print $3 }')
    [ -n "$path" ] || fail "the program does not load libQt6$library.so.6"
    owner=$(dpkg -S "$(realpath "$path")" | cut -d: -f1)
    grep -qE "(^|, )$owner \\(>= [6-9]\\." <<<"$depends" \
        || fail "Depends lacks $owner (>= 6...), which holds $path"
    echo "libQt6$library.so.6 comes from $owner, which Depends names at version 6"
done

# A path left over from the build tree would load libraries from wherever it pointed.
# All of readelf's output is read: grep -q may leave early, and readelf's broken pipe would
# then turn the finding into a pass.
! readelf -d "$program" | grep -E 'R(UN)?PATH' >/dev/null || fail "installed program has a library path"

desktop=$root/usr/share/applications/$id.desktop
[ -f "$desktop" ] || fail "no desktop entry usr/share/applications/$id.desktop"
entry() { sed -n "s/^$1=//p" "$desktop"; }
exec_name=$(entry Exec | cut -d' ' -f1)
[ -x "$root/usr/games/$exec_name" ] || fail "desktop entry runs '$exec_name', which is not in usr/games"
icon=$(entry Icon)
for size in 32 48 64 128 256; do
    png=$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png
    [ -f "$png" ] || fail "no ${size}x$size icon named $icon in the hicolor theme"
    measured=$(/usr/bin/identify -format '%wx%h' "$png")
    [ "$measured" = "${size}x$size" ] || fail "the ${size}x$size icon measures $measured"
done
[ -f "$root/usr/share/metainfo/$id.metainfo.xml" ] || fail "no metainfo usr/share/metainfo/$id.metainfo.xml"
echo "executable, desktop entry, icons and metainfo are in place"

# The validation that lintian runs on the installed tree, whose one failure lintian is told
# to overlook (the homepage the maker does not have): any other fails here.
appstream=$(appstreamcli --version | sed -n 's/^AppStream version: //p')
overrides=()
if [ "$(printf '%s\n' 1.0 "$appstream" | sort -V | head -n1)" = 1.0 ]; then
    overrides+=(--override=url-homepage-missing=info)
fi
appstreamcli validate-tree --no-net "${overrides[@]}" "$root" >"$scratch/appstream.log" 2>&1 \
    || { show "$scratch/appstream.log"; fail "appstreamcli validate-tree finds more than the missing homepage"; }
echo "appstreamcli validate-tree: nothing but the missing homepage"

# The copyright file carries the licence's own words and holder, unfolded back from its
# indented form.
copyright=$root/usr/share/doc/pellimar/copyright
holder=$(sed -n 's/^Copyright (c) //p' "$licence")
grep -qxF "Copyright: $holder" "$copyright" || fail "the copyright file does not name '$holder'"
sed -n '/^Permission/,$p' "$licence" >"$scratch/terms.expected"
awk 'licence && /^ / { print } /^License: / { licence = 1 } /^$/ { licence = 0 }' \
    "$copyright" | sed -e 's/^ //' -e 's/^\.$//' | sed -n '/^Permission/,$p' >"$scratch/terms.shipped"
diff "$scratch/terms.expected" "$scratch/terms.shipped" >&2 \
    || fail "the copyright file's licence text differs from $licence"
echo "the copyright file holds the licence of $holder"

caption=$("$support/boardfact" caption)
QT_QPA_PLATFORM=xcb "$program" >"$scratch/program.log" 2>&1 &
program_pid=$!
window=''
for _ in $(seq 600); do
    window=$(xdotool search --name "^${caption//./\\.}\$" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$window" ] || { show "$scratch/program.log"; fail "the window '$caption' did not appear"; }
echo "window '$caption' appeared on $DISPLAY"

# Task bars on X11 find the desktop entry of a window through its class.
wm_class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= "\(.*\)", "\(.*\)"$/\2/p')
[ "$wm_class" = "$(entry StartupWMClass)" ] \
    || fail "window class '$wm_class' is not the desktop entry's StartupWMClass"

"$support/closewindow" "$window" || fail "could not ask the window to close"
for _ in $(seq 300); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null && fail "the program is still running after its window was closed"
status=0
wait "$program_pid" || status=$?
program_pid=''
[ "$status" -eq 0 ] || { show "$scratch/program.log"; fail "the program exited with status $status"; }
echo "closing the window ended the program with status 0"
