// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/export_layouts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "text/language_texts.h"
#include "text/text_helpers.h"

namespace velunara {

namespace {

// Turns gathered condition texts and calculation results into the lines of two exports, one with
// padded label columns and one with separated fields. The text layout prints the view's field
// texts as they are, while the CSV layout formats the numbers of the records itself and takes only
// captions, units and the currency from the view. Both address captions by position, so a change
// to the order in the view must be repeated in the indices here. No state is kept between calls,
// and no line ends are added.
constexpr std::array<std::string_view, 4> kCsvSeparators = {" ", "\t", ",", ";"};
constexpr std::string_view kPercent = "%";

// Characters of a UTF-8 text: every byte that does not continue a sequence starts one. The
// columns of the layouts count characters, as the single-byte file will hold them.
int CharacterCount(std::string_view text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        // Continuation bytes have the top bits 10, so masking with 0xC0 leaves 0x80 for them:
        // "für" has four bytes but counts as three characters.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Entry i of a caption or field list; a short list reads as empty texts instead of failing.
std::string_view At(const std::vector<std::string>& texts, std::size_t i) {
    // The result points into the list's own string, so the list must outlive it.
    return i < texts.size() ? std::string_view(texts[i]) : std::string_view();
}

std::string Money(double value, char decimalSeparator) {
    return FormatFixed(value, 0, 2, decimalSeparator);
}

// The records hold rates as fractions: 0.035 becomes 3.5 and is written with two decimals as 3.50.
std::string Percent(double fraction, char decimalSeparator) {
    return FormatFixed(fraction * 100.0, 0, 2, decimalSeparator);
}

std::string Whole(int32_t value) {
    return FormatInt(value, 0);
}

// The elapsed months of a schedule entry as a whole number; anything that is not a sensible
// month count reads as 0.
int64_t WholeMonths(double months) {
    // This test has to come before llround, whose result is unspecified for NaN, infinity or a
    // value that does not fit. Negative counts within the bound pass through.
    if (!std::isfinite(months) || std::fabs(months) > 1e12) {
        return 0;
    }
    // Rounding rather than truncating keeps 11.9999 months at 12, which the table shows as year 1,
    // month 0.
    return std::llround(months);
}

}  // namespace

std::string_view CsvSeparatorFor(int csvSeparatorIndex) {
    // An index outside the list picks the nearest end: -1 gives the blank, 9 the semicolon.
    const int index = std::clamp(csvSeparatorIndex, 0, static_cast<int>(kCsvSeparators.size()) - 1);
    return kCsvSeparators[static_cast<std::size_t>(index)];
}

std::string FormatLabelLine(std::string_view label, int width, std::string_view value,
                            std::string_view unit) {
    // Padding counts characters, not bytes, so a label with umlauts still fills its column. A
    // label of 12 characters gets 28 blanks at width 40; one longer than the width gets none, and
    // the lower bound of 0 stops a negative count from turning into a huge size below.
    const int blanks = std::max(0, width - CharacterCount(label));
    std::string line;
    line.reserve(label.size() + static_cast<std::size_t>(blanks) + value.size() + 1 + unit.size());
    line.append(label);
    line.append(static_cast<std::size_t>(blanks), ' ');
    line.append(value);
    line.push_back(' ');
    line.append(unit);
    return line;
}

std::string JoinCsvFields(const std::vector<std::string>& fields, std::string_view separator) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The separator goes in front of every field but the first, so an empty field keeps its
        // column: "a", "" and "b" joined with ";" give "a;;b".
        if (i > 0) {
            line.append(separator);
        }
        line.append(fields[i]);
    }
    return line;
}

// Labels and fields share an index only up to 7. Label 8 uses fields 8 and 9 for years and months,
// so from label 9 on the field index is one higher, and label 15 uses fields 16 and 17.
std::vector<std::string> FormatConditionLines(const ConditionsView& view) {
    const auto& l = view.labels;
    const auto& f = view.fields;
    const std::string_view currency = view.currency;
    // Joins all of a term but its last unit: "30", "years" and "6" give "30 years 6", and
    // FormatLabelLine then appends the months unit.
    const auto term = [](std::string_view years, std::string_view yearsUnit,
                         std::string_view months) {
        std::string value(years);
        value.push_back(' ');
        value.append(yearsUnit);
        value.push_back(' ');
        value.append(months);
        return value;
    };
    return {
        FormatLabelLine(At(l, 0), 40, At(f, 0), currency),
        FormatLabelLine(At(l, 1), 40, At(f, 1), kPercent),
        FormatLabelLine(At(l, 2), 40, At(f, 2), currency),
        FormatLabelLine(At(l, 3), 40, At(f, 3), kPercent),
        FormatLabelLine(At(l, 4), 40, At(f, 4), view.repaymentIntervalUnit),
        FormatLabelLine(At(l, 5), 40, At(f, 5), currency),
        FormatLabelLine(At(l, 6), 40, At(f, 6), view.extraRepaymentIntervalUnit),
        FormatLabelLine(At(l, 7), 40, At(f, 7), kPercent),
        FormatLabelLine(At(l, 8), 43, term(At(f, 8), view.maxTermYearsUnit, At(f, 9)),
                        view.maxTermMonthsUnit),
        std::string(),
        FormatLabelLine(At(l, 9), 40, At(f, 10), currency),
        FormatLabelLine(At(l, 10), 40, At(f, 11), currency),
        FormatLabelLine(At(l, 11), 40, At(f, 12), currency),
        FormatLabelLine(At(l, 12), 40, At(f, 13), currency),
        FormatLabelLine(At(l, 13), 40, At(f, 14), currency),
        FormatLabelLine(At(l, 14), 40, At(f, 15), currency),
        FormatLabelLine(At(l, 15), 43, term(At(f, 16), view.termYearsUnit, At(f, 17)),
                        view.termMonthsUnit),
    };
}

