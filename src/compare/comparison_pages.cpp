// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/comparison_pages.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace velunara {

namespace {

int CharacterCount(std::string_view text) {
    int count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// The table of the offers first .. first + count - 1, marks as in the whole table.
ComparisonTable Columns(const ComparisonTable& table, std::size_t first, std::size_t count) {
    ComparisonTable part;
    part.Hint = table.Hint;
    part.Scopes = table.Scopes;
    part.BreakEvenNote = table.BreakEvenNote;
    for (std::size_t i = first; i < first + count && i < table.Names.size(); ++i) {
        part.Names.push_back(table.Names[i]);
    }
    for (const ComparisonRow& row : table.Rows) {
        ComparisonRow copy = row;
        copy.Cells.clear();
        for (std::size_t i = first; i < first + count && i < row.Cells.size(); ++i) {
            copy.Cells.push_back(row.Cells[i]);
        }
        part.Rows.push_back(std::move(copy));
    }
    return part;
}

// The width of the table lines of a text layout: the line of the offers' names, which spans
// the row captions and every column.
int TableWidth(const std::vector<std::string>& lines) {
    constexpr std::size_t kNamesLine = 2;
    return lines.size() > kNamesLine ? CharacterCount(lines[kNamesLine]) : 0;
}

}  // namespace

std::vector<std::vector<std::string>> BuildComparisonPrintPages(const ComparisonTable& table,
                                                                int languageIndex,
                                                                int charactersPerLine) {
    std::vector<std::vector<std::string>> pages;
    // The notes below the table wrap within the page as well as within the width of a text file.
    const int noteWidth = std::min(kComparisonNoteWidth, charactersPerLine);
    const std::size_t offers = table.Names.size();
    if (offers == 0) {
        pages.push_back(BuildComparisonTextLines(table, languageIndex, noteWidth));
        return pages;
    }
    for (std::size_t first = 0; first < offers;) {
        std::size_t count = 1;
        std::vector<std::string> lines =
            BuildComparisonTextLines(Columns(table, first, count), languageIndex, noteWidth);
        while (first + count < offers) {
            std::vector<std::string> wider = BuildComparisonTextLines(
                Columns(table, first, count + 1), languageIndex, noteWidth);
            if (TableWidth(wider) > charactersPerLine) {
                break;
            }
            lines = std::move(wider);
            ++count;
        }
        pages.push_back(std::move(lines));
        first += count;
    }
    if (pages.size() > 1) {
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (!pages[i].empty()) {
                pages[i][0] +=
                    " (" + std::to_string(i + 1) + "/" + std::to_string(pages.size()) + ")";
            }
        }
    }
    return pages;
}

}  // namespace velunara
