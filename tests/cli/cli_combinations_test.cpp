// SPDX-License-Identifier: GPL-3.0-or-later
// Options of the command-line tool together, and its failure paths: an offer's own options
// against common ones, the cost lines of a loan with its whole life, a rate that does not exist,
// and writes that fail in every format.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli_process.h"
#include "json_schema_check.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using velunara::test_support::CliResult;
using velunara::test_support::Joined;
using velunara::test_support::ReadWholeFile;
using velunara::test_support::RunTool;
using velunara::test_support::StandardOutput;
using velunara::test_support::TempFolder;

// The JSON document a run printed, which must match the schema.
json Document(const CliResult& r) {
    return velunara::test_support::CheckedDocument(r.out);
}

// Every offer of a comparison is the one calculation of what wins for it: its own payment option
// (annuity or repayment rate) replaces a common target term, its own target term replaces a
// common payment or target term, and without an option of its own the common one holds.
TEST(CliCombinations, AnOffersOwnPaymentOrTargetTermReplacesTheCommonOne) {
    const std::vector<std::string> base = {"--loan",      "200000", "--rate",      "4",
                                           "--max-years", "10",     "--inflation", "0"};
    struct Offer {
        std::vector<std::string> own;
        std::vector<std::string> single;  // the one calculation it must equal
    };
    const struct {
        const char* name;
        std::vector<std::string> common;
        std::vector<Offer> offers;
    } cases[] = {
        {"common target term",
         {"--payoff-years", "15"},
         {{{"--annuity", "1500"}, {"--annuity", "1500"}},
          {{"--repayment-rate", "0.3"}, {"--repayment-rate", "0.3"}},
          {{}, {"--payoff-years", "15"}},
          {{"--payoff-years", "20"}, {"--payoff-years", "20"}},
          {{"--rate", "5"}, {"--rate", "5", "--payoff-years", "15"}}}},
        {"common annuity",
         {"--annuity", "1500"},
         {{{"--payoff-years", "20"}, {"--payoff-years", "20"}}, {{}, {"--annuity", "1500"}}}},
        {"common repayment rate",
         {"--repayment-rate", "0.3"},
         {{{"--payoff-years", "12"}, {"--payoff-years", "12"}},
          {{"--annuity", "1800"}, {"--annuity", "1800"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = Joined(base, c.common);
        for (const Offer& offer : c.offers) {
            args = Joined(Joined(args, {"--offer", "x"}), offer.own);
        }
        const CliResult compared = RunTool(Joined(args, {"--format", "json"}));
        ASSERT_EQ(compared.status, 0) << compared.err;
        const json offers = Document(compared)["offers"];
        ASSERT_EQ(offers.size(), c.offers.size());
        for (size_t i = 0; i < c.offers.size(); ++i) {
            SCOPED_TRACE(i);
            const CliResult single =
                RunTool(Joined(Joined(base, c.offers[i].single), {"--format", "json"}));
            ASSERT_EQ(single.status, 0) << single.err;
            json column = offers[i];
            column.erase("name");
            const json expected = Document(single);
            for (const auto& [key, value] : expected.items()) {
                EXPECT_EQ(column[key], value) << key;
            }
            EXPECT_EQ(column.size(), expected.size());
        }
    }
}

// The cost lines after the layout of one calculation, and the comparison's rows, hold the
// figures of a loan with special repayments, repayment-free months and a solved follow-up, as
// tests/fixtures/json/expected_documents.py works them out ("follow_up_years").
TEST(CliCombinations, CostLinesCountTheWholeLifeWithSpecialRepaymentsAndAFollowUp) {
    const std::vector<std::string> loan = {"--loan",
                                           "150000",
                                           "--rate",
                                           "3.17",
                                           "--annuity",
                                           "650",
                                           "--max-years",
                                           "5",
                                           "--inflation",
                                           "2.5",
                                           "--special",
                                           "30:2500.50",
                                           "--special",
                                           "18:5000",
                                           "--repayment-free-months",
                                           "3",
                                           "--follow-up-rate",
                                           "4.73",
                                           "--follow-up-years",
                                           "9",
                                           "--fee",
                                           "799.996",
                                           "--disagio",
                                           "1.5",
                                           "--monthly-fee",
                                           "2.5",
                                           "--currency",
                                           "EUR",
                                           "--decimal-separator",
                                           "."};
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> lines;
    } cases[] = {
        {{"--format", "txt"},
         {"Fee at payout                                         800.00 EUR",
          "Payout                                             146950.00 EUR",
          "Effective annual rate (until repaid)                    3.54 %",
          "Effective annual rate (fixed period)                    3.74 %",
          "Total cost until repaid (interest and fees)         54317.73 EUR"}},
        {{"--format", "csv", "--separator", "comma"},
         {"Fee at payout,800.00,EUR", "Disagio,1.50,%", "Account fee per month,2.50,EUR",
          "Payout,146950.00,EUR", "Effective annual rate (until repaid),3.54,%",
          "Effective annual rate (fixed period),3.74,%",
          "Total cost until repaid (interest and fees),54317.73,EUR"}},
        {{"--format", "csv", "--separator", "comma", "--lang", "de", "--offer", "A"},
         {"Auszahlungsbetrag,146950.00,EUR,", "effektiver Jahreszins (bis zur Tilgung),3.54,%,",
          "effektiver Jahreszins (Zinsbindung),3.74,%,",
          "Gesamtkosten bis zur Tilgung (Zinsen und Geb\xC3\xBChren),54317.73,EUR,"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const CliResult r = RunTool(Joined(loan, c.args));
        ASSERT_EQ(r.status, 0) << r.err;
        for (const std::string& line : c.lines) {
            EXPECT_NE(r.out.find("\n" + line + "\n"), std::string::npos) << line;
        }
    }
}

// A loan whose annuity is the interest alone is never repaid: its rate until repaid does not
// exist and is shown as such, never as a number; the rate of the fixed period does (interest of
// 500 a month for ten years and the loan at their end, against a payout of 99,500: 6.2384 %).
TEST(CliCombinations, ARateThatDoesNotExistIsShownAsMissing) {
    const std::vector<std::string> loan = {
        "--loan", "100000", "--rate",     "6",   "--annuity",           "500", "--max-years", "10",
        "--fee",  "500",    "--currency", "EUR", "--decimal-separator", "."};
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> lines;
    } cases[] = {
        {{"--lang", "en"},
         {"Effective annual rate (until repaid)                     n/a",
          "Effective annual rate (fixed period)                    6.24 %",
          "Total cost until repaid (interest and fees)       not repaid"}},
        {{"--lang", "de"},
         {"effektiver Jahreszins (bis zur Tilgung)                       k. A.",
          "effektiver Jahreszins (Zinsbindung)                            6.24 %",
          "Gesamtkosten bis zur Tilgung (Zinsen und Geb\xC3\xBChren)    nicht getilgt"}},
        {{"--format", "csv", "--separator", "semicolon"},
         {"Effective annual rate (until repaid);;%", "Effective annual rate (fixed period);6.24;%",
          "Total cost until repaid (interest and fees);;EUR"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        const CliResult r = RunTool(Joined(loan, c.args));
        ASSERT_EQ(r.status, 0) << r.err;
        for (const std::string& line : c.lines) {
            EXPECT_NE(r.out.find("\n" + line + "\n"), std::string::npos) << line << "\n" << r.out;
        }
    }
    const CliResult printed = RunTool(Joined(loan, {"--format", "json"}));
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(Document(printed)["effective_rate"],
              json::parse(R"({"apr_percent": null, "fixed_period_percent": 6.24,
                              "payout": 99500.0, "fees_fixed_period": 500.0})"));
}

// A file that cannot be written ends the program with status 1 and the system's reason, in every
// format, for one calculation and for a comparison, and leaves no file behind; so does standard
// output that cannot be written.
TEST(CliCombinations, AWriteThatFailsEndsWithStatusOneInEveryFormat) {
    TempFolder dir;
    const fs::path missing = dir.path / "missing" / "out";
    const struct {
        const char* language;
        fs::path target;
        std::string message;
    } targets[] = {
        {"en", missing,
         "velunara-cli: File " + missing.string() +
             " cannot be created. No such file or "
             "directory.\n"},
        {"de", dir.path,
         "velunara-cli: Datei " + dir.path.string() +
             " kann nicht erstellt werden. Ist ein "
             "Verzeichnis.\n"},
    };
    for (const char* format : {"txt", "csv", "emf", "json"}) {
        for (const std::vector<std::string>& what :
             {std::vector<std::string>{}, std::vector<std::string>{"--offer", "A"}}) {
            for (const auto& t : targets) {
                SCOPED_TRACE(std::string(format) + (what.empty() ? "" : " compared") + " " +
                             t.language);
                const CliResult r = RunTool(Joined(what, {"--format", format, "--lang", t.language,
                                                          "--output", t.target.string()}));
                EXPECT_EQ(r.status, 1);
                EXPECT_EQ(r.out, "");
                EXPECT_EQ(r.err, t.message);
            }
        }
    }
    EXPECT_FALSE(fs::exists(missing.parent_path()));
    EXPECT_TRUE(fs::is_empty(dir.path));

    for (const char* format : {"txt", "csv", "json"}) {
        for (const auto& [language, message] :
             {std::pair{"en", "velunara-cli: cannot write to standard output\n"},
              std::pair{"de", "velunara-cli: Standardausgabe kann nicht geschrieben werden\n"}}) {
            SCOPED_TRACE(std::string(format) + " " + language);
            const CliResult r =
                RunTool({"--format", format, "--lang", language}, StandardOutput::Closed);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, message);
        }
    }
    const CliResult graph = RunTool({"--format", "emf", "--output", "-"}, StandardOutput::Closed);
    EXPECT_EQ(graph.status, 1);
    EXPECT_EQ(graph.err, "velunara-cli: cannot write to standard output\n");
}

// The first record of a type in a metafile and the 32-bit numbers after its type and size.
std::vector<int32_t> FirstRecord(const std::string& bytes, uint32_t type, size_t numbers) {
    const auto word = [&bytes](size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i) {
            value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        }
        return value;
    };
    for (size_t at = 0; at + 8 <= bytes.size();) {
        const uint32_t size = word(at + 4);
        if (size < 8 || at + size > bytes.size()) {
            break;
        }
        if (word(at) == type && size >= 8 + 4 * numbers) {
            std::vector<int32_t> values;
            for (size_t i = 0; i < numbers; ++i) {
                values.push_back(static_cast<int32_t>(word(at + 8 + 4 * i)));
            }
            return values;
        }
        at += size;
    }
    return {};
}

// The graph of one calculation and the comparison's graph are drawn alike into their metafile:
// from the picture's origin moved one pixel right and down, the frame round the whole picture.
TEST(CliCombinations, BothGraphsAreDrawnFromTheOriginOfTheirMetafile) {
    TempFolder dir;
    const fs::path single = dir.path / "single.emf";
    const fs::path compared = dir.path / "compared.emf";
    ASSERT_EQ(RunTool({"--format", "emf", "--output", single.string()}).status, 0);
    ASSERT_EQ(RunTool({"--offer", "A", "--offer", "B", "--rate", "4", "--format", "emf", "--output",
                       compared.string()})
                  .status,
              0);
    for (const fs::path& file : {single, compared}) {
        SCOPED_TRACE(file.filename().string());
        const std::string bytes = ReadWholeFile(file);
        constexpr uint32_t kSetViewportOrigin = 12;
        constexpr uint32_t kRectangle = 43;
        EXPECT_EQ(FirstRecord(bytes, kSetViewportOrigin, 2), (std::vector<int32_t>{1, 1}));
        EXPECT_EQ(FirstRecord(bytes, kRectangle, 4), (std::vector<int32_t>{0, 0, 624, 412}));
    }
}

}  // namespace
