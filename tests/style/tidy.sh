#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# Fails when clang-tidy (the checks in .clang-tidy) or clazy (Qt's own pitfalls) finds
# anything in our own C++ as the build compiles it, from its compile_commands.json: the
# program, the tests and the benchmarks, not what the build generates. A source that passed
# is checked again only once its object file or the checks change. Usage: tidy.sh BUILD
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
ours="^$(printf '%s' "$root" | sed 's/[][\.*^$+?(){}|]/\\&/g')/(app|bench|platform|tests|tracking|ui)/"

# One source: both tools, and a stamp when neither found anything.
if [ "${1:-}" = --one ]; then
    build=$2 source=$3 stamp=$4
    log=$stamp.log
    # Every Q_PROPERTY of ours is set once, from a window definition, and nothing watches
    # it, so a NOTIFY signal would have no one to tell. Global constants cost a library's
    # users load time; ours are in tests and one program.
    if clang-tidy --quiet -p "$build" --header-filter="$ours" "$source" >"$log" 2>&1 \
        && clazy-standalone -p "$build" --checks=level0,level1,no-qproperty-without-notify,no-non-pod-global-static \
            --header-filter="$ours" "$source" >>"$log" 2>&1 \
        && ! grep -qE '(warning|error): ' "$log"; then
        touch "$stamp"
    else
        grep -E '(warning|error): ' "$log" || cat "$log"
        rm -f "$stamp"
    fi
    exit 0
fi

build=$(cd "${1:?usage: tidy.sh BUILD-DIRECTORY}" && pwd)
if [ -n "${PELLIMAR_DISTRO_ROOT:-}" ]; then
    echo "in the distros check's Debian $PELLIMAR_DISTRO_ROOT root: the host's suite checks these sources"
    exit 77
fi
for tool in clang-tidy clazy-standalone; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is not installed, so the sources cannot be checked (Debian: apt install clang-tidy clazy)"
        exit 77
    fi
done
# What each check finds changes from one release of the tools to the next; these were
# settled with Debian 12's, and another release's findings are not this test's to judge.
settled=14
version=$(clang-tidy --version | sed -n 's/.*LLVM version \([0-9]*\).*/\1/p')
if [ "$version" != "$settled" ]; then
    echo "clang-tidy $version is not the $settled these checks were settled with, so they are not run"
    exit 77
fi
[ -f "$build/compile_commands.json" ] || {
    echo "FAIL: $build has no compile_commands.json" >&2
    exit 1
}

# Each of our sources with its object file.
mapfile -t entries < <(python3 - "$build/compile_commands.json" "$root" "$build" <<'PY'
import json, os, shlex, sys
commands, root, build = sys.argv[1], sys.argv[2] + "/", sys.argv[3] + "/"
seen = {}
for entry in json.load(open(commands)):
    name = entry["file"]
    if name.startswith(root) and not name.startswith(build):
        words = shlex.split(entry["command"])
        seen[name] = os.path.join(entry["directory"], words[words.index("-o") + 1])
for name in sorted(seen):
    print(name + "\t" + seen[name])
PY
)
# A broken search would otherwise pass by checking nothing. Not grep -q: it may leave before
# the list is written, and under pipefail the writer's broken pipe fails the check.
for known in tracking/counter.cpp platform/controls/tmemo.cpp ui/board/tform1.cpp app/main.cpp; do
    printf '%s\n' "${entries[@]}" | grep "^$root/$known	" >/dev/null || {
        echo "FAIL: $known is not among the compiled sources" >&2
        exit 1
    }
done

stamps=$build/tidy
mkdir -p "$stamps"
due=()
for entry in "${entries[@]}"; do
    source=${entry%%	*} object=${entry#*	}
    stamp=$stamps/$(printf '%s' "${source#"$root"/}" | tr / _)
    if [ ! -e "$stamp" ] || [ "$object" -nt "$stamp" ] || [ "$root/.clang-tidy" -nt "$stamp" ] \
        || [ "$0" -nt "$stamp" ]; then
        due+=("$source" "$stamp")
    fi
done
jobs=$(nproc)
echo "clang-tidy $version and clazy: $((${#due[@]} / 2)) of ${#entries[@]} sources to check, $jobs at a time"
if [ ${#due[@]} -gt 0 ]; then
    printf '%s\0' "${due[@]}" | xargs -0 -n 2 -P "$jobs" "$here/tidy.sh" --one "$build"
fi
failed=0
for ((i = 1; i < ${#due[@]}; i += 2)); do
    [ -e "${due[i]}" ] || failed=$((failed + 1))
done
if [ "$failed" -gt 0 ]; then
    echo "FAIL: $failed sources have findings (above; each source's log is in $stamps)" >&2
    exit 1
fi
echo "nothing found"