std::vector<std::string> BuildTextLayout(const ConditionsView& view, std::string_view headLine,
                                         const std::vector<std::string>& tableLines) {
    std::vector<std::string> lines = FormatConditionLines(view);
    // The 4 stands for the two blank lines, the heading and the rule added below.
    lines.reserve(lines.size() + 4 + tableLines.size());
    lines.emplace_back();
    lines.emplace_back();
    lines.emplace_back(headLine);
    // Constructs a string of 59 dashes in place.
    lines.emplace_back(59, '-');
    lines.insert(lines.end(), tableLines.begin(), tableLines.end());
    return lines;
}

std::vector<std::string> BuildCsvLayout(const ConditionsView& view, int languageIndex,
                                        std::string_view separator,
                                        const LoanConditions& conditions,
                                        const LoanResults& results,
                                        const AmortisationSchedule& schedule,
                                        char decimalSeparator) {
    const auto text = [languageIndex](TextId id) { return std::string(Text(id, languageIndex)); };
    const auto label = [&view](std::size_t i) { return std::string(At(view.labels, i)); };
    const auto join = [separator](const std::vector<std::string>& fields) {
        return JoinCsvFields(fields, separator);
    };
    const std::string& currency = view.currency;
    const std::string percent(kPercent);
    const char sep = decimalSeparator;

    // Limits the row loop to the schedule's arrays whatever count the record carries; a negative
    // count still leaves the row of step 0.
    const int stepCount =
        std::clamp<int32_t>(schedule.StepCount, 0, AmortisationSchedule::kMaxSteps);
    std::vector<std::string> lines;
    // There are 21 lines besides the table rows, and the rows run from step 0 to stepCount, which
    // makes 22 + stepCount in total.
    lines.reserve(22 + static_cast<std::size_t>(stepCount));

    // Value and unit appear twice because the two term rows carry a years pair and a months pair;
    // the other rows fill only the first three columns.
    lines.push_back(join({text(TextId::Parameter), text(TextId::Value), text(TextId::Unit),
                          text(TextId::Value), text(TextId::Unit)}));
    lines.push_back(join({label(0), Money(conditions.InitialLoan, sep), currency}));
    lines.push_back(join({label(1), Percent(conditions.NominalInterestRate, sep), percent}));
    lines.push_back(join({label(2), Money(conditions.Annuity, sep), currency}));
    lines.push_back(join({label(3), Percent(conditions.InitialRepaymentRate, sep), percent}));
    lines.push_back(
        join({label(4), Whole(conditions.RepaymentInterval), view.repaymentIntervalUnit}));
    lines.push_back(join({label(5), Money(conditions.AnnualExtraRepayment, sep), currency}));
    lines.push_back(join(
        {label(6), Whole(conditions.ExtraRepaymentInterval), view.extraRepaymentIntervalUnit}));
    lines.push_back(join({label(7), Percent(conditions.InflationRate, sep), percent}));
    lines.push_back(join({label(8), Whole(conditions.MaxTermYears), view.maxTermYearsUnit,
                          Whole(conditions.MaxTermMonths), view.maxTermMonthsUnit}));
    lines.emplace_back();
    lines.push_back(join({label(9), Money(results.AnnualPayment, sep), currency}));
    lines.push_back(join({label(10), Money(results.InterestSum, sep), currency}));
    lines.push_back(join({label(11), Money(results.InflationCorrectedInterestSum, sep), currency}));
    lines.push_back(join({label(12), Money(results.AnnuitySum, sep), currency}));
    lines.push_back(join({label(13), Money(results.InflationCorrectedAnnuitySum, sep), currency}));
    lines.push_back(join({label(14), Money(results.RemainingLoan, sep), currency}));
    lines.push_back(join({label(15), Whole(results.TermYears), view.termYearsUnit,
                          Whole(results.TermMonths), view.termMonthsUnit}));
    lines.emplace_back();
    lines.emplace_back();
    // Seven headings over eight columns: the empty one stands above "=", "in %" above the
    // percentage, and the trailing "%" column has none.
    lines.push_back(join({text(TextId::YearHeading), text(TextId::MonthHeading), text(TextId::Loan),
                          text(TextId::Interest), text(TextId::Repayment), std::string(), "in %"}));
    for (int i = 0; i <= stepCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const int64_t months = WholeMonths(schedule.ElapsedMonths[k]);
        // Splits the months into years and a remainder: 30 gives 2 and 6. RepaymentPercent goes
        // through Money, not Percent, so it gets two decimals without being multiplied by 100.
        lines.push_back(join({std::to_string(months / 12), std::to_string(months % 12),
                              Money(schedule.Balance[k], sep), Money(schedule.InterestPaid[k], sep),
                              Money(schedule.RepaymentPaid[k], sep), "=",
                              Money(schedule.RepaymentPercent[k], sep), percent}));
    }
    return lines;
}

}  // namespace velunara
