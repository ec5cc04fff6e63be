// SPDX-License-Identifier: GPL-3.0-or-later
// Opens the CSV file as a user would, in the office suite's spreadsheet, when one is installed:
// the separator, the character set and the decimal separator of the file must give one cell per
// field and numbers that the spreadsheet reads as numbers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TempDir {
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "velunara_office_XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// One cell of the spreadsheet's HTML export: its text, and its value where the spreadsheet took
// it for a number.
struct Cell {
    std::string text;
    std::string number;
};

// The rows of the first table of an HTML export of the spreadsheet.
std::vector<std::vector<Cell>> Rows(const std::string& html) {
    std::vector<std::vector<Cell>> rows;
    const std::regex row("<tr>([\\s\\S]*?)</tr>");
    const std::regex cell("<td([^>]*)>([\\s\\S]*?)</td>");
    const std::regex value("sdval=\"([^\"]*)\"");
    const std::regex tag("<[^>]*>");
    for (auto r = std::sregex_iterator(html.begin(), html.end(), row); r != std::sregex_iterator();
         ++r) {
        std::vector<Cell> cells;
        const std::string inner = (*r)[1];
        for (auto c = std::sregex_iterator(inner.begin(), inner.end(), cell);
             c != std::sregex_iterator(); ++c) {
            Cell item;
            item.text = std::regex_replace(std::string((*c)[2]), tag, "");
            std::smatch number;
            const std::string attributes = (*c)[1];
            if (std::regex_search(attributes, number, value)) {
                item.number = number[1];
            }
            cells.push_back(item);
        }
        rows.push_back(cells);
    }
    return rows;
}

const std::vector<Cell>* RowStartingWith(const std::vector<std::vector<Cell>>& rows,
                                         const std::string& first) {
    for (const auto& row : rows) {
        if (!row.empty() && row[0].text == first) {
            return &row;
        }
    }
    return nullptr;
}

TEST(CliOffice, SpreadsheetReadsTheCsvAsCellsAndNumbers) {
    const TempDir temp;
    const fs::path& dir = temp.path;
    const std::string cd = "cd '" + dir.string() + "' && ";
    if (std::system((cd + "command -v soffice > programs.txt 2>&1").c_str()) != 0) {
        GTEST_SKIP() << "the office suite is not installed";
    }

    // Language code of the spreadsheet's number recognition, decimal separator of the file.
    const struct {
        const char* lang;
        const char* decimal;
        const char* office;
        const char* loanCaption;
        const char* currency;
    } cases[] = {
        {"de", ",", "1031", "Anfangs-Darlehen", "\xE2\x82\xAC"},  // the euro sign, in UTF-8
        {"en", ".", "1033", "Initial loan", "EUR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        const std::string csv = std::string("plan_") + c.lang + ".csv";
        const std::string write =
            cd + "LC_ALL=C '" + VELUNARA_CLI_PATH + "' --format csv --separator semicolon --lang " +
            c.lang + " --decimal-separator " + c.decimal + " --currency " + c.currency +
            " --loan 200000 --rate 4 --repayment-rate 0.25 --inflation 2 --max-years 10 --output " +
            csv + " > cli.txt 2>&1";
        ASSERT_EQ(std::system(write.c_str()), 0) << ReadFile(dir / "cli.txt");
        // Separator 59 (;), text delimiter 34 ("), character set 1 (Windows-1252), from line 1,
        // standard cell formats, the number recognition of the given language.
        const std::string open = cd + "timeout 120 soffice -env:UserInstallation=file://" +
                                 dir.string() + "/profile --headless --infilter=CSV:59,34,1,1,," +
                                 c.office + " --convert-to html " + csv + " > soffice.txt 2>&1";
        ASSERT_EQ(std::system(open.c_str()), 0) << ReadFile(dir / "soffice.txt");
        const auto rows = Rows(ReadFile(dir / (std::string("plan_") + c.lang + ".html")));

        const auto* loan = RowStartingWith(rows, c.loanCaption);
        ASSERT_NE(loan, nullptr);
        ASSERT_GE(loan->size(), 3u);
        EXPECT_EQ((*loan)[1].number, "200000");
        EXPECT_EQ((*loan)[2].text, c.currency);

        // The first step of the table: year 0, month 1, remaining loan, interest, repayment, "=",
        // the repayment in percent.
        const std::vector<Cell>* first = nullptr;
        for (const auto& row : rows) {
            if (row.size() >= 7 && row[0].number == "0" && row[1].number == "1") {
                first = &row;
                break;
            }
        }
        ASSERT_NE(first, nullptr);
        EXPECT_EQ((*first)[2].number, "199500");
        EXPECT_EQ((*first)[3].number, "666.67");
        EXPECT_EQ((*first)[4].number, "500");
        EXPECT_EQ((*first)[6].number, "0.25");
    }
}

}  // namespace
