// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace velunara {

// The texts that the command buttons and the save dialog take for the active tab and language.
// Line breaks in hints are single line feeds. For the settings tab (page 3) the save-related texts
// are empty: the three buttons are disabled there and keep their last hints.
struct CommandHintTexts {
    bool hasSaveTexts = false;  // false for the settings tab
    std::string saveHint;
    std::string saveAsHint;
    std::string printHint;
    std::string dialogTitle;
    std::string dialogFilter;  // entries separated by "|": description, pattern, ...
    std::string helpHint;
    std::string listHomeHint;
};

// page: 0 conditions, 1 table, 2 graph, 3 settings; languageIndex 0 English, 1 German (others
// English).
CommandHintTexts CommandHintsFor(int page, int languageIndex);

// A command's name for a screen reader, taken from its hint: the shortcut in parentheses left off
// (a last line of its own, or a key such as "(F1)" at the end of a one-line hint) and the lines
// joined by blanks.
std::string WithoutShortcut(std::string_view hint);

}  // namespace velunara
