#include "cli/cli_options.h"

#include <array>
#include <cmath>
#include <limits>

#include "compare/offers.h"
#include "engine/calculate.h"
#include "text/text_helpers.h"

namespace velunara {

namespace {

constexpr std::string_view kHelp =
    "Usage: velunara-cli [OPTION]...\n"
    "Computes the repayment schedule of an annuity loan and writes the conditions, the\n"
    "results and the repayment table as the window saves them.\n"
    "\n"
    "Conditions (defaults in brackets):\n"
    "  --loan AMOUNT              initial loan [100000]\n"
    "  --rate PERCENT             nominal annual interest rate [6]\n"
    "  --repayment-rate PERCENT   initial monthly repayment rate [1]\n"
    "  --annuity AMOUNT           monthly annuity; when given, the repayment rate is derived\n"
    "                             from it instead of the annuity from the rate\n"
    "  --interval MONTHS          months per repayment [1]\n"
    "  --extra AMOUNT             extraordinary repayment per year [0]\n"
    "  --extra-interval MONTHS    months between extraordinary repayments [1]\n"
    "  --inflation PERCENT        annual inflation rate [2]\n"
    "  --max-years N              maximum term, whole years [100]\n"
    "  --max-months N             maximum term, further months [0]\n"
    "\n"
    "Costs (none by default; with any of them the effective annual rates follow):\n"
    "  --fee AMOUNT               one-off fee withheld at the payout (processing, valuation)\n"
    "  --disagio PERCENT          disagio in percent of the loan, withheld at the payout\n"
    "  --monthly-fee AMOUNT       account fee per month, paid with each repayment\n"
    "\n"
    "Output:\n"
    "  --format txt|csv|emf       text layout, separated values, or the repayment graph as\n"
    "                             an enhanced metafile (needs --output) [txt]\n"
    "  --lang en|de               language of the texts [en]\n"
    "  --currency TEXT            currency text [\xE2\x82\xAC]\n"
    "  --separator space|tab|comma|semicolon\n"
    "                             field separator of the csv format [semicolon]\n"
    "  --decimal-separator .|,    decimal separator of the numbers\n"
    "                             [the one of the current locale]\n"
    "  --output FILE              write FILE as the window saves it (Windows-1252, CR LF)\n"
    "                             instead of printing UTF-8 lines; '-' or /dev/stdout\n"
    "                             write those bytes to standard output\n"
    "  --settings FILE            start from the conditions and settings of this INI file;\n"
    "                             options given here override them\n"
    "\n"
    "Comparison of offers:\n"
    "  --offer NAME               start an offer of the comparison (up to 8); the condition\n"
    "                             options after it belong to this offer, those before the\n"
    "                             first --offer to every offer\n"
    "  --compare                  compare the offers: those given with --offer, otherwise\n"
    "                             the offers kept in the --settings file\n"
    "                             The table (txt or csv) shows conditions, the effective\n"
    "                             annual rates until repaid and over the fixed-rate period\n"
    "                             (costs included) and the results of every offer, the best\n"
    "                             value of a row marked; emf writes the graph of the\n"
    "                             remaining loans\n"
    "  --help                     show this text and exit\n"
    "\n"
    "Numbers are accepted with \".\" or \",\" as decimal separator. Each condition must lie\n"
    "between 0 and the largest number its field in the window holds. An invalid option or a\n"
    "settings file that cannot be read ends the program with exit status 2, an output file\n"
    "that cannot be written with exit status 1.\n";

// A setter gets the options and the conditions that a condition option fills: those of the last
// --offer, or the common ones before it.
using Setter = bool (*)(CliOptions&, CliConditions&, std::string_view);

struct OptionDef {
    std::string_view name;
    Setter set;            // nullptr: a flag without value
    int fieldTag = 0;      // a condition: the tag of its field in the window, whose range it has
    double largest = 0.0;  // a cost: its range is 0 to this
};

template <std::optional<double> CliConditions::*member>
bool SetNumber(CliOptions& /*options*/, CliConditions& conditions, std::string_view text) {
    const auto value = ParseNumberEitherSeparator(text);
    conditions.*member = value;
    return value.has_value();
}

template <std::optional<int32_t> CliConditions::*member>
bool SetWhole(CliOptions& /*options*/, CliConditions& conditions, std::string_view text) {
    const auto value = ParseWholeNumber(text);
    conditions.*member = value;
    return value.has_value();
}

bool SetDecimalSeparator(CliOptions& options, CliConditions& /*conditions*/,
                         std::string_view text) {
    if (text != "." && text != ",") {
        return false;
    }
    options.decimalSeparator = text[0];
    return true;
}

// value -> index among the given names; false when the value is none of them.
template <size_t N>
bool SetChoice(std::optional<int>& target, std::string_view text,
               const std::array<std::string_view, N>& names) {
    for (size_t i = 0; i < N; ++i) {
        if (text == names[i]) {
            target = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool SetFormat(CliOptions& options, CliConditions& /*conditions*/, std::string_view text) {
    std::optional<int> index;
    if (!SetChoice(index, text, std::array<std::string_view, 3>{"txt", "csv", "emf"})) {
        return false;
    }
    constexpr std::array<CliFormat, 3> kFormats{CliFormat::Txt, CliFormat::Csv, CliFormat::Emf};
    options.format = kFormats[static_cast<size_t>(*index)];
    return true;
}

bool SetLanguage(CliOptions& options, CliConditions& /*conditions*/, std::string_view text) {
    return SetChoice(options.languageIndex, text, std::array<std::string_view, 2>{"en", "de"});
}

bool SetSeparator(CliOptions& options, CliConditions& /*conditions*/, std::string_view text) {
    return SetChoice(options.csvSeparatorIndex, text,
                     std::array<std::string_view, 4>{"space", "tab", "comma", "semicolon"});
}

bool SetCurrency(CliOptions& options, CliConditions& /*conditions*/, std::string_view text) {
    options.currency = std::string(text);
    return true;
}

bool SetOutput(CliOptions& options, CliConditions& /*conditions*/, std::string_view text) {
    options.outputPath = std::string(text);
    return !text.empty();
}

bool SetSettings(CliOptions& options, CliConditions& /*conditions*/, std::string_view text) {
    options.settingsPath = std::string(text);
    return !text.empty();
}

// A new offer; the condition options after it fill its conditions.
bool SetOffer(CliOptions& options, CliConditions& /*conditions*/, std::string_view text) {
    options.compare = true;
    options.offers.push_back({CleanOfferName(text), {}});
    return true;
}

constexpr std::array kOptions = {
    OptionDef{"--loan", &SetNumber<&CliConditions::initialLoan>, kTagInitialLoan},
    OptionDef{"--rate", &SetNumber<&CliConditions::nominalInterestPercent>,
              kTagNominalInterestRate},
    OptionDef{"--repayment-rate", &SetNumber<&CliConditions::repaymentRatePercent>,
              kTagInitialRepaymentRate},
    OptionDef{"--annuity", &SetNumber<&CliConditions::annuity>, kTagAnnuity},
    OptionDef{"--interval", &SetWhole<&CliConditions::repaymentInterval>, kTagRepaymentInterval},
    OptionDef{"--extra", &SetNumber<&CliConditions::annualExtraRepayment>,
              kTagAnnualExtraRepayment},
    OptionDef{"--extra-interval", &SetWhole<&CliConditions::extraRepaymentInterval>,
              kTagExtraRepaymentInterval},
    OptionDef{"--inflation", &SetNumber<&CliConditions::inflationPercent>, kTagInflationRate},
    OptionDef{"--max-years", &SetWhole<&CliConditions::maxTermYears>, kTagMaxTermYears},
    OptionDef{"--max-months", &SetWhole<&CliConditions::maxTermMonths>, kTagMaxTermMonths},
    OptionDef{"--fee", &SetNumber<&CliConditions::fee>, 0, kMaxCostAmount},
    OptionDef{"--disagio", &SetNumber<&CliConditions::disagioPercent>, 0, 100.0},
    OptionDef{"--monthly-fee", &SetNumber<&CliConditions::monthlyFee>, 0, kMaxCostAmount},
    OptionDef{"--decimal-separator", &SetDecimalSeparator},
    OptionDef{"--format", &SetFormat},
    OptionDef{"--lang", &SetLanguage},
    OptionDef{"--currency", &SetCurrency},
    OptionDef{"--separator", &SetSeparator},
    OptionDef{"--output", &SetOutput},
    OptionDef{"--settings", &SetSettings},
    OptionDef{"--offer", &SetOffer},
    OptionDef{"--compare", nullptr},
    OptionDef{"--help", nullptr},
};

// The argument in quotes, with control characters replaced so that the message stays one line.
std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c);
    }
    quoted.push_back('\'');
    return quoted;
}

// A condition must fit its field in the window, so that the results are what the window would
// show for the same conditions; a cost must lie in its range. An empty text when value lies in
// the range, otherwise the reason.
std::string CheckRange(std::string_view name, std::string_view text, int tag, double limit) {
    const double value = ParseNumberEitherSeparator(text).value_or(0.0);
    const double largest = tag != 0 ? LargestFieldValue(tag) : limit;
    if (value >= 0.0 && value <= largest) {
        return {};
    }
    const std::string largestText = tag != 0 && ConditionFieldKind(tag) == FieldKind::WholeNumber
                                        ? FormatInt(static_cast<int32_t>(largest), 0)
                                        : FormatFixed(largest, 0, 2, '.');
    return "value " + Quoted(text) + " for option " + Quoted(name) + " is out of range 0 to " +
           largestText;
}

}  // namespace

bool IsStandardOutputName(std::string_view path) {
    return path == "-" || path == "/dev/stdout";
}

CliParseResult ParseCommandLine(std::span<const std::string_view> args) {
    CliParseResult result;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        if (arg.starts_with("--")) {
            if (const auto equals = arg.find('='); equals != std::string_view::npos) {
                name = arg.substr(0, equals);
                inlineValue = arg.substr(equals + 1);
            }
        }
        const OptionDef* option = nullptr;
        for (const OptionDef& candidate : kOptions) {
            if (candidate.name == name) {
                option = &candidate;
            }
        }
        if (option == nullptr) {
            result.error = arg.starts_with("-") ? "unknown option " + Quoted(arg)
                                                : "unexpected argument " + Quoted(arg);
            return result;
        }
        if (option->set == nullptr) {
            if (inlineValue) {
                result.error = "option " + Quoted(name) + " takes no value";
                return result;
            }
            if (name == "--compare") {
                result.options.compare = true;
            } else {
                result.options.help = true;
            }
            continue;
        }
        std::string_view value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            result.error = "option " + Quoted(name) + " needs a value";
            return result;
        }
        if (option->set == &SetOffer &&
            result.options.offers.size() >= static_cast<size_t>(kMaxOffers)) {
            result.error = "at most " + std::to_string(kMaxOffers) + " offers can be compared";
            return result;
        }
        CliConditions& conditions = result.options.offers.empty()
                                        ? result.options.conditions
                                        : result.options.offers.back().conditions;
        if (!option->set(result.options, conditions, value)) {
            result.error = "invalid value " + Quoted(value) + " for option " + Quoted(name);
            return result;
        }
        if (option->fieldTag != 0 || option->largest != 0.0) {
            result.error = CheckRange(name, value, option->fieldTag, option->largest);
            if (!result.error.empty()) {
                return result;
            }
        }
    }
    if (result.options.format == CliFormat::Emf && !result.options.outputPath &&
        !result.options.help) {
        result.error = "option '--format emf' needs '--output FILE'";
    }
    return result;
}

std::string_view CliHelpText() {
    return kHelp;
}

}  // namespace velunara
