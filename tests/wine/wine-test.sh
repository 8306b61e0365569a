#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# Runs one cross-built Qt Test program under Wine; CTest calls it as the emulator:
#   wine-test.sh PREFIX PLUGIN-FOLDER DLL-FOLDER[:DLL-FOLDER...] PROGRAM.exe [ARGUMENT...]
# PREFIX is the Wine prefix used when WINEPREFIX is not set; it is made on first use. Tests
# that show windows need an X display (tests/support/xsession gives one).
set -euo pipefail

default_prefix=$1 plugins=$2 dlls=$3
shift 3
export WINEPREFIX=${WINEPREFIX:-$default_prefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No offer to download .NET or a browser engine into a fresh prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEPATH=${dlls//:/;}
# Wine keeps QT_* variables from Windows programs and passes WINEQT_* on as QT_*.
export QT_PLUGIN_PATH=$plugins
for name in $(compgen -e | grep '^QT_' || true); do
    export "WINE$name=${!name}"
done

# Tests start in parallel; only one of them may make the prefix. Wine's server, which the
# first program starts, must not inherit the lock.
mkdir -p "$(dirname "$WINEPREFIX")"
(
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot --init >/dev/null 2>&1 9>&-
        # Wine finds the faces it ships only here; the board falls back to Tahoma, as on a
        # Windows without its design faces.
        cp /usr/share/wine/fonts/{tahoma,tahomabd,marlett}.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
        # Windows that tests show go to a virtual desktop on the caller's X display.
        wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Tests /f >/dev/null 2>&1 9>&-
        wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Tests /d 1024x768 /f \
            >/dev/null 2>&1 9>&-
    fi
) 9>"$WINEPREFIX.lock"

# Qt Test's output is lost when stdout is a pipe under Wine, so it goes through a file. Wine's
# own messages go to another: a program that starts Wine's server and desktop leaves them
# holding its output open, and CTest would wait for them on a pipe.
output=$(mktemp --suffix=.txt)
messages=$(mktemp)
trap 'rm -f "$output" "$messages"' EXIT
status=0
wine "$@" -o "$output,txt" </dev/null >"$messages" 2>&1 || status=$?
cat "$messages" "$output"
exit $status
