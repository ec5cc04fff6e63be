// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/file_type_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/command_hints.h"

namespace velunara {
namespace {

struct FilterCase {
    const char* filter;
    std::vector<std::string> nameFilters;
    std::vector<std::string> suffixes;
};

TEST(FileTypeFilter, PairsBecomeNameFiltersWithTheExtensionOfTheirFirstPattern) {
    const FilterCase cases[] = {
        // The window's own filters already name their pattern in the description.
        {"ASCII text files (*.txt)|*.txt|Comma separated value files (*.csv)|*.csv",
         {"ASCII text files (*.txt)", "Comma separated value files (*.csv)"},
         {"txt", "csv"}},
        {"Bitmap-Dateien (*.bmp)|*.bmp|Erweiterte Grafik-Metadateien (*.emf)|*.emf",
         {"Bitmap-Dateien (*.bmp)", "Erweiterte Grafik-Metadateien (*.emf)"},
         {"bmp", "emf"}},
        // A description without its patterns gets them; ';' lists become blank lists.
        {"Text|*.txt;*.text|All files|*", {"Text (*.txt *.text)", "All files (*)"}, {"txt", ""}},
        // The patterns shown differ from the real ones: they are appended, not trusted.
        {"Text (*.txt)|*.csv", {"Text (*.txt) (*.csv)"}, {"csv"}},
        // Wildcards and odd patterns give no extension; blanks around entries do not count.
        {" Any | *.* | Some |*.t?t", {"Any (*.*)", "Some (*.t?t)"}, {"", ""}},
        {"|*.dat", {"(*.dat)"}, {"dat"}},
        // A description without a pattern, or with an empty one, is dropped.
        {"Text|*.txt|Dangling", {"Text (*.txt)"}, {"txt"}},
        {"Empty||Text|*.txt", {"Text (*.txt)"}, {"txt"}},
        {"", {}, {}},
        {"only a description", {}, {}},
    };
    for (const FilterCase& c : cases) {
        std::vector<std::string> nameFilters;
        std::vector<std::string> suffixes;
        for (const FileType& type : ParseFileTypeFilter(c.filter)) {
            nameFilters.push_back(type.nameFilter);
            suffixes.push_back(type.suffix);
        }
        EXPECT_EQ(nameFilters, c.nameFilters) << c.filter;
        EXPECT_EQ(suffixes, c.suffixes) << c.filter;
    }
}

TEST(FileTypeFilter, EverySaveTabOffersTwoTypesInTheOrderOfTheTypeIndex) {
    const char* const expected[3][2] = {{"txt", "csv"}, {"txt", "csv"}, {"bmp", "emf"}};
    for (int language : {0, 1}) {
        for (int page = 0; page < 3; ++page) {
            const auto types = ParseFileTypeFilter(CommandHintsFor(page, language).dialogFilter);
            ASSERT_EQ(types.size(), 2U) << page;
            EXPECT_EQ(types[0].suffix, expected[page][0]);
            EXPECT_EQ(types[1].suffix, expected[page][1]);
        }
    }
}

}  // namespace
}  // namespace velunara
