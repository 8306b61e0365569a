# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# Run by CPack on the staged package: keeps only the lintian overrides for tags that this
# machine's lintian knows. An older lintian calls an override of a tag it lacks an error,
# while a newer one raises that tag, so the package fits the lintian of the release it is
# built on. Without lintian here, every override stays.
set(overrides "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides/pellimar")
find_program(explain_tags lintian-explain-tags)
# The source package runs it too, and has no such file.
if(NOT CPACK_GENERATOR STREQUAL "DEB" OR NOT explain_tags)
    return()
endif()
file(STRINGS "${overrides}" lines)
set(kept "")
set(reasons "")
foreach(line IN LISTS lines)
    if(line MATCHES "^#")
        string(APPEND reasons "${line}\n")
    elseif(line MATCHES "^pellimar: ([a-z0-9-]+)")
        execute_process(COMMAND ${explain_tags} ${CMAKE_MATCH_1}
            RESULT_VARIABLE unknown OUTPUT_QUIET ERROR_QUIET)
        if(NOT unknown)
            string(APPEND kept "${reasons}${line}\n")
        endif()
        set(reasons "")
    endif()
endforeach()
file(WRITE "${overrides}" "${kept}")
