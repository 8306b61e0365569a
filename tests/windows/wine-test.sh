#!/usr/bin/env bash
# Runs one cross-built Qt Test program under Wine; CTest calls it as the emulator:
#   wine-test.sh PREFIX PLUGIN-FOLDER DLL-FOLDER[:DLL-FOLDER...] PROGRAM.exe [ARGUMENT...]
# PREFIX is the Wine prefix used when WINEPREFIX is not set; it is made on first use.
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

# Tests start in parallel; only one of them may make the prefix.
mkdir -p "$(dirname "$WINEPREFIX")"
(
    flock 9
    [ -f "$WINEPREFIX/system.reg" ] || wineboot --init
) 9>"$WINEPREFIX.lock"

# Qt Test's output is lost when stdout is a pipe under Wine, so it goes through a file.
output=$(mktemp --suffix=.txt)
trap 'rm -f "$output"' EXIT
status=0
wine "$@" -o "$output,txt" </dev/null || status=$?
cat "$output"
exit $status
