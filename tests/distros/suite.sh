#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# Usage (as root): suite.sh CACHE RELEASE TARBALL
# Runs the whole suite, as a newcomer would with "scripts/test --quick", from the source
# tarball in a fresh minimal Debian RELEASE (bookworm, trixie, sid). The minimal root is made
# once with debootstrap and kept in CACHE; every run works on a copy of it, and downloaded
# packages are kept in CACHE for the next run.
set -euo pipefail
cache=$1 release=$2 tarball=$3
mirror=http://deb.debian.org/debian

say() { printf 'distros/%s: %s\n' "$release" "$*"; }

# A private mount table: whatever happens to this script, nothing stays mounted on the host.
if [ -z "${PELLIMAR_DISTROS_UNSHARED:-}" ]; then
    PELLIMAR_DISTROS_UNSHARED=1 exec unshare --mount --propagation private -- bash "$0" "$@"
fi

base=$cache/$release
archives=$cache/archives/$release
mkdir -p "$cache" "$archives"

unmount_below() {
    local target
    findmnt -rn -o TARGET | { grep -F "$1/" || true; } | sort -r | while read -r target; do
        umount "$target" 2>/dev/null || umount -l "$target"
    done
}
# --one-file-system: should an unmount have failed, rm stops at it instead of going through.
remove() {
    unmount_below "$1"
    rm -rf --one-file-system "$1"
}

# One run at a time per release: the root is built once, and apt locks the shared archives.
exec 9>"$cache/$release.lock"
if ! flock -n 9; then
    say "waiting for another run on Debian $release to finish"
    flock 9
fi
if [ ! -x "$base/usr/bin/apt-get" ]; then
    say "making the minimal root in $base (once)"
    remove "$base.new"
    debootstrap --variant=minbase --cache-dir="$archives" "$release" "$base.new" "$mirror"
    rm -f "$base.new"/var/cache/apt/archives/*.deb
    remove "$base"
    mv "$base.new" "$base"
fi

# A run that was killed leaves its copy behind; under the lock, no other run is using it.
for stale in "$cache/run-$release".*; do
    if [ -d "$stale" ]; then remove "$stale"; fi
done
root=$(mktemp -d "$cache/run-$release.XXXXXX")
mounted=()
cleanup() {
    local status=$? pid
    # The suite's own servers (X, D-Bus, the accessibility bus) may outlive it inside.
    for pid in /proc/[0-9]*; do
        [ "$(readlink "$pid/root" 2>/dev/null)" = "$root/fs" ] && kill -9 "${pid#/proc/}" 2>/dev/null
    done
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
    done
    remove "$root"
    exit "$status"
}
trap cleanup EXIT
mount_in() { # TYPE-OR-SOURCE TARGET [mount options...]
    local source=$1 target=$root/fs$2
    shift 2
    mkdir -p "$target"
    mount "$@" "$source" "$target"
    mounted+=("$target")
}

say "copying the minimal root"
cp -a "$base" "$root/fs"
cp /etc/resolv.conf "$root/fs/etc/resolv.conf"
# The copy is thrown away after the run: dpkg need not wait for every file it unpacks to
# reach the disk.
echo force-unsafe-io >"$root/fs/etc/dpkg/dpkg.cfg.d/unsafe-io"
if [ "$release" = sid ]; then
    # A mirror's copy of unstable may be older than its Release file's "Valid-Until". That
    # is accepted here, in the copy that is thrown away, and nowhere else.
    echo 'Acquire::Check-Valid-Until "false";' >"$root/fs/etc/apt/apt.conf.d/99valid-until"
fi
mount_in proc /proc -t proc
mount_in sysfs /sys -t sysfs -o ro
mount_in /dev /dev --bind
mount_in /dev/pts /dev/pts --bind
mount_in tmpfs /dev/shm -t tmpfs -o mode=1777
mount_in tmpfs /tmp -t tmpfs -o mode=1777
mount_in tmpfs /run -t tmpfs -o mode=755
mount_in "$archives" /var/cache/apt/archives --bind

tar -xzf "$tarball" -C "$root/fs/root"
source_dir=/root/$(basename "$tarball" .tar.gz)
say "running scripts/test --quick in $source_dir"
# The tidy check reads the same sources with the same tools wherever it runs: the host's
# suite has run it, and a root would only spend minutes repeating it.
chroot "$root/fs" /usr/bin/env -i \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 TERM=dumb CI="${CI:-}" PELLIMAR_DISTRO_ROOT="$release" \
    bash -c "cd $source_dir && scripts/test --quick" 9>&-
say "the suite passed"
