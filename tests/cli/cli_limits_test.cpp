// SPDX-License-Identifier: GPL-3.0-or-later
// The limits of every option of the command-line tool: its exact boundaries taken and used, one
// step beyond refused with the range named, and options that exclude each other refused in either
// order, for one calculation and for an offer.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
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
using velunara::test_support::TempFolder;

// The JSON document a run printed, which must match the schema; null when it printed none.
json Printed(const CliResult& r) {
    return velunara::test_support::CheckedDocument(r.out);
}

// The conditions of the one calculation a run printed.
json ConditionsOf(const CliResult& r) {
    const json document = Printed(r);
    return document.contains("conditions") ? document["conditions"] : json();
}

// The words of a text separated by blanks.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

struct NumberOption {
    const char* option;
    const char* with;  // further options the case needs, separated by blanks
    const char* key;   // of the conditions in the JSON document
    const char* least;
    json shownLeast;  // as the calculation uses it
    const char* largest;
    json shownLargest;
    const char* belowLeast;
    const char* aboveLargest;
    const char* range;  // as the message names it
};

// Both ends of every number option are taken and reach the calculation; one step beyond either
// end is refused with a message that names the range. Where the calculation limits a value (a
// loan of at least 1, intervals of at least one month, a maximum term of at most 1200 steps) the
// document shows the value it used.
TEST(CliLimits, EveryNumberOptionTakesBothEndsAndRefusesOneStepBeyond) {
    const char* const money = "0 to 9999999999999.99";
    const NumberOption cases[] = {
        {"--loan", "", "initial_loan", "0", 1.0, "9999999999999.99", 9999999999999.99, "-0.01",
         "10000000000000", money},
        // The largest rate is lowered until the monthly interest fits the annuity field:
        // 9999999999999.99 x 12 / 100000 = 1199999999.99999988, four places rounded down.
        {"--rate", "", "nominal_rate_percent", "0", 0.0, "9999999999999.99", 119999999999.99,
         "-0.01", "10000000000000", money},
        {"--annuity", "--loan 9999999999999.99 --rate 0", "annuity", "0", 0.0, "9999999999999.99",
         9999999999999.99, "-0.01", "10000000000000", money},
        // The annuity of the largest rate would not fit its field: the rate is lowered to
        // 9999999999999.99 / 100000 - 6 % / 12 = 99999999.99499999 (as a fraction), four places
        // rounded down.
        {"--repayment-rate", "", "repayment_rate_percent", "0", 0.0, "9999999999999.99",
         9999999999.49, "-0.01", "10000000000000", money},
        {"--interval", "", "repayment_interval_months", "0", 1, "1200", 1200, "-1", "1201",
         "0 to 1200"},
        {"--extra", "", "annual_extra_repayment", "0", 0.0, "9999999999999.99", 9999999999999.99,
         "-0.01", "10000000000000", money},
        {"--extra-interval", "", "extra_repayment_interval_months", "0", 1, "1200", 1200, "-1",
         "1201", "0 to 1200"},
        {"--inflation", "", "inflation_rate_percent", "0", 0.0, "99.99", 99.99, "-0.01", "100",
         "0 to 99.99"},
        {"--max-years", "--max-months 0 --interval 12", "max_term_months", "0", 0, "999", 11988,
         "-1", "1000", "0 to 999"},
        {"--max-months", "--max-years 0", "max_term_months", "0", 0, "999", 999, "-1", "1000",
         "0 to 999"},
        {"--repayment-free-months", "", "repayment_free_months", "0", 0, "1200", 1200, "-1", "1201",
         "0 to 1200"},
        {"--payoff-years", "", "payoff_years", "1", 1, "100", 100, "0", "101", "1 to 100"},
        {"--follow-up-rate", "", "follow_up_rate_percent", "0", 0.0, "99.99", 99.99, "-0.01", "100",
         "0 to 99.99"},
        {"--follow-up-annuity", "", "follow_up_annuity", "0", 0.0, "9999999999999.99",
         9999999999999.99, "-0.01", "10000000000000", money},
        {"--follow-up-years", "", "follow_up_years", "1", 1, "100", 100, "0", "101", "1 to 100"},
        // The fee's largest value leaves a payout only on the largest loan.
        {"--fee", "--loan 9999999999999.99", "fee", "0", 0.0, "9999999999999.98", 9999999999999.98,
         "-0.01", "10000000000000", money},
        // A disagio of 100 % leaves no payout either: the largest with one is 99.99 %.
        {"--disagio", "", "disagio_percent", "0", 0.0, "99.99", 99.99, "-0.01", "100.01",
         "0 to 100.00"},
        {"--monthly-fee", "", "monthly_fee", "0", 0.0, "9999999999999.99", 9999999999999.99,
         "-0.01", "10000000000000", money},
    };
    for (const NumberOption& c : cases) {
        SCOPED_TRACE(c.option);
        for (const auto& [typed, shown] :
             {std::pair{c.least, c.shownLeast}, std::pair{c.largest, c.shownLargest}}) {
            const CliResult r =
                RunTool(Joined(Words(c.with), {c.option, typed, "--format", "json"}));
            EXPECT_EQ(r.status, 0) << typed << ": " << r.err;
            const json used = ConditionsOf(r)[c.key];
            EXPECT_EQ(used, shown) << typed;
            EXPECT_EQ(used.is_number_float(), shown.is_number_float()) << typed;
        }
        // Refused in both forms of an option, and a negative whole number as well.
        for (const std::vector<std::string>& refused :
             {std::vector<std::string>{c.option, c.belowLeast},
              std::vector<std::string>{std::string(c.option) + "=" + c.aboveLargest},
              std::vector<std::string>{c.option, "-5"}}) {
            const CliResult r = RunTool(refused);
            const std::string value = refused.size() == 2 ? refused[1] : c.aboveLargest;
            EXPECT_EQ(r.status, 2) << value;
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "velunara-cli: value '" + value + "' for option '" + c.option +
                                 "' is out of range " + c.range + "\n");
        }
    }
}

