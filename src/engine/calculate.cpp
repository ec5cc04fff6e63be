#include "engine/calculate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/loan_life.h"
#include "text/text_helpers.h"

namespace velunara {

namespace {

// Months are turned into years by multiplying with this constant, never by dividing by 12, so
// that every result is bit for bit the one the formulas describe.
constexpr double kOneTwelfth = 1.0 / 12.0;

// No schedule is longer than 1200 steps of at most kMaxIntervalMonths months, so a longer
// maximum term can never matter; clamping to it keeps the normalised years and months in 32 bits
// whatever a settings file holds.
constexpr int64_t kMaxTermMonthsLimit =
    static_cast<int64_t>(AmortisationSchedule::kMaxSteps) * kMaxIntervalMonths;

constexpr int kFieldWidth = kConditionFieldWidth;
constexpr int kDecimals = 2;

double ReadAmount(const ConditionFieldAccess& fields, int tag, double current, char separator) {
    return ParseFloat(fields.FieldText(tag), current, separator);
}

// Rate fields show percentages: the fallback is the stored fraction as a percentage, and the
// value read is turned back into a fraction.
double ReadRate(const ConditionFieldAccess& fields, int tag, double current, char separator) {
    return ParseFloat(fields.FieldText(tag), current * 100.0, separator) * 0.01;
}

// A whole number field: a text of digits beyond 32 bits reads as the largest (or, with a minus
// sign, the smallest) 32-bit value, so that the limits below apply to it and show it corrected.
int32_t ReadWhole(const ConditionFieldAccess& fields, int tag, int32_t current) {
    const std::string text = fields.FieldText(tag);
    if (const auto value = ParseWholeNumber(text)) {
        return *value;
    }
    std::string_view digits = text;
    digits.remove_prefix(std::min(digits.find_first_not_of(' '), digits.size()));
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        digits.remove_prefix(1);
    }
    while (!digits.empty() && digits.back() == ' ') {
        digits.remove_suffix(1);
    }
    const bool allDigits = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (allDigits) {
        return negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    }
    return current;
}

// Whether the field's text reads as a number at all; a text that does not is replaced by the
// value the calculation keeps.
bool FieldParses(const ConditionFieldAccess& fields, int tag, char separator) {
    if (ConditionFieldKind(tag) == FieldKind::WholeNumber) {
        return ReadWhole(fields, tag, 0) == ReadWhole(fields, tag, 1);
    }
    return !std::isnan(
        ParseFloat(fields.FieldText(tag), std::numeric_limits<double>::quiet_NaN(), separator));
}

// Limits an interval to 1..kMaxIntervalMonths and writes the limited value back into its field.
void LimitInterval(ConditionFieldAccess& fields, int tag, int32_t& interval) {
    if (interval < 1) {
        interval = 1;
        fields.WriteConditionField(tag, FormatInt(interval, kFieldWidth));
    } else if (interval > kMaxIntervalMonths) {
        interval = kMaxIntervalMonths;
        fields.WriteConditionField(tag, FormatInt(interval, kFieldWidth));
    }
}

// Normalises the maximum term to whole years and months of at most 1200 steps of the interval
// as read. The sums are formed in 64 bits so that no field value can overflow them.
void NormaliseMaxTerm(LoanConditions& c) {
    int64_t total = static_cast<int64_t>(c.MaxTermYears) * 12 + c.MaxTermMonths;
    const int64_t longest =
        static_cast<int64_t>(c.RepaymentInterval) * AmortisationSchedule::kMaxSteps;
    if (longest < total) {
        total = longest;
    }
    total = std::clamp(total, -kMaxTermMonthsLimit, kMaxTermMonthsLimit);
    c.MaxTermTotalMonths = static_cast<int32_t>(total);
    c.MaxTermYears = static_cast<int32_t>(total / 12);
    c.MaxTermMonths = static_cast<int32_t>(total - 12 * static_cast<int64_t>(c.MaxTermYears));
}

}  // namespace

double RoundTiesEven(double x, int places) {
    double unit = 1.0;
    if (places == 2) {
        unit = 0.01;
    } else if (places == 4) {
        unit = 0.0001;
    } else if (places != 0) {
        unit = std::pow(10.0, -places);
    }
    // The default floating-point environment rounds to nearest with ties to even.
    return std::nearbyint(x / unit) * unit;
}

