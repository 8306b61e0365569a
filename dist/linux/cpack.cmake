# The .deb. Included by the top-level CMakeLists.txt before CPack.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER Brindlex)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# dpkg-shlibdeps finds the Qt libraries the executable links; Qt loads its X11 platform
# plugin at run time, which no linker sees, so that package is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# With DejaVu Sans the board keeps its designed size; other fonts scale it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
