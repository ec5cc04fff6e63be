# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the direction of the include graph. The folders of src/ form layers, from the ground up:
#   1. text       language texts, captions, control names, number text helpers
#   2. files      the atomic writer, the Windows-1252 encoding, the INI codec, program locations
#   3. conditions, engine, graph, compare: the domain
#   4. output, settings: the layouts, printing and the settings model
#   5. widgets    the shared Qt toolbox: texts into widgets, captions, glyphs, the painter canvas
#   6. pages      the pages and boxes of the windows, printing, the save dialog
#   7. app, cli   the window and the command-line tool
# A file may include headers of its own layer and of the layers below it, never above. Besides:
#   - the core (layers 1 to 4) includes no Qt header;
#   - nothing but the window includes app/, and nothing includes cli/ from outside it.
# A folder that is not in the list fails the check, so that a new folder is given its layer.
# Run as: cmake -DSOURCE_DIR=<repository>/src -P check_include_layers.cmake
if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
    message(FATAL_ERROR "SOURCE_DIR must name the source folder")
endif()

set(layer_text 1)
set(layer_files 2)
set(layer_conditions 3)
set(layer_engine 3)
set(layer_graph 3)
set(layer_compare 3)
set(layer_output 4)
set(layer_settings 4)
set(layer_widgets 5)
set(layer_pages 6)
set(layer_app 7)
set(layer_cli 7)

# The layer of a path relative to src/ ("graph/emf/emf_canvas.h", "pages/table_page.h"), or ""
# for a folder without one.
function(layer_of path out)
    string(REGEX MATCH "^[^/]+" top "${path}")
    if(DEFINED layer_${top} AND path MATCHES "/")
        set(${out} ${layer_${top}} PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(violations "")
set(checked 0)
foreach(source IN LISTS sources)
    layer_of("${source}" layer)
    if(layer STREQUAL "")
        list(APPEND violations "${source}: its folder has no layer in this check")
        continue()
    endif()
    string(REGEX MATCH "^[^/]+" source_top "${source}")
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*" "" target "${line}")
        if(layer LESS ${layer_widgets} AND target MATCHES "^<Q")
            list(APPEND violations "${source}: core includes Qt: ${target}")
            continue()
        endif()
        if(NOT target MATCHES "^\"([^\"]+/[^\"]+)\"")
            continue()  # a system header, or a header beside the file
        endif()
        set(path "${CMAKE_MATCH_1}")
        string(REGEX MATCH "^[^/]+" target_top "${path}")
        if(target_top STREQUAL "cli" AND NOT source_top STREQUAL "cli")
            list(APPEND violations "${source}: includes the command-line tool: ${target}")
            continue()
        endif()
        if(source_top STREQUAL "cli" AND target_top MATCHES "^(widgets|pages|app)$")
            list(APPEND violations "${source}: the command-line tool includes a widget header: ${target}")
            continue()
        endif()
        layer_of("${path}" target_layer)
        if(target_layer STREQUAL "")
            list(APPEND violations "${source}: includes a folder without a layer: ${target}")
        elseif(target_layer GREATER layer)
            list(APPEND violations
                 "${source} (layer ${layer}) includes upward: ${target} (layer ${target_layer})")
        endif()
    endforeach()
endforeach()

if(checked EQUAL 0)
    message(FATAL_ERROR "no sources found under ${SOURCE_DIR}")
endif()
if(violations)
    list(JOIN violations "\n  " report)
    message(FATAL_ERROR "include direction broken:\n  ${report}")
endif()
message(STATUS "include layers hold in ${checked} files")
