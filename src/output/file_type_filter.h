// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velunara {

// One file type of a save dialog: the name filter the dialog shows ("Text files (*.txt)") and
// the extension a file name without one gets ("txt"; empty when the pattern names none).
struct FileType {
    std::string nameFilter;
    std::string suffix;
};

// The file types of a filter written as "description|pattern|description|pattern...", in order,
// so that type index n (counted from 1) is entry n - 1. A description that does not already end
// with its patterns in parentheses gets them appended; several patterns separated by ';' are
// listed with blanks. The suffix is the extension of the first pattern of the form "*.ext". A
// description left without a pattern at the end is dropped, and so is a pair with no pattern.
std::vector<FileType> ParseFileTypeFilter(std::string_view filter);

}  // namespace velunara
