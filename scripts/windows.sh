# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# shellcheck shell=bash
# Qt for Windows, cross-built once from Debian's own qt6-base source into the user's cache,
# and the program cross-built against it in build-windows/. Sourced after common.sh.
#
# It all happens on Debian 13, whose Qt 6.8 has the host tools (moc, rcc, uic) that a cross
# build of 6.8 needs, with MinGW-w64's GCC 14, NSIS and Wine 10: on the machine itself when
# it runs Debian 13's Qt, else in a Debian 13 root (scripts/windows-root). Run as a script
# (bash windows.sh STEP...), it does the steps here: qt, build [CMAKE-OPTION...], package,
# test [CTEST-OPTION...].

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    # shellcheck source-path=SCRIPTDIR source=common.sh
    source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
fi

windows_build_dir=${PELLIMAR_WINDOWS_BUILD_DIR:-$here/build-windows}
windows_toolchain=$here/cmake/mingw-w64-x86_64.cmake

# Qt for Windows is this release of Debian 13's qt6-base: a long-term line of Qt.
windows_qt=6.8.2
# The same release as the build machine's Qt, whose moc, uic and rcc the cross build uses.
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
# Inside the root, or on a machine with that same Qt, the steps run here.
windows_here=false
if [ -n "${PELLIMAR_IN_WINDOWS_ROOT:-}" ] ||
    { [ -z "${PELLIMAR_WINDOWS_ROOT:-}" ] && [[ $qt_version == "$windows_qt"[+~-]* ]]; }; then
    windows_here=true
fi

# Only what the board needs: Core, Gui, Widgets and Test. Debian's source leaves out the
# tablet library's headers (hence no tablet events); direct2d stays, as the Windows platform
# plugin is made with it. Of those, what the board never uses is
# left out too: the FreeType engine (Windows draws its own fonts), the image formats but
# PNG, the document writers, and the widgets and dialogs it has none of. That takes 3 MB
# off the libraries it carries and an eighth off the build. The board draws in the classic
# Windows style, which Qt Widgets holds, and ships no style plugin: 6.8's plugin of the
# Vista and Windows 11 styles is left out too (its Windows 11 style does not build without
# the graphics view, whose drop shadow it uses). Without DirectWrite 3, 6.8 lists the
# system's faces through GDI, as 6.4 did, rather than through DirectWrite, whose list has no
# bitmap face (no "MS Sans Serif") and, under Wine, only the faces the registry names; it
# still draws through DirectWrite where 6.4 did, above 100 %.
qt_configure_options=(
    -xplatform win32-g++ -release -shared
    -no-opengl -no-dbus -no-feature-tabletevent
    -qt-zlib -qt-pcre -qt-libpng -qt-harfbuzz -qt-doubleconversion
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-printsupport
    -no-feature-concurrent
    -no-feature-freetype -no-feature-jpeg -no-feature-gif -no-feature-ico -no-feature-movie
    -no-feature-pdf -no-feature-textodfwriter -no-feature-textmarkdownreader
    -no-feature-textmarkdownwriter -no-feature-vulkan -no-feature-sessionmanager
    -no-feature-systemtrayicon -no-feature-imageformat_ppm -no-feature-imageformat_xbm
    -no-feature-graphicsview -no-feature-mdiarea -no-feature-calendarwidget
    -no-feature-datetimeedit -no-feature-wizard -no-feature-filedialog -no-feature-fontdialog
    -no-feature-colordialog -no-feature-fontcombobox -no-feature-lcdnumber -no-feature-dial
    -no-feature-undoview -no-feature-columnview -no-feature-datawidgetmapper
    -no-feature-keysequenceedit -no-feature-splashscreen -no-feature-syntaxhighlighter
    -no-feature-toolbox -no-feature-treewidget -no-feature-tablewidget
    -no-feature-style-windowsvista -no-feature-style-windows11 -no-feature-directwrite3
    -nomake examples -nomake tests
)

