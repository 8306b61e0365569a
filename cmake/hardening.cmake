# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# The hardening that distributions build every package with, for the optimised builds of
# this project's own targets. Included once by the top-level CMakeLists.txt, before any
# target. A packager's own flags (CXXFLAGS and LDFLAGS, as dpkg-buildflags prints them)
# come first: a protection they already choose, or turn off, is left to them. The
# sanitizer build goes without, as the sanitizers bring their own checks.
option(PELLIMAR_HARDENING "Build with the distributions' hardening flags" ON)
set(PELLIMAR_HARDENED OFF)
if(NOT PELLIMAR_HARDENING OR PELLIMAR_SANITIZE OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
endif()
# Whether the program has all of it, which the tests then hold it to.
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    set(PELLIMAR_HARDENED ON)
endif()

set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
set(given_compile " ${CMAKE_CXX_FLAGS} ")
set(given_link " ${CMAKE_EXE_LINKER_FLAGS} ")

# Adds FLAGS (compile options) unless the packager's compile flags match PATTERN.
function(pellimar_harden_compile pattern)
    if(NOT given_compile MATCHES "${pattern}")
        add_compile_options(${ARGN})
    endif()
endfunction()
function(pellimar_harden_link pattern)
    if(NOT given_link MATCHES "${pattern}")
        add_link_options(${ARGN})
    endif()
endfunction()

# -fno-stack-protector and the like also count as the packager's choice.
pellimar_harden_compile("-f(no-)?stack-protector" -fstack-protector-strong)
pellimar_harden_compile("-Wformat-security|-Werror=format-security" -Wformat -Werror=format-security)

if(MINGW)
    # Address-space layout randomisation (a relocatable image anywhere in the 64-bit space)
    # and no execution from data pages, as flags in the PE header. The stack protector's
    # runtime comes with GCC (libssp), linked in statically so that no DLL is added.
    if(NOT given_compile MATCHES "-f(no-)?stack-protector")
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libssp.a
            OUTPUT_VARIABLE libssp OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${libssp}")
            message(FATAL_ERROR "The compiler has no libssp.a for its stack protector")
        endif()
        link_libraries(${libssp})
    endif()
    pellimar_harden_link("dynamicbase" -Wl,--dynamicbase)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        pellimar_harden_link("high-entropy-va" -Wl,--high-entropy-va)
    endif()
    pellimar_harden_link("nxcompat" -Wl,--nxcompat)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    # glibc's checked string and memory functions need the optimiser to see buffer sizes.
    pellimar_harden_compile("_FORTIFY_SOURCE" $<${optimised}:-D_FORTIFY_SOURCE=2>)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
        pellimar_harden_compile("-fcf-protection" -fcf-protection)
    elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
        pellimar_harden_compile("-mbranch-protection" -mbranch-protection=standard)
    endif()
    pellimar_harden_link("-z,?relro" -Wl,-z,relro)
    pellimar_harden_link("-z,?(now|lazy)" -Wl,-z,now)
    if(NOT given_compile MATCHES "-f(no-)?(pie|PIE)" AND NOT given_link MATCHES "-no-pie")
        include(CheckPIESupported)
        check_pie_supported()
        set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    endif()
endif()
