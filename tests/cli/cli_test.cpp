// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "compare/offers_section.h"
#include "files/text_file.h"
#include "json_schema_check.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    quoted += '\'';
    return quoted;
}

// A fresh directory for the files of one test, removed afterwards.
struct TempDir {
    TempDir() {
        std::string name = "velunara_cli_XXXXXX";
        std::string pattern = (fs::temp_directory_path() / name).string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// Runs the command-line tool with the arguments in the locale (the C locale unless given) and
// collects its output.
Result RunCli(const std::vector<std::string>& args, const std::string& locale = "C") {
    TempDir temp;
    const fs::path& dir = temp.path;
    std::string command = "LC_ALL=" + ShellQuoted(locale) + " ";
    command += ShellQuoted(VELUNARA_CLI_PATH);
    for (const auto& arg : args) {
        command += ' ';
        command += ShellQuoted(arg);
    }
    command += " >";
    command += ShellQuoted((dir / "out").string());
    command += " 2>";
    command += ShellQuoted((dir / "err").string());
    Result result;
    const int raw = std::system(command.c_str());
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadFile(dir / "out");
    result.err = ReadFile(dir / "err");
    return result;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The worked example's conditions, as options.
const std::vector<std::string> kWorkedExample = {
    "--loan",      "100000", "--rate",      "6",  "--repayment-rate", "1,5",
    "--interval",  "1",      "--extra",     "0",  "--extra-interval", "3",
    "--inflation", "0",      "--max-years", "20", "--max-months",     "0"};

// Six months of the worked example with extraordinary repayments and inflation.
const std::vector<std::string> kSixMonths = {"--loan",           "100000", "--rate",       "6",
                                             "--repayment-rate", "1.5",    "--extra",      "1200",
                                             "--extra-interval", "3",      "--inflation",  "2",
                                             "--max-years",      "0",      "--max-months", "6"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What standard output shows for a saved file: UTF-8 with LF line ends.
std::string AsPrinted(const std::string& savedBytes) {
    std::string text = velunara::Windows1252ToUtf8(savedBytes);
    std::string printed;
    for (const char c : text) {
        if (c != '\r') {
            printed += c;
        }
    }
    return printed;
}

// A command line the tool refuses with the message said on standard error.
struct Refusal {
    std::vector<std::string> args;
    std::string message;
};

// How much of standard error a refusal's message is.
enum class Said { Exactly, Within };

// Each command line ends with status 2 and prints nothing; its message is all of standard error,
// or a part of it.
void ExpectRefused(const std::vector<Refusal>& cases, Said said) {
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.message);
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        if (said == Said::Exactly) {
            EXPECT_EQ(r.err, c.message);
        } else {
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        }
    }
}

struct ExportCase {
    const char* fixture;
    std::vector<std::string> args;
};

TEST(Cli, ExportsAsTheWindowSaves) {
    const ExportCase cases[] = {
        {"worked_example_en.txt",
         Join(kWorkedExample, {"--format", "txt", "--lang", "en", "--decimal-separator", "."})},
        {"six_months_de_comma.csv",
         Join(kSixMonths, {"--format", "csv", "--lang", "de", "--decimal-separator", ",",
                           "--separator", "semicolon"})},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string expected = ReadFile(fs::path(VELUNARA_FIXTURES_DIR) / "cli" / c.fixture);
        ASSERT_FALSE(expected.empty());

        const fs::path saved = dir.path / c.fixture;
        const Result written = RunCli(Join(c.args, {"--output", saved.string()}));
        ASSERT_EQ(written.status, 0) << written.err;
        EXPECT_EQ(written.out, "");
        EXPECT_EQ(written.err, "");
        EXPECT_EQ(ReadFile(saved), expected);

        const Result printed = RunCli(c.args);
        ASSERT_EQ(printed.status, 0) << printed.err;
        EXPECT_EQ(printed.out, AsPrinted(expected));
    }
}

TEST(Cli, CsvWithCommaSeparatorAndAnnuityDriven) {
    const Result r =
        RunCli(Join(kWorkedExample, {"--annuity", "2500", "--format", "csv", "--separator", "comma",
                                     "--decimal-separator", "."}));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_GT(lines.size(), 22u);
    EXPECT_EQ(lines[0], "Parameter,Value,Unit,Value,Unit");
    EXPECT_EQ(lines[3], "Monthly rate (annuity),2500.00,\xE2\x82\xAC");
    // The annuity drives: 2500 / 100000 - 0.005 = 2 %.
    EXPECT_EQ(lines[4], "Initial monthly repayment rate,2.00,%");
    EXPECT_EQ(lines[20], "Year,Month,Loan,Interest,Repayment,,in %");
    EXPECT_EQ(lines[21], "0,0,100000.00,0.00,0.00,=,0.00,%");
    EXPECT_EQ(lines[22], "0,1,98000.00,500.00,2000.00,=,2.00,%");
}

TEST(Cli, SettingsFileGivesStartValuesAndOptionsOverrideThem) {
    TempDir dir;
    const fs::path ini = dir.path / "velunara.INI";
    std::ofstream(ini, std::ios::binary)
        << "[General]\r\nLanguage=1\r\nCurrency=EUR\r\nCsvSeparatorIndex=2\r\n"
           "[Conditions]\r\nInitialLoan=50000\r\nNominalInterestRate=0.04\r\n"
           "InitialRepaymentRate=0.02\r\nMaxTermYears=1\r\nMaxTermMonths=0\r\n"
           "InflationRate=0\r\n";
    const Result fromFile =
        RunCli({"--settings", ini.string(), "--format", "csv", "--decimal-separator", "."});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    auto lines = Lines(fromFile.out);
    ASSERT_GT(lines.size(), 20u);
    EXPECT_EQ(lines[0], "Parameter,Wert,Einheit,Wert,Einheit");
    EXPECT_EQ(lines[1], "Anfangs-Darlehen,50000.00,EUR");
    EXPECT_EQ(lines[9], "maximale Laufzeit,1,Jahr ,0,Monate");
    EXPECT_EQ(lines.size(), 21u + 13u);  // heading rows plus 12 steps and the start row

    const Result overridden =
        RunCli({"--settings", ini.string(), "--lang", "en", "--loan", "1000", "--format", "csv",
                "--separator", "semicolon", "--decimal-separator", "."});
    ASSERT_EQ(overridden.status, 0) << overridden.err;
    lines = Lines(overridden.out);
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Parameter;Value;Unit;Value;Unit");
    EXPECT_EQ(lines[1], "Initial loan;1000.00;EUR");
    EXPECT_EQ(lines[2], "Nominal interest rate;4.00;%");
}

TEST(Cli, FileErrors) {
    TempDir dir;
    const Result missingSettings = RunCli({"--settings", (dir.path / "none.ini").string()});
    EXPECT_EQ(missingSettings.status, 2);
    EXPECT_EQ(missingSettings.out, "");
    EXPECT_NE(missingSettings.err.find("none.ini"), std::string::npos);

    // A directory and a pipe nobody writes to are no settings files: refused without waiting.
    const fs::path fifo = dir.path / "fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& unreadable : {dir.path, fifo}) {
        const Result r = RunCli({"--settings", unreadable.string()});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "velunara-cli: cannot read settings file '" + unreadable.string() + "'\n");
    }

    const std::string target = (dir.path / "missing" / "x.txt").string();
    const Result unwritable = RunCli({"--output", target});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.out, "");
    EXPECT_EQ(unwritable.err,
              "velunara-cli: File " + target + " cannot be created. No such file or directory.\n");
}

uint32_t LittleEndian32(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    }
    return value;
}

