# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# Every cross-built test under Wine gets a timeout of its own, sized to it, so a Wine that
# hangs costs minutes, not CTest's 1500 s default; wine-test.sh stops the program a little
# before it and says what ran. Each figure is at least five times what the test took in a
# cold two-core run under Wine 10 (at most 11 s but the soak test), and at least a minute.
# Included at the end of tests/CMakeLists.txt.
if(CMAKE_VERSION VERSION_LESS 3.28)
    # Setting a property of another folder's test needs 3.28 (Debian 13 has 3.31).
    message(FATAL_ERROR "The Windows build needs CMake 3.28 or later")
endif()

set(pellimar_wine_timeouts
    tracking.counter 60
    tracking.die 60
    platform.controls 90
    platform.plaintextlayout 60
    platform.announcement 60
    platform.fixedframe 60
    platform.outlineface 60
    ui.board 90
    ui.about 60
    ui.startup 60
    ui.about_anywhere 60
    ui.version 60
    # A thousand clicks in a real window: 39 s on two cores under Wine 10, but 254 s in a
    # cold two-core run under Wine 8 on a busy machine.
    reliability.soak 600
    reliability.notes_paste 120
    reliability.clipboard 60
    reliability.saturation 60
    reliability.error_loop 60)

# The prefix the tests share is made and settled once, first, by a test of its own.
add_test(NAME wine.prefix COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine-test.sh
    ${CMAKE_BINARY_DIR}/wine/tests --make-prefix)
set_tests_properties(wine.prefix PROPERTIES TIMEOUT 600 FIXTURES_SETUP wine_prefix
    LABELS "rules;offscreen;wine")

# The folders whose tests are cross-built Qt Test programs, run through wine-test.sh.
function(pellimar_wine_timeouts folder)
    get_property(tests DIRECTORY ${folder} PROPERTY TESTS)
    foreach(test IN LISTS tests)
        get_property(timeout TEST ${test} DIRECTORY ${folder} PROPERTY TIMEOUT)
        list(FIND pellimar_wine_timeouts ${test} at)
        if(NOT timeout AND at GREATER -1)
            math(EXPR at "${at} + 1")
            list(GET pellimar_wine_timeouts ${at} timeout)
        elseif(NOT timeout)
            set(timeout 300)
            message(STATUS "No Wine timeout for ${test} in tests/wine/timeouts.cmake: 300 s")
        endif()
        # wine-test.sh stops the program first, to say what ran.
        math(EXPR own "${timeout} - 20")
        set_property(TEST ${test} DIRECTORY ${folder} PROPERTY TIMEOUT ${timeout})
        set_property(TEST ${test} DIRECTORY ${folder} APPEND PROPERTY ENVIRONMENT
            PELLIMAR_WINE_TIMEOUT=${own})
        set_property(TEST ${test} DIRECTORY ${folder} APPEND PROPERTY FIXTURES_REQUIRED
            wine_prefix)
    endforeach()
    get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    foreach(below IN LISTS folders)
        pellimar_wine_timeouts(${below})
    endforeach()
endfunction()
foreach(folder tracking platform ui reliability)
    pellimar_wine_timeouts(${CMAKE_CURRENT_SOURCE_DIR}/${folder})
endforeach()
set_property(TEST wine.uia DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/wine PROPERTY
    FIXTURES_REQUIRED wine_prefix)
set_property(TEST wine.uia DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/wine PROPERTY
    ENVIRONMENT PELLIMAR_WINE_TIMEOUT=280)