# Upstream's own fixes that Debian carries: in Debian 12 its security fixes (cve-…), in
# Debian 13 every fix taken from later Qt releases (upstream_…), the security ones among
# them, which build on the others. Debian's own changes are for its packaging or for Linux.
qt_upstream_patches='s/^\(\(cve-\|upstream_\)[^[:space:]]*\).*/\1/p'

stage_start=0
stage() {
    stage_start=$SECONDS
    say "qt for windows: $*"
}
stage_done() { say "qt for windows:   done in $((SECONDS - stage_start)) s"; }

# Sets qt_windows_prefix, building Qt into it first when no build for this Qt version,
# these options and this toolchain is in the cache yet.
windows_qt_here() {
    [ -n "$qt_version" ] || { say "qt6-base-dev is not installed"; return 1; }
    local key
    key=$( { echo "$qt_version"; echo "$qt_upstream_patches"; printf '%s\n' "${qt_configure_options[@]}"
        cat "$windows_toolchain"; } |
        sha256sum | cut -c1-12)
    local cache=${XDG_CACHE_HOME:-$HOME/.cache}/pellimar
    local root=$cache/qt-${qt_version%%+*}-win64-$key
    qt_windows_prefix=$root/prefix
    if [ -f "$qt_windows_prefix/.complete" ]; then
        say "qt for windows: $qt_version is built ($qt_windows_prefix)"
        return
    fi
    say "qt for windows: building $qt_version once into $root"
    rm -rf "$root"
    mkdir -p "$root/apt/sources.list.d" "$root/apt/lists/partial" "$root/apt/cache/archives/partial"

    stage "fetching Debian's qt6-base $qt_version source"
    # A source list and package lists of our own, so the machine's apt setup is left alone.
    local release
    release=$(. /etc/os-release && echo "$VERSION_CODENAME")
    cat >"$root/apt/sources.list.d/qt-source.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $release $release-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $release-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    local apt=(-o "Dir::Etc::SourceParts=$root/apt/sources.list.d" -o Dir::Etc::SourceList=/dev/null
        -o "Dir::State::Lists=$root/apt/lists" -o "Dir::Cache=$root/apt/cache"
        -o APT::Sandbox::User="$(id -un 2>/dev/null || echo _apt)")
    apt-get "${apt[@]}" -q update >/dev/null
    (cd "$root" && apt-get "${apt[@]}" -q source --download-only "qt6-base=$qt_version" >/dev/null)
    stage_done

    stage "unpacking, with the fixes Debian takes from upstream"
    # apt has checked the files against the signed index; the .dsc signer's key is not here.
    (cd "$root" && dpkg-source --skip-patches -x qt6-base_*.dsc src >/dev/null 2>&1)
    local patch
    for patch in $(sed -n "$qt_upstream_patches" "$root/src/debian/patches/series"); do
        say "qt for windows:   $patch"
        patch -d "$root/src" -p1 -s <"$root/src/debian/patches/$patch"
    done
    stage_done

    # Qt's libraries are dated by Debian's source release instead of the time of their link,
    # and name no path of this cache (some of Qt's warnings name their source file), so
    # that Qt built in another folder or on another machine from the same source comes out
    # the same. CMake takes the flags from the environment when it first configures.
    local SOURCE_DATE_EPOCH CFLAGS CXXFLAGS
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$root/src/debian/changelog" -STimestamp)
    CFLAGS="-ffile-prefix-map=$root=."
    CXXFLAGS=$CFLAGS
    export SOURCE_DATE_EPOCH CFLAGS CXXFLAGS

    stage "configuring"
    mkdir -p "$root/build"
    (cd "$root/build" && "$root/src/configure" -prefix "$qt_windows_prefix" \
        -qt-host-path /usr "${qt_configure_options[@]}" -- -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake) >"$root/configure.log" 2>&1 ||
        { tail -40 "$root/configure.log"; return 1; }
    stage_done

    stage "building (the long step: minutes)"
    cmake --build "$root/build" --parallel >"$root/build.log" 2>&1 ||
        { tail -40 "$root/build.log"; return 1; }
    stage_done

    stage "installing"
    cmake --install "$root/build" --strip >"$root/install.log" 2>&1 ||
        { tail -40 "$root/install.log"; return 1; }
    rm -rf "$root/build" "$root/src" "$root"/qt6-base_* "$root/apt"
    touch "$qt_windows_prefix/.complete"
    stage_done
}