TEST(Cli, WritesTheGraphAsAMetafileOnePixelLargerThanTheScreenImage) {
    TempDir dir;
    const fs::path target = dir.path / "graph.emf";
    const Result r = RunCli({"--format", "emf", "--lang", "de", "--output", target.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bytes = ReadFile(target);
    ASSERT_GE(bytes.size(), 88u);
    EXPECT_EQ(LittleEndian32(bytes, 0), 1u);  // the header record
    EXPECT_EQ(bytes.substr(40, 4), " EMF");
    // Bounds in device pixels: the 624 x 412 graph drawn one pixel right and down.
    EXPECT_EQ(LittleEndian32(bytes, 8), 0u);
    EXPECT_EQ(LittleEndian32(bytes, 12), 0u);
    EXPECT_EQ(LittleEndian32(bytes, 16), 624u);
    EXPECT_EQ(LittleEndian32(bytes, 20), 412u);
    EXPECT_EQ(LittleEndian32(bytes, 48), bytes.size());  // the file holds the whole metafile

    const fs::path unwritable = dir.path / "missing" / "graph.emf";
    const Result failed = RunCli({"--format", "emf", "--output", unwritable.string()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_FALSE(fs::exists(unwritable));
    EXPECT_NE(failed.err.find("cannot be created"), std::string::npos);
}

TEST(Cli, InvalidArgumentsExitWithStatusTwoAndOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--loan", "12a"},
        {"--loan"},
        {"--decimal-separator", ";"},
        {"--interval", "1.5"},
        {"stray"},
        {"--help=yes"},
        {"--format", "pdf"},
        {"--lang", "fr"},
        {"--separator", "pipe"},
        {"--output="},
        {"--format", "emf"},  // a metafile goes to a file only
        // Conditions beyond what their fields in the window hold.
        {"--loan", "1e300"},
        {"--loan", "10000000000000"},
        {"--annuity", "-1"},
        {"--rate", "1E14"},
        {"--repayment-rate", "-0.5"},
        {"--extra", "99999999999999"},
        {"--inflation", "-2"},
        {"--interval", "-1"},
        {"--extra-interval", "-3"},
        {"--max-years", "1000"},
        {"--max-months", "1000"},
    };
    for (const auto& args : cases) {
        const Result r = RunCli(args);
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);
        EXPECT_NE(r.err.find(args[0] == "stray" ? "stray" : args[0].substr(0, 6)),
                  std::string::npos);
    }
}

// Values of the settings file are limited to their fields as typed values are, and a lone CR ends
// a line there: no control character of the file reaches the output.
TEST(Cli, SettingsFileValuesAreLimitedAndCleaned) {
    TempDir dir;
    const fs::path ini = dir.path / "velunara.INI";
    std::ofstream(ini, std::ios::binary)
        << "[General]\r\nLanguage=0\r\nCurrency=EUR\x1B\rCsvSeparatorIndex=2\r\n"
           "[Conditions]\r\nInitialLoan=1E20\r\nNominalInterestRate=-5\r\n"
           "InitialRepaymentRate=0.02\r\nMaxTermYears=1\r\nMaxTermMonths=0\r\n";
    const Result r =
        RunCli({"--settings", ini.string(), "--format", "csv", "--decimal-separator", "."});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Parameter,Value,Unit,Value,Unit");  // the separator after the lone CR
    EXPECT_EQ(lines[1], "Initial loan,9999999999999.99,EUR");
    EXPECT_EQ(lines[2], "Nominal interest rate,0.00,%");
    EXPECT_EQ(r.out.find('\x1B'), std::string::npos);
}

TEST(Cli, ConditionLimitsAreThoseOfTheFields) {
    // A two-decimal field holds 16 characters: 13 digits, the separator and two decimals; the
    // maximum term fields hold 3 digits; whole numbers end at the 32-bit limit.
    const Result loan = RunCli({"--loan", "10000000000000"});
    EXPECT_EQ(loan.err,
              "velunara-cli: value '10000000000000' for option '--loan' is out of range 0 to "
              "9999999999999.99\n");
    const Result years = RunCli({"--max-years", "1000"});
    EXPECT_EQ(years.err,
              "velunara-cli: value '1000' for option '--max-years' is out of range 0 to 999\n");

    const std::vector<std::vector<std::string>> accepted = {
        {"--loan", "9999999999999.99", "--max-years", "999", "--max-months", "999"},
        {"--rate", "0", "--inflation", "0", "--extra", "9999999999999,99"},
        {"--interval", "1200", "--extra-interval", "0", "--inflation", "99.99"},
    };
    for (const auto& args : accepted) {
        const Result r = RunCli(Join(args, {"--format", "csv"}));
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.find("INF"), std::string::npos);
        EXPECT_EQ(r.out.find("NAN"), std::string::npos);
    }
}

TEST(Cli, DashAndDevStdoutPrintTheFileBytesInsteadOfReplacingAFile) {
    const std::string expected =
        ReadFile(fs::path(VELUNARA_FIXTURES_DIR) / "cli" / "worked_example_en.txt");
    const std::vector<std::string> args =
        Join(kWorkedExample, {"--format", "txt", "--lang", "en", "--decimal-separator", "."});
    // Standard output is a file of the test's own directory here.
    for (const char* name : {"-", "/dev/stdout"}) {
        SCOPED_TRACE(name);
        const Result r = RunCli(Join(args, {"--output", name}));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, expected);
    }
    const Result graph = RunCli({"--format", "emf", "--output", "-"});
    EXPECT_EQ(graph.status, 0) << graph.err;
    ASSERT_GE(graph.out.size(), 44u);
    EXPECT_EQ(graph.out.substr(40, 4), " EMF");
}

TEST(Cli, DecimalSeparatorFollowsTheLocaleNameEvenWhenItIsNotInstalled) {
    // Locale names the C library on this machine most likely cannot load: the separator still
    // follows their language and territory, as in the window.
    const struct {
        const char* locale;
        const char* loanField;
    } cases[] = {
        {"de_DE.UTF-8", "Initial loan;100000,00;\xE2\x82\xAC"},
        {"de_CH.UTF-8", "Initial loan;100000.00;\xE2\x82\xAC"},
        // A modifier does not hide the territory whose separator differs from its language's.
        {"de_CH.UTF-8@euro", "Initial loan;100000.00;\xE2\x82\xAC"},
        {"en_DE@euro", "Initial loan;100000,00;\xE2\x82\xAC"},
        {"en_US.UTF-8", "Initial loan;100000.00;\xE2\x82\xAC"},
        {"C", "Initial loan;100000.00;\xE2\x82\xAC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const Result r = RunCli({"--format", "csv", "--separator", "semicolon"}, c.locale);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto lines = Lines(r.out);
        ASSERT_GT(lines.size(), 1u);
        EXPECT_EQ(lines[1], c.loanField);
    }
}

}  // namespace

