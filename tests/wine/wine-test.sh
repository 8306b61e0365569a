#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# Runs one cross-built Qt Test program under Wine; CTest calls it as the emulator:
#   wine-test.sh PREFIX PLUGIN-FOLDER DLL-FOLDER[:DLL-FOLDER...] PROGRAM.exe [ARGUMENT...]
#   wine-test.sh PREFIX --make-prefix
# PREFIX is the Wine prefix used when WINEPREFIX is not set; it is made on first use, or
# alone with --make-prefix (the wine.prefix test, which the others wait for). Tests that show
# windows need an X display (tests/support/xsession gives one).
#
# Nothing here may hang: the prefix is made and Wine's server has ended before any test
# uses it, and a program that writes no line within PELLIMAR_WINE_STARTUP seconds (90), or
# has not ended within PELLIMAR_WINE_TIMEOUT (the test's own CTest timeout less a margin,
# set by tests/wine/timeouts.cmake), is reported with every process that runs in the prefix
# and then ended, with Wine's server.
set -euo pipefail

default_prefix=$1
export WINEPREFIX=${WINEPREFIX:-$default_prefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No offer to download .NET or a browser engine into a fresh prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
startup_limit=${PELLIMAR_WINE_STARTUP:-90}
limit=${PELLIMAR_WINE_TIMEOUT:-1400}

# Every process whose environment names this prefix, and Wine's server for it.
prefix_processes() {
    local pid found=()
    for pid in /proc/[0-9]*; do
        pid=${pid#/proc/}
        if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null |
            grep -qxF "WINEPREFIX=$WINEPREFIX"; then
            found+=("$pid")
        fi
    done
    [ ${#found[@]} -gt 0 ] || { echo "(none)"; return; }
    ps -o pid,ppid,etime,stat,wchan:22,args -p "$(IFS=,; echo "${found[*]}")" || true
}

# Says what hung and what ran then, and ends it all.
hung() {
    echo "wine-test.sh: HANG: $* (prefix $WINEPREFIX); what ran in the prefix:"
    prefix_processes
    wineserver -k 2>/dev/null || true
}

# Runs a Wine command with the limits, its output in the named file.
run_limited() { # LIMIT OUTPUT-FILE COMMAND...
    local run_limit=$1 out=$2
    shift 2
    "$@" </dev/null >"$out" 2>&1 &
    local pid=$! start=$SECONDS
    while kill -0 "$pid" 2>/dev/null; do
        if [ $((SECONDS - start)) -ge "$run_limit" ]; then
            hung "'$*' had not ended after ${run_limit} s"
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
            return 124
        fi
        sleep 0.2
    done
    wait "$pid"
}

# Makes the prefix once, then waits until Wine's server, and every service that started with
# it, has ended: a program started while wineboot's services still settle can wait on them
# for good. Tests start in parallel; only one of them may make the prefix, and Wine's
# server, which the first program starts, must not inherit the lock.
make_prefix() {
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        [ ! -f "$WINEPREFIX/.pellimar-ready" ] || exit 0
        rm -rf "$WINEPREFIX"
        log=$WINEPREFIX.log
        start=$SECONDS
        : >"$log"
        step() { run_limited 180 "$log.step" "$@" 9>&- || { cat "$log.step"; return 1; }
            cat "$log.step" >>"$log"; }
        step wineboot --init
        # Wine finds the faces it ships only here; the board falls back to Tahoma, as on a
        # Windows without its design faces.
        cp /usr/share/wine/fonts/{tahoma,tahomabd,marlett}.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
        # Windows that tests show go to a virtual desktop on the caller's X display.
        step wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Tests /f
        step wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Tests /d 1024x768 /f
        step wineserver -w
        touch "$WINEPREFIX/.pellimar-ready"
        echo "wine-test.sh: the prefix $WINEPREFIX is made and settled in $((SECONDS - start)) s"
    ) 9>"$WINEPREFIX.lock"
}

if [ "${2:-}" = --make-prefix ]; then
    make_prefix
    exit
fi

plugins=$2 dlls=$3
shift 3
export WINEPATH=${dlls//:/;}
# Wine keeps QT_* variables from Windows programs and passes WINEQT_* on as QT_*.
export QT_PLUGIN_PATH=$plugins
for name in $(compgen -e | grep '^QT_' || true); do
    export "WINE$name=${!name}"
done
make_prefix

# Qt Test's output is lost when stdout is a pipe under Wine, so it goes through a file. Wine's
# own messages go to another: a program that starts Wine's server and desktop leaves them
# holding its output open, and CTest would wait for them on a pipe.
output=$(mktemp --suffix=.txt)
messages=$(mktemp)
trap 'rm -f "$output" "$messages"' EXIT
: >"$output"
status=0
wine "$@" -o "$output,txt" </dev/null >"$messages" 2>&1 &
pid=$!
start=$SECONDS
while kill -0 "$pid" 2>/dev/null; do
    elapsed=$((SECONDS - start))
    if [ ! -s "$output" ] && [ "$elapsed" -ge "$startup_limit" ]; then
        hung "$(basename "$1") wrote nothing in ${startup_limit} s: Wine's start-up hangs"
        status=124
        break
    elif [ "$elapsed" -ge "$limit" ]; then
        hung "$(basename "$1") had not ended after ${limit} s"
        status=124
        break
    fi
    sleep 0.2
done
if [ $status -eq 124 ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
else
    wait "$pid" || status=$?
fi
cat "$messages" "$output"
exit $status