# Configures once, then builds incrementally.
build_windows_here() {
    windows_qt_here
    # A build against another Qt for Windows (another version or other options) starts anew.
    if [ -f "$windows_build_dir/CMakeCache.txt" ] &&
        [ "$(cat "$windows_build_dir/.qt-prefix" 2>/dev/null)" != "$qt_windows_prefix" ]; then
        say "Qt for Windows changed: configuring $windows_build_dir anew"
        rm -rf "$windows_build_dir/CMakeCache.txt" "$windows_build_dir/CMakeFiles"
    fi
    mkdir -p "$windows_build_dir"
    echo "$qt_windows_prefix" >"$windows_build_dir/.qt-prefix"
    if [ ! -f "$windows_build_dir/CMakeCache.txt" ]; then
        say "configuring in $windows_build_dir (preset windows)"
        PELLIMAR_QT_WINDOWS_PREFIX=$qt_windows_prefix \
            cmake -S "$here" --preset windows -B "$windows_build_dir" "$@"
    elif [ $# -gt 0 ]; then
        cmake "$windows_build_dir" "$@" >/dev/null
    fi
    say "building in $windows_build_dir"
    cmake --build "$windows_build_dir" --parallel
}

# Makes the installer and the zip in build-windows/package.
package_windows_here() {
    say "packaging"
    pack --config "$windows_build_dir/CPackConfig.cmake" -B "$windows_build_dir/package" >/dev/null
}

# The cross-built tests (by default the labels the windows check runs) under Wine, on a
# private X server.
test_windows_here() {
    [ $# -gt 0 ] || set -- -L '^(rules|offscreen|wine|release)$' --parallel "$(nproc)"
    # The notes boxes' long session with a quarter of its edits: every key is an order of
    # magnitude dearer under Wine, and the bound shows in far fewer.
    PELLIMAR_NOTES_EDITS=${PELLIMAR_NOTES_EDITS:-100000} \
        "$here/tests/support/xsession" -- ctest --test-dir "$windows_build_dir" --output-on-failure "$@"
}

# Runs this file's steps in the Debian 13 root, with the build folder where it is.
in_windows_root() {
    say "in the Debian 13 root (scripts/windows-root): $*"
    "$here/scripts/windows-root" --bind "$windows_build_dir" -- \
        env PELLIMAR_WINDOWS_BUILD_DIR="$windows_build_dir" bash "$here/scripts/windows.sh" "$@"
}

# What the steps need on this machine: all the Windows build's packages, or what makes the
# root.
ensure_windows_packages() {
    if $windows_here; then
        ensure_packages windows
    else
        ensure_packages distros
    fi
}

ensure_windows_qt() { if $windows_here; then windows_qt_here; else in_windows_root qt; fi; }
build_windows() { if $windows_here; then build_windows_here "$@"; else in_windows_root build "$@"; fi; }
package_windows() { if $windows_here; then package_windows_here; else in_windows_root package; fi; }
test_windows() { if $windows_here; then test_windows_here "$@"; else in_windows_root test "$@"; fi; }

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    [ $# -gt 0 ] || { echo "usage: bash scripts/windows.sh qt|build|package|test [ARGUMENT...]" >&2; exit 2; }
    step=$1
    shift
    case $step in
    qt) windows_qt_here ;;
    build) build_windows_here "$@" ;;
    package) package_windows_here ;;
    test) test_windows_here "$@" ;;
    *) echo "unknown step '$step'" >&2; exit 2 ;;
    esac
fi