int ConditionFieldWidth(int tag) {
    return tag == kTagMaxTermYears || tag == kTagMaxTermMonths ? kMaxTermFieldWidth : kFieldWidth;
}

FieldKind ConditionFieldKind(int tag) {
    switch (tag) {
        case kTagRepaymentInterval:
        case kTagExtraRepaymentInterval:
        case kTagMaxTermYears:
        case kTagMaxTermMonths:
            return FieldKind::WholeNumber;
        default:
            return FieldKind::TwoDecimal;
    }
}

double LargestFieldValue(int tag) {
    const auto width = static_cast<std::size_t>(ConditionFieldWidth(tag));
    if (ConditionFieldKind(tag) == FieldKind::WholeNumber) {
        const std::string nines(width, '9');
        // ParseInt gives the fallback for a number beyond 32 bits.
        return ParseInt(nines, std::numeric_limits<int32_t>::max());
    }
    // Integer digits, the separator and two decimals fill the field.
    const std::string nines = std::string(width - kDecimals - 1, '9') + "." +
                              std::string(static_cast<std::size_t>(kDecimals), '9');
    return ParseFloat(nines, 0.0, '.');
}

std::string ConditionFieldText(const LoanConditions& c, int tag, char decimalSeparator) {
    switch (tag) {
        case kTagInitialLoan:
            return FormatFixed(c.InitialLoan, kFieldWidth, kDecimals, decimalSeparator);
        case kTagNominalInterestRate:
            return FormatFixed(c.NominalInterestRate * 100.0, kFieldWidth, kDecimals,
                               decimalSeparator);
        case kTagAnnuity:
            return FormatFixed(c.Annuity, kFieldWidth, kDecimals, decimalSeparator);
        case kTagInitialRepaymentRate:
            return FormatFixed(c.InitialRepaymentRate * 100.0, kFieldWidth, kDecimals,
                               decimalSeparator);
        case kTagRepaymentInterval:
            return FormatInt(c.RepaymentInterval, kFieldWidth);
        case kTagAnnualExtraRepayment:
            return FormatFixed(c.AnnualExtraRepayment, kFieldWidth, kDecimals, decimalSeparator);
        case kTagExtraRepaymentInterval:
            return FormatInt(c.ExtraRepaymentInterval, kFieldWidth);
        case kTagInflationRate:
            return FormatFixed(c.InflationRate * 100.0, kFieldWidth, kDecimals, decimalSeparator);
        case kTagMaxTermYears:
            return FormatInt(c.MaxTermYears, kMaxTermFieldWidth);
        case kTagMaxTermMonths:
            return FormatInt(c.MaxTermMonths, kMaxTermFieldWidth);
        default:
            return {};
    }
}

LoanConditions LimitToFieldRanges(const LoanConditions& conditions) {
    LoanConditions c = conditions;
    const auto limitAmount = [](double& value, int tag) {
        const double largest = LargestFieldValue(tag);
        if (!(value >= 0.0)) {  // also NaN
            value = 0.0;
        } else if (value > largest) {
            value = largest;
        }
    };
    const auto limitRate = [](double& fraction, int tag) {
        const double largest = LargestFieldValue(tag) * 0.01;
        if (!(fraction >= 0.0)) {
            fraction = 0.0;
        } else if (fraction > largest) {
            fraction = largest;
        }
    };
    const auto limitWhole = [](int32_t& value, int tag) {
        value = static_cast<int32_t>(
            std::clamp(static_cast<double>(value), 0.0, LargestFieldValue(tag)));
    };
    limitAmount(c.InitialLoan, kTagInitialLoan);
    limitRate(c.NominalInterestRate, kTagNominalInterestRate);
    limitAmount(c.Annuity, kTagAnnuity);
    limitRate(c.InitialRepaymentRate, kTagInitialRepaymentRate);
    limitWhole(c.RepaymentInterval, kTagRepaymentInterval);
    limitAmount(c.AnnualExtraRepayment, kTagAnnualExtraRepayment);
    limitWhole(c.ExtraRepaymentInterval, kTagExtraRepaymentInterval);
    limitRate(c.InflationRate, kTagInflationRate);
    limitWhole(c.MaxTermYears, kTagMaxTermYears);
    limitWhole(c.MaxTermMonths, kTagMaxTermMonths);
    return c;
}

