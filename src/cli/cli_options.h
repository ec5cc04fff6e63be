#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velunara {

// What the command line asks for. Every condition that is not given keeps the value the program
// would start with (the default, or the settings file's in later options).
struct CliOptions {
    std::optional<double> initialLoan;
    std::optional<double> nominalInterestPercent;
    std::optional<double> annuity;  // given: the calculation is annuity-driven
    std::optional<double> repaymentRatePercent;
    std::optional<int32_t> repaymentInterval;
    std::optional<double> annualExtraRepayment;
    std::optional<int32_t> extraRepaymentInterval;
    std::optional<double> inflationPercent;
    std::optional<int32_t> maxTermYears;
    std::optional<int32_t> maxTermMonths;
    // The separator of the printed numbers; unset: the one of the user's locale.
    std::optional<char> decimalSeparator;
    bool help = false;
};

struct CliParseResult {
    CliOptions options;
    std::string error;  // one line naming the offending argument; empty when the line is valid
};

// Parses the arguments after the program name. Options take their value as the next argument or
// after "=" ("--loan 5000" or "--loan=5000"). Numbers may use "." or "," as decimal separator.
CliParseResult ParseCommandLine(std::span<const std::string_view> args);

// The text printed for --help.
std::string_view CliHelpText();

}  // namespace velunara
