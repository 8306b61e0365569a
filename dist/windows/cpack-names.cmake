# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# Read by cpack for each generator in turn: the installer is named for what it is, the zip
# and the folder inside it keep the plain name.
set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-win64")
if(CPACK_GENERATOR STREQUAL "NSIS")
    string(APPEND CPACK_PACKAGE_FILE_NAME -setup)
endif()