namespace {

// A loan at an interest rate of 1000000 % with an annuity of 1 every 12 months (raised to the
// interest of a step) still gives a metafile: the graph's layout arithmetic stays in range, also
// in the build with the sanitizers.
TEST(Cli, GraphOfALoanThatGrowsWithoutEndIsWritten) {
    TempDir dir;
    const fs::path target = dir.path / "runaway.emf";
    const Result r = RunCli({"--rate", "1000000", "--annuity", "1", "--interval", "12", "--format",
                             "emf", "--output", target.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bytes = ReadFile(target);
    ASSERT_GE(bytes.size(), 88u);
    EXPECT_EQ(bytes.substr(40, 4), " EMF");
}

// ---------------------------------------------------------------------------------------------
// The comparison of offers.

// Three offers on common conditions: a derived annuity, a given annuity that pays the loan off
// within the term, and an unnamed quarterly offer with extraordinary repayments.
const std::vector<std::string> kThreeOffers = {
    "--loan",           "250000", "--max-years", "10",     "--max-months", "0",
    "--inflation",      "2",      "--offer",     "Bank A", "--rate",       "3.5",
    "--repayment-rate", "0.2",    "--offer",     "Bank B", "--rate",       "3.8",
    "--annuity",        "2600",   "--offer",     "",       "--rate",       "3.2",
    "--repayment-rate", "0.15",   "--interval",  "3",      "--extra",      "5000",
    "--extra-interval", "12"};

TEST(Cli, ComparesOffersAsTheFixturesShow) {
    const ExportCase cases[] = {
        {"compare_three_offers_en.txt",
         Join(kThreeOffers, {"--format", "txt", "--lang", "en", "--decimal-separator", "."})},
        {"compare_three_offers_de.csv",
         Join(kThreeOffers, {"--format", "csv", "--lang", "de", "--decimal-separator", ",",
                             "--separator", "semicolon"})},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string expected = ReadFile(fs::path(VELUNARA_FIXTURES_DIR) / "cli" / c.fixture);
        ASSERT_FALSE(expected.empty());
        const fs::path saved = dir.path / c.fixture;
        const Result written = RunCli(Join(c.args, {"--output", saved.string()}));
        ASSERT_EQ(written.status, 0) << written.err;
        EXPECT_EQ(ReadFile(saved), expected);
        const Result printed = RunCli(c.args);
        ASSERT_EQ(printed.status, 0) << printed.err;
        EXPECT_EQ(printed.out, AsPrinted(expected));
    }
}

// The comparison states what it assumes: the details an offer is given on the command line are
// rows of its conditions, after the maximum term; the rest of the table is that of the fixture.
TEST(Cli, TheComparisonListsTheDetailsGivenToAnOffer) {
    const std::string fixture = AsPrinted(
        ReadFile(fs::path(VELUNARA_FIXTURES_DIR) / "cli" / "compare_three_offers_de.csv"));
    const std::vector<std::string> plain = Lines(fixture);
    ASSERT_EQ(plain[9], "maximale Laufzeit;120;120;120;Monate;");
    // The third offer follows at 5 % and repays 10000 in month 24.
    const Result r = RunCli(Join(
        kThreeOffers, {"--follow-up-rate", "5", "--special", "24:10000", "--format", "csv",
                       "--lang", "de", "--decimal-separator", ",", "--separator", "semicolon"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_GT(lines.size(), 12u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 10),
              std::vector<std::string>(plain.begin(), plain.begin() + 10));
    EXPECT_EQ(lines[10], "Sondertilgung 1;keine;keine;10000,00 im Monat 24;\u20ac;");
    EXPECT_EQ(lines[11], "Anschlusszins;3,50;3,80;5,00;%;");
    // Then the results; without costs the effective rate is the compounded nominal rate still.
    EXPECT_EQ(lines[12], plain[10]);
}

// The fields of a CSV line.
std::vector<std::string> Fields(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::string field;
    for (const char c : line) {
        if (c == separator) {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    return fields;
}

TEST(Cli, EveryColumnOfTheComparisonIsTheCalculationOfItsOffer) {
    const std::vector<std::string> common = {"--decimal-separator", ".",        "--format", "csv",
                                             "--separator",         "semicolon"};
    const Result compared = RunCli(Join(kThreeOffers, common));
    ASSERT_EQ(compared.status, 0) << compared.err;
    const auto table = Lines(compared.out);
    ASSERT_EQ(table.size(), 29u);

    // Each offer alone, with the common conditions in front of its own.
    const std::vector<std::string> base(kThreeOffers.begin(), kThreeOffers.begin() + 8);
    const std::vector<std::vector<std::string>> own = {
        {"--rate", "3.5", "--repayment-rate", "0.2"},
        {"--rate", "3.8", "--annuity", "2600"},
        {"--rate", "3.2", "--repayment-rate", "0.15", "--interval", "3", "--extra", "5000",
         "--extra-interval", "12"}};
    // Rows (from 0) that both layouts hold alike: the conditions up to the inflation rate and
    // the results up to the remaining loan (after the comparison's two effective rates); the
    // term differs in its layout.
    const std::pair<size_t, size_t> rows[] = {{1, 1},   {2, 2},   {3, 3},   {4, 4},   {5, 5},
                                              {6, 6},   {7, 7},   {8, 8},   {11, 12}, {12, 13},
                                              {13, 14}, {14, 15}, {15, 16}, {16, 17}};
    for (size_t offer = 0; offer < own.size(); ++offer) {
        SCOPED_TRACE(offer);
        const Result single = RunCli(Join(Join(base, own[offer]), common));
        ASSERT_EQ(single.status, 0) << single.err;
        const auto lines = Lines(single.out);
        ASSERT_GT(lines.size(), 18u);
        for (const auto& [row, compared] : rows) {
            EXPECT_EQ(Fields(lines[row], ';').at(1), Fields(table[compared], ';').at(offer + 1))
                << lines[row];
        }
        // The term: years and months alone, months in the comparison.
        const auto term = Fields(lines[17], ';');
        EXPECT_EQ(std::stoi(term.at(1)) * 12 + std::stoi(term.at(3)),
                  std::stoi(Fields(table[18], ';').at(offer + 1)));
    }
}

// Conditions before the first --offer apply to every offer, an offer's own options override
// them, and an offer's payment option decides what drives its payment: an own annuity over a
// shared repayment rate, an own repayment rate over a shared annuity; without a payment option
// of its own the offer takes the shared one, and without any the default repayment rate. Each
// column must equal the single calculation of what wins.
TEST(Cli, AnOffersOwnOptionsOverrideTheSharedOnesAsInASingleCalculation) {
    struct Offer {
        std::vector<std::string> own;
        std::vector<std::string> single;  // the single calculation it must equal
    };
    struct Case {
        const char* name;
        std::vector<std::string> shared;
        std::vector<Offer> offers;
    };
    const Case cases[] = {
        {"shared annuity",
         {"--loan", "250000", "--rate", "5", "--annuity", "2600"},
         {{{"--repayment-rate", "0.2"},
           {"--loan", "250000", "--rate", "5", "--repayment-rate", "0.2"}},
          {{}, {"--loan", "250000", "--rate", "5", "--annuity", "2600"}},
          {{"--rate", "4", "--annuity", "1800"},
           {"--loan", "250000", "--rate", "4", "--annuity", "1800"}}}},
        {"shared repayment rate",
         {"--loan", "250000", "--repayment-rate", "0.3", "--max-years", "12"},
         {{{"--annuity", "2600"}, {"--loan", "250000", "--annuity", "2600", "--max-years", "12"}},
          {{}, {"--loan", "250000", "--repayment-rate", "0.3", "--max-years", "12"}},
          {{"--max-years", "5", "--max-months", "6"},
           {"--loan", "250000", "--repayment-rate", "0.3", "--max-years", "5", "--max-months",
            "6"}}}},
        {"no payment option",
         {"--inflation", "1.5"},
         {{{}, {"--inflation", "1.5"}},
          {{"--rate", "3", "--loan", "80000"},
           {"--inflation", "1.5", "--rate", "3", "--loan", "80000"}}}},
    };
    const std::vector<std::string> format = {"--decimal-separator", ".",        "--format", "csv",
                                             "--separator",         "semicolon"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.shared;
        for (const Offer& offer : c.offers) {
            args = Join(Join(args, {"--offer", ""}), offer.own);
        }
        const Result compared = RunCli(Join(args, format));
        ASSERT_EQ(compared.status, 0) << compared.err;
        const auto table = Lines(compared.out);
        ASSERT_GE(table.size(), 18u);
        // The comparison's row of a label, as the single calculation names it.
        const auto row = [&table](const std::string& label) {
            for (const std::string& line : table) {
                if (Fields(line, ';').at(0) == label) {
                    return Fields(line, ';');
                }
            }
            ADD_FAILURE() << "no row " << label;
            return std::vector<std::string>(10);
        };
        const size_t rows[] = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16};
        for (size_t i = 0; i < c.offers.size(); ++i) {
            SCOPED_TRACE(i);
            const Result single = RunCli(Join(c.offers[i].single, format));
            ASSERT_EQ(single.status, 0) << single.err;
            const auto lines = Lines(single.out);
            ASSERT_GT(lines.size(), 18u);
            for (const size_t r : rows) {
                const auto fields = Fields(lines[r], ';');
                EXPECT_EQ(fields.at(1), row(fields.at(0)).at(i + 1)) << lines[r];
            }
            // The maximum term and the term: years and months alone, months in the comparison.
            for (const size_t r : {size_t{9}, size_t{17}}) {
                const auto term = Fields(lines[r], ';');
                EXPECT_EQ(std::stoi(term.at(1)) * 12 + std::stoi(term.at(3)),
                          std::stoi(row(term.at(0)).at(i + 1)))
                    << lines[r];
            }
        }
    }
}

TEST(Cli, ComparesTheOffersKeptInASettingsFile) {
    TempDir dir;
    const fs::path ini = dir.path / "velunara.INI";
    std::ofstream(ini, std::ios::binary)
        << "[General]\r\nLanguage=1\r\nCurrency=EUR\r\n"
           "[Offers]\r\nCount=3\r\n"
           "Offer1=100000;0.06;2000;0.015;1;0;3;0;20;0;Erstes\r\n"
           "Offer2=100000;0.06;kaputt;0.015;1;0;3;0;20;0;Damaged\r\n"
           "Offer3=100000;0.05;1000;0.0058;3;1200;12;0.02;10;6;\r\n";
    const Result r = RunCli({"--settings", ini.string(), "--compare", "--format", "csv",
                             "--separator", "comma", "--decimal-separator", "."});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 29u);
    EXPECT_EQ(lines[0], "Parameter,Erstes,Angebot 2,Einheit,Bestes Angebot");
    EXPECT_EQ(lines[3], "monatliche Belastung (Annuität),2000.00,1000.00,EUR,");
    // The worked example repays in 58 months; the second offer, 13200 a year on 100000 at 5 %,
    // in 9 years 9 months (39 quarterly steps).
    EXPECT_EQ(lines[18], "Laufzeit,58,117,Monate,Erstes");

    // Common conditions apply to every kept offer.
    const Result larger = RunCli({"--settings", ini.string(), "--compare", "--loan", "200000",
                                  "--format", "csv", "--decimal-separator", "."});
    ASSERT_EQ(larger.status, 0) << larger.err;
    EXPECT_EQ(Lines(larger.out).at(1), "Anfangs-Darlehen;200000.00;200000.00;EUR;");
}

// Of the kept offers the comparison takes what reads and says on standard error what does not:
// the result is that of the same offers with what does not read left out.
TEST(Cli, ComparingKeptOffersSaysWhatCouldNotBeRead) {
    TempDir dir;
    auto a = velunara::ParseOfferEntry("100000;0.06;2000;0.015;1;0;3;0;10;0;Bank A");
    auto b = velunara::ParseOfferEntry("100000;0.05;2000;0.015;1;0;3;0;10;0;Bank B");
    ASSERT_TRUE(a && b);
    a->Details.SpecialRepayments = {{12, 5000}, {24, 3000}, {30, 1000}};
    a->Details.FollowUpRate = 0.08;
    for (int month = 1; month <= velunara::kMaxSpecialRepayments; ++month) {
        b->Details.SpecialRepayments.push_back({month, 100});
    }
    const std::string aDetails = *velunara::FormatOfferDetailsEntry(*a, '.');
    const std::string bDetails = *velunara::FormatOfferDetailsEntry(*b, '.');
    const std::string section =
        "[Offers]\r\nCount=2\r\nOffer1=" + velunara::FormatOfferEntry(*a, '.') +
        "\r\nOffer1Life=%A\r\n" + "Offer2=" + velunara::FormatOfferEntry(*b, '.') +
        "\r\nOffer2Life=%B\r\n";
    const auto file = [&](const std::string& name, const std::string& first,
                          const std::string& second) {
        std::string text = section;
        text.replace(text.find("%A"), 2, first);
        text.replace(text.find("%B"), 2, second);
        const fs::path path = dir.path / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    };
    const std::string damaged =
        file("damaged.INI", aDetails + " 36:nan", bDetails + " 51:100 52:100");
    const std::string clean = file("clean.INI", aDetails, bDetails);
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        const std::vector<std::string> args = {"--compare", "--format", "csv", "--lang", language};
        const Result read = RunCli(Join({"--settings", damaged}, args));
        const Result expected = RunCli(Join({"--settings", clean}, args));
        ASSERT_EQ(read.status, 0) << read.err;
        ASSERT_EQ(expected.status, 0) << expected.err;
        EXPECT_EQ(read.out, expected.out);
        EXPECT_EQ(expected.err, "");
        EXPECT_EQ(read.err,
                  std::string(language) == "en"
                      ? "velunara-cli: Could not read from the settings file for \"Bank A\": "
                        "some details. Could not read from the settings file for \"Bank B\": "
                        "the special repayments beyond the first 50.\n"
                      : "velunara-cli: Aus der Einstellungsdatei nicht gelesen f\xC3\xBCr "
                        "\xE2\x80\x9E"
                        "Bank A\xE2\x80\x9C: einige Details. Aus der Einstellungsdatei nicht "
                        "gelesen f\xC3\xBCr \xE2\x80\x9E"
                        "Bank B\xE2\x80\x9C: die Sondertilgungen nach den ersten 50.\n");
    }
}

TEST(Cli, ComparisonErrors) {
    TempDir dir;
    const fs::path empty = dir.path / "empty.INI";
    std::ofstream(empty, std::ios::binary) << "[General]\r\nLanguage=0\r\n";
    std::vector<std::string> nine;
    for (int i = 1; i <= 9; ++i) {
        nine.emplace_back("--offer");
        nine.push_back(std::to_string(i));
    }
    ExpectRefused(
        {
            {{"--compare"}, "needs offers"},
            {{"--settings", empty.string(), "--compare"}, "holds no offers"},
            {nine, "at most 8 offers"},
            {{"--offer", "A", "--rate", "-1"}, "out of range"},
            {{"--offer", "A", "--format", "emf"}, "needs '--output FILE'"},
        },
        Said::Within);
    // Eight offers, the most there may be, are compared.
    const std::vector<std::string> eight(nine.begin(), nine.end() - 2);
    const Result most = RunCli(Join(eight, {"--format", "csv", "--separator", "semicolon"}));
    EXPECT_EQ(most.status, 0) << most.err;
    const auto lines = Lines(most.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Parameter;1;2;3;4;5;6;7;8;Unit;Best");
}

// Two offers of 100,000 with 600 a month and 10 years fixed: 3.8 % without costs against 3.3 %
// with a 5 % disagio. Expected figures from tests/fixtures/effective_rate/reference.py, run by
// hand (schedule rebuilt from the loan rules, rate solved by decimal bisection).
const std::vector<std::string> kCostOffers = {"--loan",
                                              "100000",
                                              "--annuity",
                                              "600",
                                              "--max-years",
                                              "10",
                                              "--max-months",
                                              "0",
                                              "--inflation",
                                              "0",
                                              "--offer",
                                              "A",
                                              "--rate",
                                              "3.8",
                                              "--offer",
                                              "B",
                                              "--rate",
                                              "3.3",
                                              "--disagio",
                                              "5",
                                              "--currency",
                                              "EUR",
                                              "--decimal-separator",
                                              "."};

TEST(Cli, CostsEnterBothEffectiveRatesAndTheBestMarks) {
    const Result r =
        RunCli(Join(kCostOffers, {"--format", "csv", "--separator", "comma", "--lang", "en"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    const auto row = [&](const std::string& label) -> std::string {
        for (const std::string& line : lines) {
            if (line.starts_with(label + ",")) {
                return line;
            }
        }
        return "no row " + label;
    };
    EXPECT_EQ(row("Fee at payout"), "Fee at payout,0.00,0.00,EUR,");
    EXPECT_EQ(row("Disagio"), "Disagio,0.00,5.00,%,");
    EXPECT_EQ(row("Payout"), "Payout,100000.00,95000.00,EUR,");
    // The lower nominal rate loses once the disagio counts: 3.99 % and 4.14 % against 3.87 %.
    EXPECT_EQ(row("Effective annual rate (until repaid)"),
              "Effective annual rate (until repaid),3.87,3.99,%,A");
    EXPECT_EQ(row("Effective annual rate (fixed period)"),
              "Effective annual rate (fixed period),3.87,4.14,%,A");
    // Over the whole life B still costs less: 33,952.26 interest and 5,000 disagio against
    // 42,388.39 interest.
    EXPECT_EQ(row("Total cost until repaid (interest and fees)"),
              "Total cost until repaid (interest and fees),42388.39,38952.26,EUR,B");

    // The text layout names the costs included, and those never included.
    const Result text = RunCli(Join(kCostOffers, {"--lang", "de"}));
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Enthalten: Zinsen, Disagio."), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Notar- und Grundbuchkosten"), std::string::npos);
}

TEST(Cli, CostsOfOneCalculationFollowItsUnchangedLayout) {
    const std::vector<std::string> loan = {
        "--loan",      "100000", "--rate",      "3.3", "--annuity",           "600",
        "--max-years", "10",     "--inflation", "0",   "--decimal-separator", "."};
    for (const char* format : {"txt", "csv"}) {
        SCOPED_TRACE(format);
        const Result plain = RunCli(Join(loan, {"--format", format}));
        const Result costs = RunCli(Join(loan, {"--format", format, "--disagio", "5"}));
        ASSERT_EQ(plain.status, 0) << plain.err;
        ASSERT_EQ(costs.status, 0) << costs.err;
        ASSERT_TRUE(costs.out.starts_with(plain.out));
        const std::string added = costs.out.substr(plain.out.size());
        EXPECT_NE(added.find("4.14"), std::string::npos) << added;
        EXPECT_NE(added.find("3.99"), std::string::npos) << added;
        EXPECT_NE(added.find("95000.00"), std::string::npos) << added;
    }
}

TEST(Cli, CostOptionsOutsideTheirRange) {
    ExpectRefused(
        {
            {{"--fee", "-1"},
             "value '-1' for option '--fee' is out of range 0 to 9999999999999.99"},
            {{"--disagio", "100.01"},
             "value '100.01' for option '--disagio' is out of range 0 to 100.00"},
            {{"--offer", "A", "--monthly-fee", "x"},
             "invalid value 'x' for option '--monthly-fee'"},
            {{"--monthly-fee", "nan"}, "option '--monthly-fee'"},
        },
        Said::Within);
}

TEST(Cli, WritesTheComparisonGraphAsAMetafile) {
    TempDir dir;
    const fs::path target = dir.path / "offers.emf";
    const Result r = RunCli(Join(kThreeOffers, {"--format", "emf", "--output", target.string()}));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bytes = ReadFile(target);
    ASSERT_GE(bytes.size(), 88u);
    EXPECT_EQ(bytes.substr(40, 4), " EMF");
    EXPECT_EQ(LittleEndian32(bytes, 16), 624u);
    EXPECT_EQ(LittleEndian32(bytes, 20), 412u);
    EXPECT_EQ(LittleEndian32(bytes, 48), bytes.size());
    // The legend names the offers in the metafile's code page.
    EXPECT_NE(bytes.find("Bank B"), std::string::npos);
}

// The loan's whole life and the JSON output.

velunara::test_support::SchemaCheck Schema() {
    return velunara::test_support::SchemaCheck(velunara::test_support::ToolSchema());
}

using velunara::test_support::ProblemLines;

// The document the tool printed; every one a test reads must match the schema.
nlohmann::json Json(const Result& r) {
    return velunara::test_support::CheckedDocument(r.out);
}

TEST(CliJson, OutputMatchesItsSchema) {
    const std::vector<std::vector<std::string>> runs = {
        Join(kWorkedExample, {"--format", "json"}),
        {"--loan", "100000", "--rate", "4.5", "--annuity", "458.33", "--max-years", "10",
         "--follow-up-rate", "7", "--special", "24:5000", "--special", "5:100",
         "--repayment-free-months", "2", "--format", "json"},
        {"--loan", "5000", "--payoff-years", "3", "--follow-up-annuity", "10", "--format", "json"},
        Join(kThreeOffers, {"--format", "json", "--offer", "D", "--follow-up-years", "5"}),
    };
    auto schema = Schema();
    for (const auto& args : runs) {
        SCOPED_TRACE(args.back());
        const Result r = RunCli(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(ProblemLines(schema.Problems(Json(r))), "");
    }
}

TEST(CliJson, SchemaRefusesWhatBreaksTheContract) {
    const Result r = RunCli(Join(kWorkedExample, {"--format", "json"}));
    ASSERT_EQ(r.status, 0) << r.err;
    auto schema = Schema();
    const nlohmann::json good = Json(r);
    nlohmann::json lacking = good;
    lacking["results"].erase("remaining_loan");
    nlohmann::json text = good;
    text["life"]["repaid"] = "yes";
    nlohmann::json fraction = good;
    fraction["schedule"][0]["month"] = 1.5;
    nlohmann::json stress = good;
    stress["life"]["stress"].erase(0);
    for (const nlohmann::json& bad : {lacking, text, fraction, stress}) {
        EXPECT_FALSE(schema.Problems(bad).empty());
    }
    EXPECT_TRUE(schema.Problems(good).empty());
}

// A consumer magazine's table (test.de): 100 000 at 4.5 % with 458.33 a month for ten years, the
// rest at 8 % repaid within a total of 20 years: 1 060 euros a month (1 060.42 recomputed).
// A bank's follow-up calculator (biallo.de): 100 000 at 3.97 % with 1 000 extra a year is repaid
// in ten years with 929.20 a month.
TEST(CliJson, ReproducesPublishedWorkedExamples) {
    Result r = RunCli({"--loan", "100000", "--rate", "4.5", "--annuity", "458.33", "--max-years",
                       "10", "--inflation", "0", "--follow-up-rate", "8", "--follow-up-years", "10",
                       "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json j = Json(r);
    EXPECT_EQ(j["results"]["remaining_loan"], 87400.68);
    EXPECT_EQ(j["life"]["annuity"], 1060.42);
    EXPECT_EQ(j["life"]["term_months"], 240);
    EXPECT_EQ(j["life"]["repaid"], true);
    EXPECT_EQ(j["conditions"]["follow_up_years"], 10);

    r = RunCli({"--loan", "100000", "--rate", "3.97", "--extra", "1000", "--extra-interval", "12",
                "--max-years", "10", "--inflation", "0", "--payoff-years", "10", "--format",
                "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    j = Json(r);
    EXPECT_EQ(j["conditions"]["annuity"], 929.20);
    EXPECT_EQ(j["results"]["remaining_loan"], 0.0);
    EXPECT_EQ(j["results"]["term_months"], 120);
    EXPECT_EQ(j["life"]["annuity"], nullptr);  // nothing left after the fixed period
    EXPECT_EQ(j["schedule"].size(), 120u);
    EXPECT_EQ(j["schedule"][11]["payment"], 1929.20);  // the first year's extra repayment

    // The text layout shows the solved annuity and the repayment rate that follows from it
    // (929.20 / 100000 - 3.97 % / 12 = 0.60 %), as if typed into the annuity field.
    r = RunCli({"--loan", "100000", "--rate", "3.97", "--extra", "1000", "--extra-interval", "12",
                "--max-years", "10", "--inflation", "0", "--payoff-years", "10"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Monthly rate (annuity)                            929.20"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Initial monthly repayment rate                      0.60 %"),
              std::string::npos)
        << r.out;
}

TEST(CliJson, NotRepaidIsAResultAndComparisonsListOffers) {
    // At 7 % the unchanged 458.33 no longer covers the interest on the rest.
    Result r = RunCli({"--loan", "100000", "--rate", "4.5", "--annuity", "458.33", "--max-years",
                       "10", "--follow-up-rate", "7", "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json j = Json(r);
    EXPECT_EQ(j["life"]["repaid"], false);
    EXPECT_EQ(j["life"]["term_months"], nullptr);
    EXPECT_EQ(j["life"]["stress"][0]["rate_percent"], 8.0);
    EXPECT_EQ(j["life"]["stress"][0]["repaid"], false);

    r = RunCli({"--special", "12:1000", "--compare", "--offer", "A", "--offer", "B", "--special",
                "6:2000", "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    j = Json(r);
    ASSERT_EQ(j["offers"].size(), 2u);
    EXPECT_EQ(j["offers"][0]["name"], "A");
    EXPECT_EQ(j["offers"][0]["conditions"]["special_repayments"][0]["month"], 12);
    // An offer's own special repayments replace the common ones.
    EXPECT_EQ(j["offers"][1]["conditions"]["special_repayments"].size(), 1u);
    EXPECT_EQ(j["offers"][1]["conditions"]["special_repayments"][0]["amount"], 2000.0);
    // Both start alike; B repays 2 000 more in month 6, A 1 000 more in month 12.
    const auto repayment = [&](int offer, int step) {
        return j["offers"][offer]["schedule"][step]["repayment"].get<double>();
    };
    EXPECT_EQ(repayment(0, 4), repayment(1, 4));
    EXPECT_DOUBLE_EQ(repayment(1, 5) - repayment(0, 5), 2000.0);
    EXPECT_GT(repayment(0, 11), 2000.0);
    EXPECT_LT(repayment(1, 11), 2000.0);
}

TEST(CliJson, EffectiveRatesWithCostsAndWithoutARate) {
    auto schema = Schema();
    // The comparison of kCostOffers (figures of the reference script, see above).
    const Result compared = RunCli(Join(kCostOffers, {"--format", "json"}));
    ASSERT_EQ(compared.status, 0) << compared.err;
    const nlohmann::json offers = Json(compared)["offers"];
    EXPECT_EQ(ProblemLines(schema.Problems(Json(compared))), "");
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0]["effective_rate"],
              nlohmann::json::parse(R"({"apr_percent": 3.87, "fixed_period_percent": 3.87,
                                        "payout": 100000.0, "fees_fixed_period": 0.0})"));
    EXPECT_EQ(offers[1]["effective_rate"]["apr_percent"], 3.99);
    EXPECT_EQ(offers[1]["effective_rate"]["fixed_period_percent"], 4.14);
    EXPECT_EQ(offers[1]["effective_rate"]["payout"], 95000.0);
    EXPECT_EQ(offers[1]["conditions"]["disagio_percent"], 5.0);
    EXPECT_EQ(offers[1]["life"]["total_cost"], 38952.26);
    EXPECT_EQ(offers[0]["life"]["total_cost"], 42388.39);

    // One calculation whose loan is never repaid (interest alone): no rate until repaid, never a
    // number made up; over the fixed period the rest is paid at its end.
    const Result none = RunCli({"--loan", "1000", "--rate", "5", "--repayment-rate", "0",
                                "--max-years", "1", "--fee", "10", "--format", "json"});
    ASSERT_EQ(none.status, 0) << none.err;
    const nlohmann::json rate = Json(none)["effective_rate"];
    EXPECT_TRUE(rate["apr_percent"].is_null());
    EXPECT_TRUE(rate["fixed_period_percent"].is_number());
    EXPECT_EQ(rate["payout"], 990.0);
    EXPECT_EQ(ProblemLines(schema.Problems(Json(none))), "");
}

TEST(CliJson, BadWholeLifeInputNamesTheOption) {
    std::vector<std::string> many;
    for (int i = 1; i <= 51; ++i) {
        many.push_back("--special");
        many.push_back(std::to_string(i) + ":10");
    }
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--special", "0:100"}, "'--special'"},
        {{"--special", "3:-5"}, "'--special'"},
        {{"--special", "3"}, "'--special'"},
        {{"--special", "x:5"}, "'--special'"},
        {many, "'--special' is given more than 50 times"},
        {{"--repayment-free-months", "-1"}, "'--repayment-free-months'"},
        {{"--repayment-free-months", "1201"}, "'--repayment-free-months'"},
        {{"--payoff-years", "0"}, "'--payoff-years'"},
        {{"--payoff-years", "10", "--repayment-rate", "2"}, "'--payoff-years'"},
        {{"--follow-up-rate", "-1"}, "'--follow-up-rate'"},
        {{"--follow-up-rate", "abc"}, "'--follow-up-rate'"},
        {{"--follow-up-annuity", "-3"}, "'--follow-up-annuity'"},
        {{"--follow-up-years", "101"}, "'--follow-up-years'"},
        {{"--follow-up-years", "5", "--follow-up-annuity", "300"}, "exclude each other"},
        {{"--offer", "A", "--special", "0:1"}, "'--special'"},
        // Amounts below a cent, as the message says.
        {{"--special", "3:0.004"}, "out of range 0.01 to"},
        {{"--special", "3:0,009"}, "out of range 0.01 to"},
        {{"--offer", "A", "--special", "3:0.004"}, "out of range 0.01 to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(Cli, AnOptionNameIsNoValue) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--loan", "1000", "--output", "--compare"}, "option '--output' needs a value"},
        {{"--offer", "--loan", "5000"}, "option '--offer' needs a value"},
        {{"--currency", "--lang=de"}, "Option '--currency' braucht einen Wert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, std::string("velunara-cli: ") + c.message + "\n");
    }
    EXPECT_FALSE(fs::exists("--compare"));
    // A file name that only starts with dashes is a file name.
    const fs::path dashes = dir.path / "--x";
    const Result written = RunCli({"--output", dashes.string(), "--loan", "1000"});
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_TRUE(fs::exists(dashes));
}

TEST(Cli, LimitsAndMessagesAgreeAndEchoesStayShortAndReadable) {
    const Result inflation = RunCli({"--inflation", "500"});
    EXPECT_EQ(inflation.err,
              "velunara-cli: value '500' for option '--inflation' is out of range 0 to 99.99\n");
    const Result interval = RunCli({"--interval", "1201"});
    EXPECT_EQ(interval.err,
              "velunara-cli: value '1201' for option '--interval' is out of range 0 to 1200\n");

    // A name of 100 bytes that are no UTF-8 is refused, not taken for 100 short characters.
    const Result stray = RunCli({"--offer", std::string(100, '\x80')});
    EXPECT_EQ(stray.status, 2);
    EXPECT_NE(stray.err.find("is not valid UTF-8"), std::string::npos) << stray.err;
    EXPECT_NE(stray.err.find("'\\x80\\x80"), std::string::npos) << stray.err;

    // A long argument is cut, bytes that are no text are written as \xNN.
    const Result longArgument = RunCli({"--loan", std::string(10000, '7')});
    EXPECT_EQ(longArgument.err, "velunara-cli: invalid value '" + std::string(60, '7') +
                                    "...' for option '--loan'\n");
    const Result raw = RunCli({"--format", "t\xFFx\x1B"});
    EXPECT_EQ(raw.err, "velunara-cli: invalid value 't\\xFFx\\x1B' for option '--format'\n");
}

TEST(Cli, EveryMessageInGermanWithLangDe) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--bogus", "--lang", "de"}, "unbekannte Option '--bogus'"},
        {{"--lang", "de", "stray"}, "unerwartetes Argument 'stray'"},
        {{"--lang=de", "--help=yes"}, "Option '--help' nimmt keinen Wert"},
        {{"--lang", "de", "--loan"}, "Option '--loan' braucht einen Wert"},
        {{"--lang", "de", "--loan", "12a"},
         "ung\xC3\xBCltiger Wert '12a' f\xC3\xBCr Option '--loan'"},
        {{"--lang", "de", "--inflation", "500"},
         "Wert '500' f\xC3\xBCr Option '--inflation' liegt au\xC3\x9F"
         "erhalb des Bereichs 0 bis 99.99"},
        {{"--lang", "de", "--format", "emf"}, "Option '--format emf' braucht '--output DATEI'"},
        {{"--lang", "de", "--compare"},
         "Option '--compare' braucht Angebote: '--offer NAME' oder '--settings DATEI'"},
        {{"--lang", "de", "--settings", "/nonexistent/v.INI"},
         "Einstellungsdatei '/nonexistent/v.INI' kann nicht gelesen werden"},
        {{"--lang", "de", "--offer", "\xC3"},
         "Angebotsname '\\xC3' ist kein g\xC3\xBCltiges UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, std::string("velunara-cli: ") + c.message + "\n");
    }
}

TEST(Cli, AFailedWriteSaysTheSystemsReasonAfterTheMessage) {
    TempDir dir;
    const fs::path missing = dir.path / "missing" / "plan.txt";
    const Result english = RunCli({"--output", missing.string()});
    EXPECT_EQ(english.status, 1);
    EXPECT_EQ(english.err, "velunara-cli: File " + missing.string() +
                               " cannot be created. No such file or directory.\n");
    const Result german =
        RunCli({"--lang", "de", "--format", "emf", "--output", dir.path.string()});
    EXPECT_EQ(german.status, 1);
    EXPECT_EQ(german.err, "velunara-cli: Datei " + dir.path.string() +
                              " kann nicht erstellt werden. Ist ein Verzeichnis.\n");
}

// Every option of a number accepts the limits of its field and refuses one step beyond them,
// naming the range, as the window's controls and the settings file limit the same field.
TEST(Cli, EveryNumberOptionTakesTheLimitsOfItsField) {
    struct Case {
        const char* option;
        const char* least;
        const char* belowLeast;
        const char* largest;
        const char* aboveLargest;
        const char* range;  // as the message names it
        // The message when the largest value is refused with the default loan (a fee or disagio
        // that leaves no payout), nullptr when it is accepted.
        const char* largestRefused = nullptr;
    };
    const Case cases[] = {
        {"--loan", "0", "-0.01", "9999999999999.99", "10000000000000", "9999999999999.99"},
        {"--rate", "0", "-0.01", "9999999999999.99", "10000000000000", "9999999999999.99"},
        {"--interval", "0", "-1", "1200", "1201", "1200"},
        {"--extra-interval", "0", "-1", "1200", "1201", "1200"},
        {"--inflation", "0", "-0.01", "99.99", "100", "99.99"},
        {"--max-years", "0", "-1", "999", "1000", "999"},
        {"--max-months", "0", "-1", "999", "1000", "999"},
        {"--repayment-free-months", "0", "-1", "1200", "1201", "0 to 1200"},
        {"--payoff-years", "1", "0", "100", "101", "1 to 100"},
        {"--follow-up-rate", "0", "-0.01", "99.99", "100", "0 to 99.99"},
        {"--follow-up-annuity", "0", "-0.01", "9999999999999.99", "10000000000000",
         "0 to 9999999999999.99"},
        {"--follow-up-years", "1", "0", "100", "101", "1 to 100"},
        {"--fee", "0", "-0.01", "9999999999999.99", "10000000000000", "0 to 9999999999999.99",
         "leave no payout of the loan of 100000.00"},
        {"--disagio", "0", "-0.01", "100", "100.01", "0 to 100.00",
         "leave no payout of the loan of 100000.00"},
        {"--monthly-fee", "0", "-0.01", "9999999999999.99", "10000000000000",
         "0 to 9999999999999.99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        for (const char* accepted : {c.least, c.largest}) {
            const Result r = RunCli({"--max-years", "1", c.option, accepted});
            if (accepted == c.largest && c.largestRefused != nullptr) {
                EXPECT_EQ(r.status, 2) << accepted;
                EXPECT_NE(r.err.find(c.largestRefused), std::string::npos) << r.err;
            } else {
                EXPECT_EQ(r.status, 0) << accepted << ": " << r.err;
            }
        }
        for (const char* refused : {c.belowLeast, c.aboveLargest}) {
            const Result r = RunCli({std::string(c.option) + "=" + refused});
            EXPECT_EQ(r.status, 2) << refused;
            EXPECT_NE(r.err.find(c.range), std::string::npos) << r.err;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Plans that are not the one asked for, the whole life of one calculation, and sums until repaid.

// The help's worked example: 100 000 at 4.5 % with 458.33 a month for ten years, then 8 %.
const std::vector<std::string> kFollowUpExample = {
    "--loan",      "100000", "--rate",      "4.5", "--annuity",           "458.33",
    "--max-years", "10",     "--inflation", "0",   "--decimal-separator", ".",
    "--currency",  "EUR"};

// A target term that no annuity meets is said, never answered with a plan of another annuity:
// the repayment-free months outlast it, or the first step ends after it.
TEST(Cli, ATargetTermThatNoAnnuityMeetsEndsWithAMessage) {
    ExpectRefused(
        {
            {{"--payoff-years", "1", "--repayment-free-months", "24", "--format", "json"},
             "velunara-cli: no annuity repays the loan within '--payoff-years 1'\n"},
            {{"--payoff-years", "2", "--repayment-free-months", "24", "--format", "csv"},
             "velunara-cli: no annuity repays the loan within '--payoff-years 2'\n"},
            {{"--payoff-years", "5", "--interval", "120", "--lang", "de"},
             "velunara-cli: keine Annuit\xC3\xA4t tilgt das Darlehen innerhalb von '--payoff-years "
             "5'\n"},
            {{"--offer", "A", "--offer", "B", "--payoff-years", "1", "--repayment-free-months",
              "24", "--format", "json"},
             "velunara-cli: offer 'B': no annuity repays the loan within '--payoff-years 1'\n"},
            {{"--payoff-years", "1", "--repayment-free-months", "12", "--compare", "--offer", "",
              "--lang", "de"},
             "velunara-cli: Angebot 'Angebot 1': keine Annuit\xC3\xA4t tilgt das Darlehen "
             "innerhalb "
             "von '--payoff-years 1'\n"},
        },
        Said::Exactly);
    // One year more than the repayment-free months leaves room: the annuity is solved.
    const Result met =
        RunCli({"--payoff-years", "3", "--repayment-free-months", "24", "--format", "json"});
    ASSERT_EQ(met.status, 0) << met.err;
    EXPECT_EQ(Json(met)["life"]["term_months"].get<int>() <= 36, true);
}

// The whole life follows the layout of one calculation, which stays as it is, with the rows the
// comparison shows. Figures of the help's worked example (the follow-up instalment of 1 060 a
// month is a consumer magazine's, see ReproducesPublishedWorkedExamples); the stress rows were
// recomputed by a separate script that solves each follow-up instalment on the cent-rounded
// schedule (at + 2 points: 1 155.01 a month, 93 600.09 interest in all).
TEST(Cli, TheWholeLifeFollowsTheUnchangedLayoutOfOneCalculation) {
    struct Case {
        const char* name;
        std::vector<std::string> format;
        std::vector<std::string> life;
        std::vector<std::string> added;  // the lines after the layout
    };
    const Case cases[] = {
        {"text, repaid within ten more years",
         {"--format", "txt"},
         {"--follow-up-rate", "8", "--follow-up-years", "10"},
         {"", "Annuity after the fixed-rate period                  1060.42 EUR",
          "Total term to full repayment                             240 months",
          "Total interest to full repayment                    82248.45 EUR",
          "Total paid to full repayment                       182248.45 EUR",
          "Total term, follow-up rate + 1 %-points                  240 months",
          "Total interest, follow-up rate + 1 %-points         87857.70 EUR",
          "Total term, follow-up rate + 2 %-points                  240 months",
          "Total interest, follow-up rate + 2 %-points         93600.09 EUR",
          "Total term, follow-up rate + 3 %-points                  240 months",
          "Total interest, follow-up rate + 3 %-points         99472.51 EUR"}},
        {"csv in German, the instalment kept: never repaid",
         {"--format", "csv", "--lang", "de", "--decimal-separator", ",", "--separator",
          "semicolon"},
         {"--follow-up-rate", "8"},
         {"", "Annuit\xC3\xA4t nach der Zinsbindung;458,33;EUR",
          "Gesamtlaufzeit bis zur Tilgung;;Monate",
          "Zinsen bis zur vollst\xC3\xA4ndigen Tilgung;;EUR", "Gesamtzahlung bis zur Tilgung;;EUR",
          "Gesamtlaufzeit, Anschlusszins + 1 %-Punkte;;Monate",
          "Zinsen gesamt, Anschlusszins + 1 %-Punkte;;EUR",
          "Gesamtlaufzeit, Anschlusszins + 2 %-Punkte;;Monate",
          "Zinsen gesamt, Anschlusszins + 2 %-Punkte;;EUR",
          "Gesamtlaufzeit, Anschlusszins + 3 %-Punkte;;Monate",
          "Zinsen gesamt, Anschlusszins + 3 %-Punkte;;EUR"}},
        {"text, the instalment kept: never repaid",
         {"--format", "txt"},
         {"--follow-up-rate", "8"},
         {"", "Annuity after the fixed-rate period                   458.33 EUR",
          "Total term to full repayment                      not repaid",
          "Total interest to full repayment                  not repaid",
          "Total paid to full repayment                      not repaid",
          "Total term, follow-up rate + 1 %-points           not repaid",
          "Total interest, follow-up rate + 1 %-points       not repaid",
          "Total term, follow-up rate + 2 %-points           not repaid",
          "Total interest, follow-up rate + 2 %-points       not repaid",
          "Total term, follow-up rate + 3 %-points           not repaid",
          "Total interest, follow-up rate + 3 %-points       not repaid"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result plain = RunCli(Join(kFollowUpExample, c.format));
        const Result life = RunCli(Join(Join(kFollowUpExample, c.format), c.life));
        ASSERT_EQ(plain.status, 0) << plain.err;
        ASSERT_EQ(life.status, 0) << life.err;
        ASSERT_TRUE(life.out.starts_with(plain.out)) << life.out;
        EXPECT_EQ(Lines(life.out.substr(plain.out.size())), c.added);
    }
}

// The whole life comes before the costs, which keep their lines; a file of the whole life is the
// one printed, in the window's code page.
TEST(Cli, TheWholeLifeComesBeforeTheCostsAndIsSavedAsPrinted) {
    TempDir dir;
    const std::vector<std::string> args =
        Join(kFollowUpExample, {"--follow-up-rate", "8", "--follow-up-years", "10", "--disagio",
                                "5", "--lang", "de", "--currency", "\xE2\x82\xAC"});
    const Result printed = RunCli(args);
    ASSERT_EQ(printed.status, 0) << printed.err;
    const size_t life = printed.out.find("Annuit\xC3\xA4t nach der Zinsbindung");
    const size_t costs = printed.out.find("Auszahlungsbetrag");
    ASSERT_NE(life, std::string::npos);
    ASSERT_NE(costs, std::string::npos);
    EXPECT_LT(life, costs);
    const fs::path saved = dir.path / "plan.txt";
    const Result written = RunCli(Join(args, {"--output", saved.string()}));
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(AsPrinted(ReadFile(saved)), printed.out);
}

// Sums until repaid are null where the loan is not repaid, and wherever they are numbers all that
// was paid is the loan and its interest (special, extra and regular repayments together repay
// exactly the loan).
TEST(CliJson, SumsUntilRepaidAreNullWhereTheLoanIsNotRepaid) {
    // The help's comparison: Bank A repays within ten more years, Bank B keeps 458.33 at 8 %.
    const Result compared = RunCli({"--compare", "--inflation", "0",      "--loan",
                                    "100000",    "--max-years", "10",     "--rate",
                                    "4.5",       "--annuity",   "458.33", "--follow-up-rate",
                                    "8",         "--offer",     "Bank A", "--follow-up-years",
                                    "10",        "--offer",     "Bank B", "--format",
                                    "json"});
    ASSERT_EQ(compared.status, 0) << compared.err;
    const nlohmann::json offers = Json(compared)["offers"];
    const nlohmann::json& a = offers[0]["life"];
    EXPECT_EQ(a["interest_sum"], 82248.45);
    EXPECT_EQ(a["paid_sum"], 182248.45);
    EXPECT_EQ(a["stress"][0]["interest_sum"], 87857.70);
    const nlohmann::json& b = offers[1]["life"];
    EXPECT_EQ(b["repaid"], false);
    for (const char* key : {"term_months", "interest_sum", "paid_sum", "fees", "total_cost"}) {
        EXPECT_TRUE(b[key].is_null()) << key << ": " << b[key];
    }
    for (const nlohmann::json& stress : b["stress"]) {
        EXPECT_EQ(stress["repaid"], false);
        EXPECT_TRUE(stress["interest_sum"].is_null()) << stress;
    }

    const std::vector<std::vector<std::string>> runs = {
        Join(kFollowUpExample, {"--follow-up-rate", "8", "--follow-up-years", "10"}),
        Join(kFollowUpExample, {"--follow-up-rate", "5"}),  // repaid, stress rows partly not
        {"--loan", "50000", "--rate", "3", "--repayment-rate", "0.2", "--max-years", "5",
         "--special", "24:5000", "--special", "60:7000", "--special", "61:40000",
         "--repayment-free-months", "6", "--follow-up-rate", "5"},
        {"--loan", "80000", "--rate", "4", "--repayment-rate", "0.1", "--interval", "3", "--extra",
         "2000", "--extra-interval", "12", "--max-years", "8", "--follow-up-annuity", "900"},
        {"--loan", "1000", "--rate", "5", "--annuity", "100", "--special", "3:5000"},
    };
    auto schema = Schema();
    for (const auto& args : runs) {
        SCOPED_TRACE(args[1] + " " + args.back());
        const Result r = RunCli(Join(args, {"--format", "json"}));
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json j = Json(r);
        EXPECT_EQ(ProblemLines(schema.Problems(j)), "");
        const double loan = j["conditions"]["initial_loan"].get<double>();
        const nlohmann::json& life = j["life"];
        EXPECT_EQ(life["paid_sum"].is_number(), life["repaid"].get<bool>());
        if (life["paid_sum"].is_number() && life["interest_sum"].is_number()) {
            EXPECT_NEAR(life["paid_sum"].get<double>(), loan + life["interest_sum"].get<double>(),
                        0.005);
        }
        for (const nlohmann::json& stress : life["stress"]) {
            EXPECT_EQ(stress["interest_sum"].is_number(), stress["repaid"].get<bool>()) << stress;
        }
    }
}

// "No instalment repays the rest" and "nothing remains" are told apart.
TEST(CliJson, NoInstalmentIsToldFromNothingRemaining) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        nlohmann::json annuity;
        bool solved;
        bool repaid;
        double remaining;
    };
    const Case cases[] = {
        // One step of 100 years pays 1200 x 4166.67 = 5 000 004 on 5 000 000 interest: 999 996
        // remain, and no step ends within the one year the rest should take.
        {"no instalment repays the rest",
         {"--loan", "1000000", "--rate", "5", "--repayment-rate", "0", "--interval", "1200",
          "--follow-up-years", "1"},
         nullptr,
         false,
         false,
         999996.0},
        {"nothing remains",
         {"--loan", "100000", "--rate", "3.97", "--extra", "1000", "--extra-interval", "12",
          "--max-years", "10", "--payoff-years", "10", "--follow-up-years", "5"},
         nullptr,
         true,
         true,
         0.0},
        {"an instalment repays the rest",
         Join(kFollowUpExample, {"--follow-up-rate", "8", "--follow-up-years", "10"}), 1060.42,
         true, true, 87400.68},
        {"the instalment kept never repays", Join(kFollowUpExample, {"--follow-up-rate", "8"}),
         458.33, true, false, 87400.68},
    };
    auto schema = Schema();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = RunCli(Join(c.args, {"--format", "json"}));
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json j = Json(r);
        EXPECT_EQ(ProblemLines(schema.Problems(j)), "");
        EXPECT_EQ(j["life"]["annuity"], c.annuity);
        EXPECT_EQ(j["life"]["solved"], c.solved);
        EXPECT_EQ(j["life"]["repaid"], c.repaid);
        EXPECT_EQ(j["life"]["remaining_after_fixed_period"], c.remaining);
        // The schema asks for the flag.
        nlohmann::json lacking = j;
        lacking["life"].erase("solved");
        EXPECT_FALSE(schema.Problems(lacking).empty());
    }
}

// The help names every option once.
TEST(Cli, TheHelpNamesEveryOptionOnce) {
    const Result r = RunCli({"--help"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> options;
    for (const std::string& line : Lines(r.out)) {
        if (line.starts_with("  --")) {
            const std::string option = line.substr(2, line.find(' ', 2) - 2);
            EXPECT_EQ(std::count(options.begin(), options.end(), option), 0) << option;
            options.push_back(option);
        }
        EXPECT_LE(line.size(), 90u) << line;
    }
    EXPECT_EQ(std::count(options.begin(), options.end(), "--format"), 1);
    EXPECT_NE(r.out.find("JSON"), std::string::npos);
}

// A file that cannot be written is reported alike in every format: the path echoed as every
// message echoes an argument (an escape byte as \x1B, never raw to the terminal), then the
// system's reason.
TEST(Cli, EveryFormatReportsAFailedWriteAlike) {
    TempDir dir;
    for (const char* format : {"txt", "csv", "emf", "json"}) {
        SCOPED_TRACE(format);
        const std::string folder = (dir.path / "missing\x1B").string();
        const std::string file = std::string("plan.") + format;
        for (const char* language : {"en", "de"}) {
            const Result r =
                RunCli({"--format", format, "--lang", language, "--output", folder + "/" + file});
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err.find('\x1B'), std::string::npos);
            const std::string shown = dir.path.string() + "/missing\\x1B/" + file;
            EXPECT_EQ(r.err, std::string(language) == "en"
                                 ? "velunara-cli: File " + shown +
                                       " cannot be created. No such file or directory.\n"
                                 : "velunara-cli: Datei " + shown +
                                       " kann nicht erstellt werden. Datei oder Verzeichnis "
                                       "nicht gefunden.\n");
        }
    }
}

// The payment of a step covers its interest: twelve rounded monthly annuities fall 4 cents short
// of a year's interest at 99.99 %, and the loan would grow without end. The floor is the smallest
// whole-cent annuity whose twelve payments cover the year's interest. By hand: 594 190.14 x
// 99.99 % = 594 130.72 interest; 12 x 49 510.89 = 594 130.68, 12 x 49 510.90 = 594 130.80, which
// repays 0.08 in the first year; then 594 190.06 x 99.99 % = 594 130.64, repaying 0.16.
TEST(CliJson, TheAnnuityCoversTheInterestOfEveryStep) {
    const std::vector<std::string> args = {"--loan",      "594190.14", "--rate",      "99.99",
                                           "--interval",  "12",        "--annuity",   "49510.89",
                                           "--max-years", "100",       "--inflation", "0"};
    const Result r = RunCli(Join(args, {"--format", "json"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = Json(r);
    EXPECT_EQ(j["conditions"]["annuity"], 49510.90);
    EXPECT_EQ(j["conditions"]["repayment_rate_percent"], 0.0);
    ASSERT_GE(j["schedule"].size(), 2u);
    EXPECT_EQ(j["schedule"][0]["interest"], 594130.72);
    EXPECT_EQ(j["schedule"][0]["repayment"], 0.08);
    EXPECT_EQ(j["schedule"][0]["loan"], 594190.06);
    EXPECT_EQ(j["schedule"][1]["interest"], 594130.64);
    EXPECT_EQ(j["schedule"][1]["repayment"], 0.16);
    // The repayment doubles nearly every year: the loan is repaid, and every sum adds up.
    const nlohmann::json& results = j["results"];
    EXPECT_EQ(results["remaining_loan"], 0.0);
    EXPECT_NEAR(results["annuities_sum"].get<double>(),
                results["interest_sum"].get<double>() + 594190.14, 0.005);
    EXPECT_GT(results["annuities_sum"].get<double>(), 594190.14);

    const Result text = RunCli(Join(args, {"--decimal-separator", "."}));
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.find("E+"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Monthly rate (annuity)                          49510.90"),
              std::string::npos)
        << text.out;
}

// Costs that take the whole loan leave nothing to borrow: refused, naming the loan, also for an
// offer.
TEST(Cli, AFeeOrDisagioThatLeavesNoPayoutIsRefused) {
    ExpectRefused(
        {
            {{"--fee", "9999999999999.99"},
             "velunara-cli: options '--fee' and '--disagio' leave no payout of the loan of "
             "100000.00\n"},
            {{"--loan", "1000", "--fee", "1000", "--format", "json"},
             "velunara-cli: options '--fee' and '--disagio' leave no payout of the loan of "
             "1000.00\n"},
            {{"--loan", "1000", "--disagio", "100"},
             "velunara-cli: options '--fee' and '--disagio' leave no payout of the loan of "
             "1000.00\n"},
            {{"--loan", "1000", "--disagio", "50", "--fee", "500", "--lang", "de"},
             "velunara-cli: Optionen '--fee' und '--disagio' lassen vom Darlehen von 1000.00 keine "
             "Auszahlung \xC3\xBC"
             "brig\n"},
            {{"--fee", "60000", "--offer", "A", "--offer", "B", "--disagio", "40"},
             "velunara-cli: offer 'B': options '--fee' and '--disagio' leave no payout of the loan "
             "of 100000.00\n"},
        },
        Said::Exactly);
    // A cent of payout is a payout.
    const Result cent =
        RunCli({"--loan", "1000", "--disagio", "50", "--fee", "499.99", "--format", "json"});
    ASSERT_EQ(cent.status, 0) << cent.err;
    EXPECT_EQ(Json(cent)["effective_rate"]["payout"], 0.01);
}

}  // namespace
