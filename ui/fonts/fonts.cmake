# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Song face of the windows, cut at build time down to the characters that the window
# definitions, the clock and arming show (fonttools, Debian package fonttools), and built into the
# program; the installed family (fonts-noto-cjk) draws anything else.
find_program(DODUVAR_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(DODUVAR_FC_MATCH fc-match REQUIRED)
execute_process(COMMAND ${DODUVAR_PYTHON3} -c "import fontTools.subset"
                RESULT_VARIABLE fonttools_missing OUTPUT_QUIET ERROR_QUIET)
if(NOT DODUVAR_PYTHON3 OR fonttools_missing)
    message(FATAL_ERROR "fonttools for /usr/bin/python3 is missing (scripts/deps installs fonttools)")
endif()

# The windows' texts: their definitions, the clock's, and what arming writes into the main window
# (with the boxes it shows, drawn in the same face).
set(song_texts ${CMAKE_CURRENT_SOURCE_DIR}/main_window.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/instructions_window.cpp
               ${PROJECT_SOURCE_DIR}/schedule/clock_texts.cpp
               ${PROJECT_SOURCE_DIR}/schedule/arming.cpp)
set(song_subsets)
foreach(style Regular Bold)
    execute_process(COMMAND ${DODUVAR_FC_MATCH} -f "%{file}\n%{index}\n%{family[0]}"
                            "Noto Serif CJK SC:style=${style}"
                    OUTPUT_VARIABLE match OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REPLACE "\n" ";" match "${match}")
    list(GET match 0 font_file)
    list(GET match 1 font_index)
    list(GET match 2 font_family)
    if(NOT font_family STREQUAL "Noto Serif CJK SC")
        message(FATAL_ERROR "Noto Serif CJK SC ${style} is not installed (fonts-noto-cjk)")
    endif()
    set(subset ${CMAKE_CURRENT_BINARY_DIR}/fonts/DoduvarSong-${style}.otf)
    add_custom_command(OUTPUT ${subset}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/fonts
        COMMAND ${DODUVAR_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/fonts/make_song_subset.py
                ${font_file} ${font_index} "Doduvar Song" ${subset} ${song_texts}
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fonts/make_song_subset.py ${song_texts} ${font_file}
        COMMENT "Cutting the Song face ${style} down to the windows' characters"
        VERBATIM)
    list(APPEND song_subsets ${subset})
endforeach()
qt_add_resources(doduvar_ui ui_fonts
    PREFIX /ui/fonts
    BASE ${CMAKE_CURRENT_BINARY_DIR}/fonts
    FILES ${song_subsets}
)