// A special repayment takes months 1 to 28800 and amounts 0.01 to the largest amount, and at
// most 50 of them; the month and the amount are named apart from a value that is no pair.
TEST(CliLimits, SpecialRepaymentsTakeTheEndsOfMonthAndAmountAndAtMostFifty) {
    const struct {
        const char* value;
        int month;
        double amount;
    } accepted[] = {{"1:0.01", 1, 0.01},
                    {"28800:9999999999999.99", 28800, 9999999999999.99},
                    {"12:2500,50", 12, 2500.5}};
    for (const auto& a : accepted) {
        SCOPED_TRACE(a.value);
        const CliResult r = RunTool({"--special", a.value, "--format", "json"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(ConditionsOf(r)["special_repayments"],
                  json::parse("[{\"month\": " + std::to_string(a.month) +
                              ", \"amount\": " + json(a.amount).dump() + "}]"));
    }

    const std::string monthRange = "is out of range 1 to 28800\n";
    const std::string amountRange = "is out of range 0.01 to 9999999999999.99\n";
    const struct {
        const char* value;
        std::string message;
    } refused[] = {
        {"0:100", "month of '0:100' for option '--special' " + monthRange},
        {"28801:100", "month of '28801:100' for option '--special' " + monthRange},
        {"-1:100", "month of '-1:100' for option '--special' " + monthRange},
        {"5:0", "amount of '5:0' for option '--special' " + amountRange},
        {"5:10000000000000", "amount of '5:10000000000000' for option '--special' " + amountRange},
        {"5:-1", "amount of '5:-1' for option '--special' " + amountRange},
        // Not a month and an amount at all.
        {"x:5", "invalid value 'x:5' for option '--special'\n"},
        {"5:x", "invalid value '5:x' for option '--special'\n"},
        {"5", "invalid value '5' for option '--special'\n"},
        {"1.5:100", "invalid value '1.5:100' for option '--special'\n"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.value);
        const CliResult run = RunTool({"--special", r.value});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "velunara-cli: " + r.message);
    }

    // 50 are taken, also for an offer; the 51st is refused wherever it is given.
    std::vector<std::string> fifty;
    for (int month = 1; month <= 50; ++month) {
        fifty.push_back("--special");
        fifty.push_back(std::to_string(month) + ":10");
    }
    const CliResult most = RunTool(Joined(fifty, {"--format", "json"}));
    ASSERT_EQ(most.status, 0) << most.err;
    EXPECT_EQ(ConditionsOf(most)["special_repayments"].size(), 50u);
    const std::string tooMany = "velunara-cli: option '--special' is given more than 50 times\n";
    for (const std::vector<std::string>& args :
         {Joined(fifty, {"--special", "51:10"}),
          Joined(Joined({"--offer", "A"}, fifty), {"--special", "51:10"}),
          Joined(Joined({"--offer", "A", "--offer", "B"}, fifty), {"--special", "51:10"})}) {
        const CliResult r = RunTool(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, tooMany);
    }
    const CliResult offer = RunTool(Joined(Joined({"--offer", "A"}, fifty), {"--format", "json"}));
    ASSERT_EQ(offer.status, 0) << offer.err;
    EXPECT_EQ(Printed(offer)["offers"][0]["conditions"]["special_repayments"].size(), 50u);
}

// Options that exclude each other are refused in either order, given for one calculation or
// within one offer (the first, or a later one); between the common part and an offer they do not
// conflict: the offer's own option replaces the common one.
TEST(CliLimits, OptionsThatExcludeEachOtherAreRefusedInEitherOrder) {
    const std::string payoff =
        "velunara-cli: option '--payoff-years' takes the place of "
        "'--annuity' and '--repayment-rate'\n";
    const std::string followUp =
        "velunara-cli: options '--follow-up-annuity' and "
        "'--follow-up-years' exclude each other\n";
    const struct {
        std::vector<std::string> pair;
        const std::string& message;
    } pairs[] = {
        {{"--payoff-years", "10", "--annuity", "900"}, payoff},
        {{"--annuity", "900", "--payoff-years", "10"}, payoff},
        {{"--payoff-years", "10", "--repayment-rate", "0.4"}, payoff},
        {{"--repayment-rate", "0.4", "--payoff-years", "10"}, payoff},
        {{"--follow-up-annuity", "500", "--follow-up-years", "5"}, followUp},
        {{"--follow-up-years", "5", "--follow-up-annuity", "500"}, followUp},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.pair[0] + " " + p.pair[2]);
        for (const std::vector<std::string>& args :
             {p.pair, Joined({"--offer", "A"}, p.pair),
              Joined({"--offer", "A", "--offer", "B"}, p.pair),
              Joined(Joined({"--offer", "A"}, p.pair), {"--offer", "B"})}) {
            const CliResult r = RunTool(args);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, p.message);
        }
        // One in the common part, the other for an offer: taken.
        const std::vector<std::string> first(p.pair.begin(), p.pair.begin() + 2);
        const std::vector<std::string> second(p.pair.begin() + 2, p.pair.end());
        const CliResult split =
            RunTool(Joined(Joined(first, {"--offer", "A"}), Joined(second, {"--format", "json"})));
        EXPECT_EQ(split.status, 0) << split.err;
    }

    // The annuity and the repayment rate do not exclude each other: the annuity is the payment
    // and the rate follows from it, in either order (2100 / 100000 - 6 % / 12 = 1.60 %).
    for (const std::vector<std::string>& both :
         {std::vector<std::string>{"--annuity", "2100", "--repayment-rate", "3"},
          std::vector<std::string>{"--repayment-rate", "3", "--annuity", "2100"}}) {
        const CliResult r = RunTool(Joined(both, {"--format", "json"}));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(ConditionsOf(r)["annuity"], 2100.0);
        EXPECT_EQ(ConditionsOf(r)["repayment_rate_percent"], 1.6);
    }
}

