# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every C++ source and header under ROOT carries the program's licence line in its
# first two lines, so that a new file cannot be added without it.
# Run as: cmake -DROOT=<folder> -P check_licence_lines.cmake
if(NOT ROOT OR NOT IS_DIRECTORY "${ROOT}")
    message(FATAL_ERROR "ROOT must name a folder")
endif()
file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/*.cpp" "${ROOT}/*.h")
set(missing "")
foreach(source IN LISTS sources)
    file(STRINGS "${ROOT}/${source}" head LIMIT_COUNT 2)
    string(FIND "${head}" "SPDX-License-Identifier: GPL-3.0-or-later" found)
    if(found EQUAL -1)
        list(APPEND missing "${source}")
    endif()
endforeach()
if(missing)
    list(JOIN missing "\n  " shown)
    message(FATAL_ERROR "without the licence line:\n  ${shown}")
endif()
