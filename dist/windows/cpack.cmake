# The Windows packages: a 64-bit installer (NSIS) and a portable zip. Included by the
# top-level CMakeLists.txt before CPack.
set(CPACK_GENERATOR NSIS ZIP)
# The folder in Program Files and in the Start menu, and the name in Add/Remove Programs.
set(CPACK_PACKAGE_INSTALL_DIRECTORY Pellimar)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Pellimar)
set(CPACK_NSIS_PACKAGE_NAME Pellimar)
set(CPACK_NSIS_DISPLAY_NAME Pellimar)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# Debian's makensis builds 32-bit installers unless told otherwise, and those need 32-bit
# Windows support to run. The installer keeps no file's date, as CPack writes one of its
# files at packaging time; the installed files are dated when they are installed.
set(CPACK_NSIS_DEFINES "Target amd64-unicode\nSetDateSave off")
set(CPACK_PACKAGE_EXECUTABLES pellimar Pellimar)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME pellimar.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/assets/pellimar.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/assets/pellimar.ico)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The file names, one for each generator.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-names.cmake)
