# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# Two builds of one commit give the same files, byte for byte, wherever and whenever they
# run. Included once by the top-level CMakeLists.txt, before any target.

# The one date that builds and packages carry: SOURCE_DATE_EPOCH when the packager sets it
# (dpkg-buildpackage does), else the last commit's date, else, in a source release, the
# date that its files carry, which is that commit's.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(PELLIMAR_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    set(PELLIMAR_SOURCE_DATE_EPOCH "")
    find_package(Git QUIET)
    if(GIT_FOUND)
        # Only this tree's own history: a source release may be unpacked inside another
        # repository, a packager's for one.
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(top AND top STREQUAL PROJECT_SOURCE_DIR)
            execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE PELLIMAR_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET)
        endif()
    endif()
    if(NOT PELLIMAR_SOURCE_DATE_EPOCH)
        file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt PELLIMAR_SOURCE_DATE_EPOCH %s UTC)
    endif()
endif()
if(NOT PELLIMAR_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is '${PELLIMAR_SOURCE_DATE_EPOCH}', not seconds since 1970")
endif()

# rcc stamps each embedded file with that date instead of the file's own time; the MinGW
# linker stamps the executable's header with it instead of the time of the link.
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
    "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${PELLIMAR_SOURCE_DATE_EPOCH}")
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK
    "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${PELLIMAR_SOURCE_DATE_EPOCH}")
# So does MinGW's strip, which installing with --strip and CPack run. This rule is the
# first that installing runs.
install(CODE "set(ENV{SOURCE_DATE_EPOCH} ${PELLIMAR_SOURCE_DATE_EPOCH})")

# No build path in the debug information, in __FILE__, and so in the build id of the
# stripped executable: the tree is "." and a build tree outside it is "build".
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    # dpkg-buildflags passes the same map for the tree already.
    string(FIND " ${CMAKE_CXX_FLAGS} " " -ffile-prefix-map=${PROJECT_SOURCE_DIR}=" given)
    if(given EQUAL -1)
        add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
    endif()
    file(RELATIVE_PATH inside ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
    if(inside MATCHES "^\\.\\./" OR IS_ABSOLUTE "${inside}")
        # The last map that matches is the one GCC applies.
        add_compile_options(-ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
    endif()
endif()

# Every package's staged files get that date and permissions that do not follow the umask
# of whoever checked out and built the tree (cmake/package-files.cmake, run by CPack last).
set(CPACK_PELLIMAR_SOURCE_DATE_EPOCH ${PELLIMAR_SOURCE_DATE_EPOCH})