void ReadConditionFields(ConditionFieldAccess& fields, bool writeBackMaxTerm, char decimalSeparator,
                         LoanConditions& c) {
    const char sep = decimalSeparator;
    // Texts that do not read as numbers keep the value held on entry; their fields show it.
    std::array<bool, kLastConditionTag + 1> unreadable{};
    for (int tag = kFirstConditionTag; tag <= kLastConditionTag; ++tag) {
        unreadable[static_cast<std::size_t>(tag)] = !FieldParses(fields, tag, sep);
    }

    // Read the fields in tag order; a text that does not parse keeps the last value.
    c.InitialLoan = ReadAmount(fields, kTagInitialLoan, c.InitialLoan, sep);
    c.NominalInterestRate = ReadRate(fields, kTagNominalInterestRate, c.NominalInterestRate, sep);
    c.Annuity = ReadAmount(fields, kTagAnnuity, c.Annuity, sep);
    c.InitialRepaymentRate =
        ReadRate(fields, kTagInitialRepaymentRate, c.InitialRepaymentRate, sep);
    c.RepaymentInterval = ReadWhole(fields, kTagRepaymentInterval, c.RepaymentInterval);
    c.AnnualExtraRepayment =
        ReadAmount(fields, kTagAnnualExtraRepayment, c.AnnualExtraRepayment, sep);
    c.ExtraRepaymentInterval =
        ReadWhole(fields, kTagExtraRepaymentInterval, c.ExtraRepaymentInterval);
    c.InflationRate = ReadRate(fields, kTagInflationRate, c.InflationRate, sep);
    c.MaxTermYears = ReadWhole(fields, kTagMaxTermYears, c.MaxTermYears);
    c.MaxTermMonths = ReadWhole(fields, kTagMaxTermMonths, c.MaxTermMonths);

    // The maximum term uses the repayment interval as read, before it is limited below.
    NormaliseMaxTerm(c);
    if (writeBackMaxTerm) {
        fields.WriteConditionField(kTagMaxTermYears, FormatInt(c.MaxTermYears, kMaxTermFieldWidth));
        fields.WriteConditionField(kTagMaxTermMonths,
                                   FormatInt(c.MaxTermMonths, kMaxTermFieldWidth));
    }

    // The negated comparisons also catch NaN.
    if (!(c.InitialLoan >= 1.0)) {
        c.InitialLoan = 1.0;
        fields.WriteConditionField(kTagInitialLoan,
                                   FormatFixed(c.InitialLoan, kFieldWidth, kDecimals, sep));
    }

    // The field being edited drives: a focused annuity field gives the repayment rate, otherwise
    // the repayment rate gives the annuity.
    // A derived value that would not fit its field is limited to the largest the field shows,
    // and the value driving it follows, so that the two still belong together.
    const double largestAnnuity = LargestFieldValue(kTagAnnuity);
    const double largestRepaymentRate = LargestFieldValue(kTagInitialRepaymentRate) * 0.01;
    if (fields.FieldHasFocus(kTagAnnuity)) {
        c.InitialRepaymentRate =
            RoundTiesEven(c.Annuity / c.InitialLoan - c.NominalInterestRate * kOneTwelfth, 4);
        if (c.InitialRepaymentRate > largestRepaymentRate) {
            c.InitialRepaymentRate = largestRepaymentRate;
            c.Annuity = RoundTiesEven(
                (c.NominalInterestRate * kOneTwelfth + c.InitialRepaymentRate) * c.InitialLoan, 2);
            fields.WriteConditionField(kTagAnnuity,
                                       FormatFixed(c.Annuity, kFieldWidth, kDecimals, sep));
        }
        fields.WriteConditionField(
            kTagInitialRepaymentRate,
            FormatFixed(c.InitialRepaymentRate * 100.0, kFieldWidth, kDecimals, sep));
    } else {
        c.Annuity = RoundTiesEven(
            (c.NominalInterestRate * kOneTwelfth + c.InitialRepaymentRate) * c.InitialLoan, 2);
        fields.WriteConditionField(kTagAnnuity,
                                   FormatFixed(c.Annuity, kFieldWidth, kDecimals, sep));
    }

    // An annuity below the monthly interest: no repayment, and the annuity becomes the monthly
    // interest alone, so that it stays a monthly amount.
    if (!(c.InitialRepaymentRate >= 0.0)) {
        c.InitialRepaymentRate = 0.0;
        fields.WriteConditionField(kTagInitialRepaymentRate,
                                   FormatFixed(0.0, kFieldWidth, kDecimals, sep));
        c.Annuity = RoundTiesEven(c.NominalInterestRate * kOneTwelfth * c.InitialLoan, 2);
        fields.WriteConditionField(kTagAnnuity,
                                   FormatFixed(c.Annuity, kFieldWidth, kDecimals, sep));
    }

    if (c.Annuity > largestAnnuity) {
        // The interest alone may exceed the field: the interest rate is limited first, then the
        // repayment rate, each to four places rounded down so that the annuity fits.
        const auto floorFourPlaces = [](double x) { return std::floor(x * 10000.0) / 10000.0; };
        if (c.NominalInterestRate * kOneTwelfth * c.InitialLoan > largestAnnuity) {
            c.NominalInterestRate = floorFourPlaces(largestAnnuity * 12.0 / c.InitialLoan);
            fields.WriteConditionField(
                kTagNominalInterestRate,
                FormatFixed(c.NominalInterestRate * 100.0, kFieldWidth, kDecimals, sep));
        }
        c.InitialRepaymentRate = std::clamp(
            floorFourPlaces(largestAnnuity / c.InitialLoan - c.NominalInterestRate * kOneTwelfth),
            0.0, c.InitialRepaymentRate);
        fields.WriteConditionField(
            kTagInitialRepaymentRate,
            FormatFixed(c.InitialRepaymentRate * 100.0, kFieldWidth, kDecimals, sep));
        c.Annuity = std::min(
            largestAnnuity,
            RoundTiesEven(
                (c.NominalInterestRate * kOneTwelfth + c.InitialRepaymentRate) * c.InitialLoan, 2));
        fields.WriteConditionField(kTagAnnuity,
                                   FormatFixed(c.Annuity, kFieldWidth, kDecimals, sep));
    }

    LimitInterval(fields, kTagRepaymentInterval, c.RepaymentInterval);
    LimitInterval(fields, kTagExtraRepaymentInterval, c.ExtraRepaymentInterval);

    if (!(c.InflationRate <= 0.9999)) {
        c.InflationRate = 0.9999;
        fields.WriteConditionField(kTagInflationRate,
                                   FormatFixed(99.99, kFieldWidth, kDecimals, sep));
    }

    for (int tag = kFirstConditionTag; tag <= kLastConditionTag; ++tag) {
        const bool maxTerm = tag == kTagMaxTermYears || tag == kTagMaxTermMonths;
        if (unreadable[static_cast<std::size_t>(tag)] && (writeBackMaxTerm || !maxTerm)) {
            fields.WriteConditionField(tag, ConditionFieldText(c, tag, sep));
        }
    }

    c.StepInterestRate = (c.RepaymentInterval * c.NominalInterestRate) * kOneTwelfth;
    c.ExtraRepaymentPerInterval =
        RoundTiesEven((c.ExtraRepaymentInterval * c.AnnualExtraRepayment) * kOneTwelfth, 2);
}

void ComputeSchedule(const LoanConditions& c, AmortisationSchedule& s, LoanResults& r) {
    // The schedule without special repayments and repayment-free months: each step charges the
    // interest on the balance before it, repays the payment less that interest (at most the
    // balance) and adds the extraordinary repayment in its months.
    ComputeDetailedSchedule(c, LoanDetails{}, s, r);
}

void CalculateSchedule(ConditionFieldAccess& fields, bool writeBackMaxTerm, char decimalSeparator,
                       LoanConditions& conditions, AmortisationSchedule& schedule,
                       LoanResults& results) {
    ReadConditionFields(fields, writeBackMaxTerm, decimalSeparator, conditions);
    ComputeSchedule(conditions, schedule, results);
}

}  // namespace velunara