// Each choice of the options that take one is taken, reaches the output, and nothing else is:
// neither an empty value nor another spelling.
TEST(CliLimits, EveryChoiceIsTakenAndNothingElse) {
    TempFolder dir;
    const fs::path graph = dir.path / "graph.emf";
    const struct {
        std::vector<std::string> args;
        const char* begins;  // the output's first bytes
    } taken[] = {
        {{"--format", "txt"}, "Initial loan    "},
        {{"--format", "csv"}, "Parameter;Value;Unit;Value;Unit\n"},
        {{"--format", "json"}, "{\n  \"conditions\": {\n"},
        {{"--lang", "en", "--format", "csv"}, "Parameter;Value;"},
        {{"--lang", "de", "--format", "csv"}, "Parameter;Wert;"},
        {{"--separator", "space", "--format", "csv"}, "Parameter Value "},
        {{"--separator", "tab", "--format", "csv"}, "Parameter\tValue\t"},
        {{"--separator", "comma", "--format", "csv"}, "Parameter,Value,"},
        {{"--separator", "semicolon", "--format", "csv"}, "Parameter;Value;"},
        {{"--decimal-separator", ".", "--format", "csv"},
         "Parameter;Value;Unit;Value;Unit\n"
         "Initial loan;100000.00;"},
        {{"--decimal-separator", ",", "--format", "csv"},
         "Parameter;Value;Unit;Value;Unit\n"
         "Initial loan;100000,00;"},
        {{"--currency", "", "--format", "csv"},
         "Parameter;Value;Unit;Value;Unit\n"
         "Initial loan;100000.00;\n"},
        {{"--currency", "-5", "--format", "csv"},
         "Parameter;Value;Unit;Value;Unit\n"
         "Initial loan;100000.00;-5\n"},
        {{"--currency", "1e300", "--format", "csv"},
         "Parameter;Value;Unit;Value;Unit\n"
         "Initial loan;100000.00;1e300\n"},
        // A name that looks like a number or an option's value is a name.
        {{"--offer", "-1", "--offer", "1e300", "--format", "csv"},
         "Parameter;-1;1e300;Unit;Best\n"},
        {{"--format", "emf", "--output", graph.string()}, ""},
    };
    for (const auto& t : taken) {
        SCOPED_TRACE(t.args[0] + " " + t.args[1]);
        const CliResult r = RunTool(t.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.out.starts_with(t.begins)) << r.out.substr(0, 80);
    }
    EXPECT_EQ(ReadWholeFile(graph).substr(40, 4), " EMF");

    const struct {
        const char* option;
        const char* value;
    } refused[] = {
        {"--format", ""},
        {"--format", "TXT"},
        {"--format", "json "},
        {"--lang", ""},
        {"--lang", "EN"},
        {"--lang", "deu"},
        {"--separator", ""},
        {"--separator", "Tab"},
        {"--separator", ";"},
        {"--decimal-separator", ""},
        {"--decimal-separator", ".."},
        {"--decimal-separator", ";"},
        {"--output", ""},
        {"--settings", ""},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(std::string(r.option) + "=" + r.value);
        const CliResult run = RunTool({std::string(r.option) + "=" + r.value});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, std::string("velunara-cli: invalid value '") + r.value +
                               "' for option '" + r.option + "'\n");
    }
}

