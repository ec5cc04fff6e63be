// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calculate.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/loan_life.h"
#include "text/text_helpers.h"

namespace velunara {

namespace {

// No schedule is longer than 1200 steps of at most kMaxIntervalMonths months, so a longer
// maximum term can never matter; clamping to it keeps the normalised years and months in 32 bits
// whatever a settings file holds.
constexpr int64_t kMaxTermMonthsLimit =
    static_cast<int64_t>(AmortisationSchedule::kMaxSteps) * kMaxIntervalMonths;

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

// Limits an interval to 1..kMaxIntervalMonths; true when it changed.
bool LimitInterval(int32_t& interval) {
    const int32_t limited = std::clamp<int32_t>(interval, 1, kMaxIntervalMonths);
    const bool changed = limited != interval;
    interval = limited;
    return changed;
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

// The repayment interval as the calculation uses it, before LimitConditions writes it back.
int32_t UsedInterval(const LoanConditions& c) {
    return std::clamp<int32_t>(c.RepaymentInterval, 1, kMaxIntervalMonths);
}

// The interest of the first step, as the schedule charges it.
double FirstStepInterest(const LoanConditions& c) {
    return RoundTiesEven(c.InitialLoan * ((UsedInterval(c) * c.NominalInterestRate) * kOneTwelfth),
                         2);
}

// Whether the payment of the first step (interval x annuity) leaves a repayment of at least zero,
// as the schedule rounds it: then no later step charges more interest and the loan never grows.
bool StepPaymentCoversInterest(const LoanConditions& c) {
    return RoundTiesEven(UsedInterval(c) * c.Annuity - FirstStepInterest(c), 2) >= 0.0;
}

// The smallest whole-cent annuity that pays the interest alone: the monthly interest, raised by
// a cent at a time while a step of several months would not cover its interest with it (a cent
// per month adds the interval's number of cents to the step, so one or two suffice).
double InterestOnlyAnnuity(const LoanConditions& c) {
    LoanConditions interestOnly = c;
    interestOnly.Annuity = RoundTiesEven(c.NominalInterestRate * kOneTwelfth * c.InitialLoan, 2);
    for (int cent = 0; cent < 3 && !StepPaymentCoversInterest(interestOnly); ++cent) {
        interestOnly.Annuity = RoundTiesEven(interestOnly.Annuity + 0.01, 2);
    }
    return interestOnly.Annuity;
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

LimitedConditions LimitConditions(const LoanConditions& read, ConditionDriver driver) {
    LimitedConditions limited{read, {}};
    LoanConditions& c = limited.Conditions;
    const auto corrected = [&limited](int tag, double value) {
        limited.Corrections.push_back({tag, value});
    };

    // The maximum term uses the repayment interval as read, before it is limited below.
    NormaliseMaxTerm(c);
    corrected(kTagMaxTermYears, c.MaxTermYears);
    corrected(kTagMaxTermMonths, c.MaxTermMonths);

    // The negated comparisons also catch NaN.
    if (!(c.InitialLoan >= 1.0)) {
        c.InitialLoan = 1.0;
        corrected(kTagInitialLoan, c.InitialLoan);
    }

    // The given one of annuity and repayment rate drives the other.
    // A derived value that would not fit its field is limited to the largest the field shows,
    // and the value driving it follows, so that the two still belong together.
    const double largestAnnuity = RecordLargest(LoanField::Annuity);
    const double largestRepaymentRate = RecordLargest(LoanField::InitialRepaymentRate);
    if (driver == ConditionDriver::Annuity) {
        c.InitialRepaymentRate =
            RoundTiesEven(c.Annuity / c.InitialLoan - c.NominalInterestRate * kOneTwelfth, 4);
        if (c.InitialRepaymentRate > largestRepaymentRate) {
            c.InitialRepaymentRate = largestRepaymentRate;
            c.Annuity = RoundTiesEven(
                (c.NominalInterestRate * kOneTwelfth + c.InitialRepaymentRate) * c.InitialLoan, 2);
            corrected(kTagAnnuity, c.Annuity);
        }
        corrected(kTagInitialRepaymentRate, c.InitialRepaymentRate);
    } else {
        c.Annuity = RoundTiesEven(
            (c.NominalInterestRate * kOneTwelfth + c.InitialRepaymentRate) * c.InitialLoan, 2);
        corrected(kTagAnnuity, c.Annuity);
    }

    // An annuity below the interest: no repayment, and the annuity becomes the interest alone,
    // so that it stays a monthly amount. The floor holds per step: a step of several months pays
    // the annuity that many times and must cover the interest of the whole step, which the
    // monthly interest rounded to cents may miss by a few cents; the loan would then grow.
    if (!(c.InitialRepaymentRate >= 0.0) || !StepPaymentCoversInterest(c)) {
        c.InitialRepaymentRate = 0.0;
        corrected(kTagInitialRepaymentRate, c.InitialRepaymentRate);
        c.Annuity = InterestOnlyAnnuity(c);
        corrected(kTagAnnuity, c.Annuity);
    }

    if (c.Annuity > largestAnnuity) {
        // The interest alone may exceed the field: the interest rate is limited first, then the
        // repayment rate, each to four places rounded down so that the annuity fits.
        const auto floorFourPlaces = [](double x) { return std::floor(x * 10000.0) / 10000.0; };
        if (c.NominalInterestRate * kOneTwelfth * c.InitialLoan > largestAnnuity) {
            c.NominalInterestRate = floorFourPlaces(largestAnnuity * 12.0 / c.InitialLoan);
            corrected(kTagNominalInterestRate, c.NominalInterestRate);
        }
        c.InitialRepaymentRate = std::clamp(
            floorFourPlaces(largestAnnuity / c.InitialLoan - c.NominalInterestRate * kOneTwelfth),
            0.0, c.InitialRepaymentRate);
        corrected(kTagInitialRepaymentRate, c.InitialRepaymentRate);
        c.Annuity = std::min(
            largestAnnuity,
            RoundTiesEven(
                (c.NominalInterestRate * kOneTwelfth + c.InitialRepaymentRate) * c.InitialLoan, 2));
        corrected(kTagAnnuity, c.Annuity);
    }

    if (LimitInterval(c.RepaymentInterval)) {
        corrected(kTagRepaymentInterval, c.RepaymentInterval);
    }
    if (LimitInterval(c.ExtraRepaymentInterval)) {
        corrected(kTagExtraRepaymentInterval, c.ExtraRepaymentInterval);
    }

    if (!(c.InflationRate <= RecordLargest(LoanField::InflationRate))) {
        c.InflationRate = RecordLargest(LoanField::InflationRate);
        corrected(kTagInflationRate, c.InflationRate);
    }

    c.StepInterestRate = (c.RepaymentInterval * c.NominalInterestRate) * kOneTwelfth;
    c.ExtraRepaymentPerInterval =
        RoundTiesEven((c.ExtraRepaymentInterval * c.AnnualExtraRepayment) * kOneTwelfth, 2);
    return limited;
}

LoanConditions LimitGivenConditions(const LoanConditions& conditions, ConditionDriver driver) {
    return LimitConditions(ShownConditions(conditions), driver).Conditions;
}

void ReadConditionFields(ConditionFieldAccess& fields, bool writeBackMaxTerm, char decimalSeparator,
                         LoanConditions& c) {
    const char sep = decimalSeparator;
    // Texts that do not read as numbers keep the value held on entry; their fields show it.
    std::bitset<kLastConditionTag + 1> unreadable;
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

    // The field being edited drives: a focused annuity field gives the repayment rate, otherwise
    // the repayment rate gives the annuity.
    const LimitedConditions limited =
        LimitConditions(c, fields.FieldHasFocus(kTagAnnuity) ? ConditionDriver::Annuity
                                                             : ConditionDriver::RepaymentRate);
    c = limited.Conditions;
    for (const FieldCorrection& correction : limited.Corrections) {
        const bool maxTerm =
            correction.Tag == kTagMaxTermYears || correction.Tag == kTagMaxTermMonths;
        if (writeBackMaxTerm || !maxTerm) {
            fields.WriteConditionField(correction.Tag,
                                       ConditionValueText(correction.Tag, correction.Value, sep));
        }
    }
    for (int tag = kFirstConditionTag; tag <= kLastConditionTag; ++tag) {
        const bool maxTerm = tag == kTagMaxTermYears || tag == kTagMaxTermMonths;
        if (unreadable[static_cast<std::size_t>(tag)] && (writeBackMaxTerm || !maxTerm)) {
            fields.WriteConditionField(tag, ConditionFieldText(c, tag, sep));
        }
    }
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
