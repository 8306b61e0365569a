# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# Each test that measures text gets a fontconfig configuration of its own, holding one face,
# so the machine's font set cannot change what it sees. The three faces are those that
# common Linux desktops substitute for the absent ones the windows name.
if(NOT (UNIX AND NOT APPLE))
    function(pellimar_pin_fonts)
    endfunction()
    return()
endif()

function(pellimar_xml_escape variable text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

set(PELLIMAR_TEST_FACES dejavu liberation freesans)
set(PELLIMAR_FACE_dejavu "DejaVu Sans" DejaVuSans.ttf dejavu fonts-dejavu-core)
set(PELLIMAR_FACE_liberation "Liberation Sans" LiberationSans-Regular.ttf
    liberation:liberation2 fonts-liberation)
set(PELLIMAR_FACE_freesans "FreeSans" FreeSans.ttf freefont fonts-freefont-ttf)

foreach(face IN LISTS PELLIMAR_TEST_FACES)
    list(GET PELLIMAR_FACE_${face} 0 FACE_FAMILY)
    list(GET PELLIMAR_FACE_${face} 1 file)
    list(GET PELLIMAR_FACE_${face} 2 folders)
    list(GET PELLIMAR_FACE_${face} 3 package)
    string(REPLACE ":" ";" folders "${folders}")
    list(TRANSFORM folders PREPEND truetype/)
    find_path(PELLIMAR_FONT_FOLDER_${face} ${file} PATHS /usr/share/fonts PATH_SUFFIXES ${folders}
        NO_DEFAULT_PATH)
    if(NOT PELLIMAR_FONT_FOLDER_${face})
        # Starting the board needs none of this; the tests say what to install.
        message(WARNING "The tests need ${FACE_FAMILY}: install the Debian package ${package}")
        add_test(NAME fonts.${face}
            COMMAND sh -c "echo 'no ${FACE_FAMILY}: install the Debian package ${package}'; exit 1")
    endif()
    # Paths go into XML, where the tree's path may need escaping.
    pellimar_xml_escape(FACE_FOLDER "${PELLIMAR_FONT_FOLDER_${face}}")
    pellimar_xml_escape(FACE_CACHE "${CMAKE_CURRENT_BINARY_DIR}/fonts/cache")
    set(PELLIMAR_FONTS_${face} ${CMAKE_CURRENT_BINARY_DIR}/fonts/${face}.conf)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/fonts.conf.in ${PELLIMAR_FONTS_${face}} @ONLY)
endforeach()

# Gives every test of the calling folder that has chosen no face the default one.
function(pellimar_pin_fonts)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test IN LISTS tests)
        get_test_property(${test} ENVIRONMENT environment)
        if(NOT environment MATCHES "FONTCONFIG_FILE=")
            set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
                "FONTCONFIG_FILE=${PELLIMAR_FONTS_dejavu}")
        endif()
    endforeach()
endfunction()
