# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# shellcheck shell=bash
# Shared by scripts/run and scripts/test: install what is missing, then configure and build.
# Sourced, not run.

set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The configure preset (CMakePresets.json) and its folder, which the caller may move.
preset=default
build_dir=${PELLIMAR_BUILD_DIR:-$here/build}

say() { printf 'pellimar: %s\n' "$*"; }

# Installs the Debian packages named in the given list files (one package per line,
# "#" comments allowed) that are not installed yet; quiet and quick when all are.
ensure_packages() {
    local wanted=() missing=() pkg
    for list in "$@"; do
        while read -r pkg; do
            [ -n "$pkg" ] && wanted+=("$pkg")
        done < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$here/scripts/packages/$list")
    done
    for pkg in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$pkg")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        say "all ${#wanted[@]} needed packages are installed"
        return
    fi
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    # Another install (or the desktop's updater) may hold the lock for a while: wait for it.
    local apt=(apt-get -q -o DPkg::Lock::Timeout=600)
    say "installing ${missing[*]}"
    "${sudo[@]}" "${apt[@]}" update
    # Through env, because sudo drops the caller's environment.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y --no-install-recommends \
        "${missing[@]}"
    # Qt's first font lookup is slow without a fresh font cache.
    fc-cache >/dev/null 2>&1 || true
}

# Configures once; later calls only pass on new options.
configure() {
    local extra=()
    [ "${CI:-}" = true ] && extra+=(-DPELLIMAR_WERROR=ON)
    if [ ! -f "$build_dir/CMakeCache.txt" ]; then
        say "configuring in $build_dir (preset $preset)"
        cmake -S "$here" --preset "$preset" -B "$build_dir" "${extra[@]}" "$@"
    elif [ ${#extra[@]} -gt 0 ] || [ $# -gt 0 ]; then
        cmake "$build_dir" "${extra[@]}" "$@" >/dev/null
    fi
}

# CPack, under the umask that leaves files readable by all: CPack gives the files it writes
# itself (the .deb's members) the permissions the umask leaves, and a release must not
# depend on the packager's.
pack() {
    (umask 022 && cpack "$@")
}

# Configures once, then builds everything incrementally.
build() {
    configure "$@"
    say "building"
    cmake --build "$build_dir" --parallel
}
