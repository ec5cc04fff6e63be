# Checks the direction of the include graph: core <- pages <- window.
#   - The core (every folder of src/ outside qt/ folders and outside app/) includes no Qt header
#     and nothing of a qt/ folder or of app/.
#   - The pages (src/<subsystem>/qt/) include nothing of app/.
# Run as: cmake -DSOURCE_DIR=<repository>/src -P check_include_layers.cmake
if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
    message(FATAL_ERROR "SOURCE_DIR must name the source folder")
endif()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(violations "")
set(checked 0)
foreach(source IN LISTS sources)
    if(source MATCHES "^app/")
        continue()  # the window and the program entry may include everything below them
    endif()
    if(source MATCHES "(^|/)qt/")
        set(layer "page")
    else()
        set(layer "core")
    endif()
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*" "" target "${line}")
        if(target MATCHES "^\"app/")
            list(APPEND violations "${source}: ${layer} includes the window: ${target}")
        elseif(layer STREQUAL "core" AND target MATCHES "^<Q")
            list(APPEND violations "${source}: core includes Qt: ${target}")
        elseif(layer STREQUAL "core" AND target MATCHES "^\"([^\"]*/)?qt/")
            list(APPEND violations "${source}: core includes a widget header: ${target}")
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
