// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/table_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "text/text_helpers.h"

namespace velunara {

namespace {

constexpr int kDecimals = 2;
// A step line is 59 characters when every value fits its columns.
constexpr size_t kLineLength = 59;

void AppendStartLine(std::string& out, double initialLoan, char decimalSeparator) {
    out += "   0     0";
    AppendFixed(out, initialLoan, 16, kDecimals, decimalSeparator);
}

void AppendStepLine(std::string& out, const AmortisationSchedule& schedule, int k,
                    char decimalSeparator) {
    const auto index = static_cast<size_t>(k);
    // Elapsed months are whole numbers; llround keeps a corrupted entry from being undefined.
    const auto months = static_cast<int32_t>(std::llround(schedule.ElapsedMonths[index]));
    AppendInt(out, months / 12, 4);
    AppendInt(out, months % 12, 6);
    AppendFixed(out, schedule.Balance[index], 16, kDecimals, decimalSeparator);
    AppendFixed(out, schedule.InterestPaid[index], 12, kDecimals, decimalSeparator);
    AppendFixed(out, schedule.RepaymentPaid[index], 12, kDecimals, decimalSeparator);
    out += " =";
    AppendFixed(out, schedule.RepaymentPercent[index], 6, kDecimals, decimalSeparator);
    out += '%';
}

}  // namespace

std::string FormatStartLine(double initialLoan, char decimalSeparator) {
    std::string line;
    AppendStartLine(line, initialLoan, decimalSeparator);
    return line;
}

std::string FormatStepLine(const AmortisationSchedule& schedule, int k, char decimalSeparator) {
    std::string line;
    line.reserve(kLineLength);
    AppendStepLine(line, schedule, k, decimalSeparator);
    return line;
}

std::string BuildTableText(const LoanConditions& conditions, const AmortisationSchedule& schedule,
                           char decimalSeparator) {
    const int stepCount = std::clamp(schedule.StepCount, 0, AmortisationSchedule::kMaxSteps);
    std::string text;
    text.reserve((kLineLength + 1) * static_cast<size_t>(stepCount + 1));
    AppendStartLine(text, conditions.InitialLoan, decimalSeparator);
    for (int k = 1; k <= stepCount; ++k) {
        text += '\n';
        AppendStepLine(text, schedule, k, decimalSeparator);
    }
    return text;
}

std::array<std::string, 8> ResultFieldTexts(const LoanResults& results, char decimalSeparator) {
    const char sep = decimalSeparator;
    return {
        FormatFixed(results.AnnualPayment, 16, kDecimals, sep),
        FormatFixed(results.InterestSum, 16, kDecimals, sep),
        FormatFixed(results.InflationCorrectedInterestSum, 16, kDecimals, sep),
        FormatFixed(results.AnnuitySum, 16, kDecimals, sep),
        FormatFixed(results.InflationCorrectedAnnuitySum, 16, kDecimals, sep),
        FormatFixed(results.RemainingLoan, 16, kDecimals, sep),
        FormatInt(results.TermYears, 3),
        FormatInt(results.TermMonths, 3),
    };
}

}  // namespace velunara