// The maximum term is shown as the calculation normalised it: months beyond a year carried into
// the years, the whole limited to 1200 steps.
TEST(CliLimits, TheMaximumTermIsShownAsTheCalculationUsedIt) {
    const struct {
        std::vector<std::string> args;
        const char* line;
    } cases[] = {
        {{"--max-years", "1", "--max-months", "18"}, "Maximum term of the loan;2;years;6;months"},
        {{"--max-years", "0", "--max-months", "999"}, "Maximum term of the loan;83;years;3;months"},
        {{"--max-years", "999", "--max-months", "999"},
         "Maximum term of the loan;100;years;0;months"},
        {{"--max-years", "999", "--interval", "3"}, "Maximum term of the loan;300;years;0;months"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const CliResult r = RunTool(Joined(c.args, {"--format", "csv", "--currency", "EUR",
                                                    "--repayment-rate", "0.1", "--rate", "1"}));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(std::string("\n") + c.line + "\n"), std::string::npos) << r.out;
    }
}

// --help prints the usage with every option and ends the program, whatever else is given.
TEST(CliLimits, HelpNamesEveryOptionAndEndsTheProgram) {
    const char* const options[] = {"--loan",
                                   "--rate",
                                   "--repayment-rate",
                                   "--annuity",
                                   "--interval",
                                   "--extra",
                                   "--extra-interval",
                                   "--inflation",
                                   "--max-years",
                                   "--max-months",
                                   "--fee",
                                   "--disagio",
                                   "--monthly-fee",
                                   "--format",
                                   "--lang",
                                   "--currency",
                                   "--separator",
                                   "--decimal-separator",
                                   "--output",
                                   "--settings",
                                   "--offer",
                                   "--compare",
                                   "--help",
                                   "--special",
                                   "--repayment-free-months",
                                   "--payoff-years",
                                   "--follow-up-rate",
                                   "--follow-up-annuity",
                                   "--follow-up-years"};
    const std::string manual = ReadWholeFile(fs::path(VELUNARA_DATA_DIR) / "velunara-cli.1");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"--format", "emf", "--help"},
          std::vector<std::string>{"--help", "--offer", "A", "--compare"}}) {
        const CliResult r = RunTool(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(r.out.starts_with("Usage: velunara-cli [OPTION]...\n")) << r.out;
        for (const char* option : options) {
            EXPECT_NE(r.out.find(std::string("  ") + option + " "), std::string::npos) << option;
        }
    }
    // The manual page describes each option too (with its dashes escaped).
    for (const char* option : options) {
        std::string escaped;
        for (const char* c = option; *c != '\0'; ++c) {
            escaped += *c == '-' ? std::string("\\-") : std::string(1, *c);
        }
        EXPECT_NE(manual.find(escaped), std::string::npos) << option;
    }
}

// The messages speak the language of the last valid --lang, wherever it stands.
TEST(CliLimits, MessagesSpeakTheLastLanguageGiven) {
    const std::string english = "velunara-cli: unknown option '--bogus'\n";
    const std::string german = "velunara-cli: unbekannte Option '--bogus'\n";
    const std::string invalid =
        "velunara-cli: ung\xC3\xBCltiger Wert 'fr' f\xC3\xBCr Option '--lang'\n";
    const struct {
        std::vector<std::string> args;
        const std::string& message;
    } cases[] = {
        {{"--lang", "de", "--bogus"}, german},
        {{"--bogus", "--lang", "de"}, german},
        {{"--lang=de", "--bogus"}, german},
        {{"--lang", "de", "--lang", "en", "--bogus"}, english},
        {{"--lang=de", "--lang=en", "--bogus"}, english},
        {{"--lang", "en", "--lang", "de", "--bogus"}, german},
        {{"--lang", "de", "--lang", "fr", "--bogus"}, invalid},
        {{"--bogus", "--lang"}, english},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) {
            line += arg + " ";
        }
        SCOPED_TRACE(line);
        const CliResult r = RunTool(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.message);
    }
}

}  // namespace
