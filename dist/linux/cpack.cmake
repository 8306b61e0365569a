# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# The .deb. Included by the top-level CMakeLists.txt before CPack.
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER Brindlex)
# A game's companion, filed with the games; so the program goes where games go.
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "score board for a two-player card game")
# dpkg-shlibdeps finds the Qt libraries the executable links; Qt loads its X11 platform
# plugin at run time, which no linker sees, so that package is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# With DejaVu Sans the board keeps its designed size; other fonts scale it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
# Qt's Wayland platform, for a native window on a Wayland desktop; without it the board
# runs through Xwayland.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS qt6-wayland)
# Fits the lintian overrides to the lintian of the release the package is built on.
list(APPEND CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides.cmake)
