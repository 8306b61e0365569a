#!/usr/bin/env bash
# Usage: deb.sh APP_ID CPACK_CONFIG
# Builds the .deb, unpacks it as dpkg would, checks that every file is where a desktop looks
# for it and that the package pulls in what the program needs, then starts the unpacked
# program on a private X server and closes its window as a user would.
set -euo pipefail
support=$(cd "$(dirname "$0")/../support" && pwd)
# The program runs on a private display, with a session bus and folders of its own.
[ -n "${PELLIMAR_IN_XSESSION:-}" ] || exec "$support/xsession" -- bash "$0" "$@"
id=$1 config=$2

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

[ "$(dpkg-deb -f "$deb" Package)" = pellimar ] || fail "package is not named pellimar"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "package is not in section games"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# Qt's libraries are linked; the xcb platform plugin is loaded at run time and no linker sees it.
for needed in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
    grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed"
done

outside=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '^\./usr/' | grep -vx '\./' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/pellimar
[ -x "$program" ] || fail "no executable usr/bin/pellimar"
# A path left over from the build tree would load libraries from wherever it pointed.
! readelf -d "$program" | grep -qE 'R(UN)?PATH' || fail "installed program has a library path"

desktop=$root/usr/share/applications/$id.desktop
[ -f "$desktop" ] || fail "no desktop entry usr/share/applications/$id.desktop"
entry() { sed -n "s/^$1=//p" "$desktop"; }
exec_name=$(entry Exec | cut -d' ' -f1)
[ -x "$root/usr/bin/$exec_name" ] || fail "desktop entry runs '$exec_name', which is not in usr/bin"
icon=$(entry Icon)
for size in 32 48 64 128 256; do
    png=$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png
    [ -f "$png" ] || fail "no ${size}x$size icon named $icon in the hicolor theme"
    measured=$(/usr/bin/identify -format '%wx%h' "$png")
    [ "$measured" = "${size}x$size" ] || fail "the ${size}x$size icon measures $measured"
done
[ -f "$root/usr/share/metainfo/$id.metainfo.xml" ] || fail "no metainfo usr/share/metainfo/$id.metainfo.xml"
echo "executable, desktop entry, icons and metainfo are in place"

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
