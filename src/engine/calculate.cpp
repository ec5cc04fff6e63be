#include "engine/calculate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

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

int32_t ReadWhole(const ConditionFieldAccess& fields, int tag, int32_t current) {
    return ParseInt(fields.FieldText(tag), current);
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

void ReadConditionFields(ConditionFieldAccess& fields, bool writeBackMaxTerm, char decimalSeparator,
                         LoanConditions& c) {
    const char sep = decimalSeparator;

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
    if (fields.FieldHasFocus(kTagAnnuity)) {
        c.InitialRepaymentRate =
            RoundTiesEven(c.Annuity / c.InitialLoan - c.NominalInterestRate * kOneTwelfth, 4);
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

    LimitInterval(fields, kTagRepaymentInterval, c.RepaymentInterval);
    LimitInterval(fields, kTagExtraRepaymentInterval, c.ExtraRepaymentInterval);

    if (!(c.InflationRate <= 0.9999)) {
        c.InflationRate = 0.9999;
        fields.WriteConditionField(kTagInflationRate,
                                   FormatFixed(99.99, kFieldWidth, kDecimals, sep));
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
