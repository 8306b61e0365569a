#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# Usage: run.sh SCRIPTS_RUN
# What a newcomer sees from scripts/run before anything is installed or built: help, a
# wrong argument, and no desktop session. None of them may touch the build folder.
set -euo pipefail
run=$1

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# name | arguments | exit status | pattern the output must match
cases=(
    "help|--help|0|^usage: scripts/run"
    "short help|-h|0|^usage: scripts/run"
    "unknown argument|--bogus|2|unknown argument '--bogus'"
    "no desktop session||1|needs a desktop session.*xvfb-run"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name arguments expected pattern <<<"$case"
    build=$scratch/build-${name// /-}
    status=0
    # shellcheck disable=SC2086 # the arguments are one word or none
    env -u DISPLAY -u WAYLAND_DISPLAY PELLIMAR_BUILD_DIR="$build" "$run" $arguments \
        >"$scratch/out" 2>&1 || status=$?
    [ "$status" -eq "$expected" ] || fail "$name: exit status $status, not $expected"
    grep -qE "$pattern" "$scratch/out" || fail "$name: no line matching '$pattern' in: $(cat "$scratch/out")"
    [ ! -e "$build" ] || fail "$name: the build folder was created"
    echo "$name: exit $status, $(wc -l <"$scratch/out") line(s)"
done
# One line is what a newcomer reads; a page of build output before it would hide it.
env -u DISPLAY -u WAYLAND_DISPLAY PELLIMAR_BUILD_DIR="$scratch/build" "$run" >"$scratch/out" 2>&1 || true
[ "$(wc -l <"$scratch/out")" -eq 1 ] || fail "without a desktop the output is not one line: $(cat "$scratch/out")"
[ "$failures" -eq 0 ]
