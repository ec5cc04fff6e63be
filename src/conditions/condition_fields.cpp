// SPDX-License-Identifier: GPL-3.0-or-later
#include "conditions/condition_fields.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <string>

#include "text/text_helpers.h"

namespace velunara {

namespace {

constexpr int kDecimals = 2;

constexpr std::array<LoanField, kLastConditionTag + 1> kFieldOfTag = {
    LoanField::InitialLoan,  // no tag 0; never used
    LoanField::InitialLoan,
    LoanField::NominalInterestRate,
    LoanField::Annuity,
    LoanField::InitialRepaymentRate,
    LoanField::RepaymentInterval,
    LoanField::AnnualExtraRepayment,
    LoanField::ExtraRepaymentInterval,
    LoanField::InflationRate,
    LoanField::MaxTermYears,
    LoanField::MaxTermMonths,
};

// The member of the conditions a tag's field shows, by kind; const with const conditions.
template <class Conditions>
auto* AmountMember(Conditions& c, int tag) {
    using Amount = decltype(&c.InitialLoan);
    switch (tag) {
        case kTagInitialLoan:
            return &c.InitialLoan;
        case kTagNominalInterestRate:
            return &c.NominalInterestRate;
        case kTagAnnuity:
            return &c.Annuity;
        case kTagInitialRepaymentRate:
            return &c.InitialRepaymentRate;
        case kTagAnnualExtraRepayment:
            return &c.AnnualExtraRepayment;
        case kTagInflationRate:
            return &c.InflationRate;
        default:
            return Amount{nullptr};
    }
}

template <class Conditions>
auto* WholeMember(Conditions& c, int tag) {
    using Whole = decltype(&c.RepaymentInterval);
    switch (tag) {
        case kTagRepaymentInterval:
            return &c.RepaymentInterval;
        case kTagExtraRepaymentInterval:
            return &c.ExtraRepaymentInterval;
        case kTagMaxTermYears:
            return &c.MaxTermYears;
        case kTagMaxTermMonths:
            return &c.MaxTermMonths;
        default:
            return Whole{nullptr};
    }
}

}  // namespace

int ConditionFieldWidth(int tag) {
    return tag == kTagMaxTermYears || tag == kTagMaxTermMonths ? kMaxTermFieldWidth
                                                               : kConditionFieldWidth;
}

FieldKind ConditionFieldKind(int tag) {
    const bool whole = tag >= kFirstConditionTag && tag <= kLastConditionTag &&
                       FieldRow(FieldOfConditionTag(tag)).Decimals == 0;
    return whole ? FieldKind::WholeNumber : FieldKind::TwoDecimal;
}

LoanField FieldOfConditionTag(int tag) {
    const bool known = tag >= kFirstConditionTag && tag <= kLastConditionTag;
    return kFieldOfTag[known ? static_cast<std::size_t>(tag) : 0];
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

std::string ConditionValueText(int tag, double value, char decimalSeparator) {
    if (tag < kFirstConditionTag || tag > kLastConditionTag) {
        return {};
    }
    if (ConditionFieldKind(tag) == FieldKind::WholeNumber) {
        return FormatInt(static_cast<int32_t>(value), ConditionFieldWidth(tag));
    }
    const bool percent = FieldRow(FieldOfConditionTag(tag)).Unit == FieldUnit::Percent;
    return FormatFixed(percent ? value * 100.0 : value, kConditionFieldWidth, kDecimals,
                       decimalSeparator);
}

std::string ConditionFieldText(const LoanConditions& c, int tag, char decimalSeparator) {
    if (const int32_t* whole = WholeMember(c, tag)) {
        return ConditionValueText(tag, *whole, decimalSeparator);
    }
    const double* amount = AmountMember(c, tag);
    return amount == nullptr ? std::string() : ConditionValueText(tag, *amount, decimalSeparator);
}

LoanConditions ShownConditions(const LoanConditions& conditions) {
    LoanConditions shown = conditions;
    for (int tag = kFirstConditionTag; tag <= kLastConditionTag; ++tag) {
        double* amount = AmountMember(shown, tag);
        if (amount == nullptr) {
            continue;  // whole numbers are shown as they are
        }
        const bool percent = FieldRow(FieldOfConditionTag(tag)).Unit == FieldUnit::Percent;
        const std::string text = ConditionFieldText(shown, tag, '.');
        // As the calculation reads a rate field: the percentage read, times 0.01.
        *amount = percent ? ParseFloat(text, *amount * 100.0, '.') * 0.01
                          : ParseFloat(text, *amount, '.');
    }
    return shown;
}

LoanConditions LimitToFieldRanges(const LoanConditions& conditions) {
    LoanConditions c = conditions;
    for (int tag = kFirstConditionTag; tag <= kLastConditionTag; ++tag) {
        const bool percent = FieldRow(FieldOfConditionTag(tag)).Unit == FieldUnit::Percent;
        const double largest = percent ? LargestFieldValue(tag) * 0.01 : LargestFieldValue(tag);
        if (double* amount = AmountMember(c, tag)) {
            if (!(*amount >= 0.0)) {  // also NaN
                *amount = 0.0;
            } else if (*amount > largest) {
                *amount = largest;
            }
        } else if (int32_t* whole = WholeMember(c, tag)) {
            *whole = static_cast<int32_t>(std::clamp(static_cast<double>(*whole), 0.0, largest));
        }
    }
    return c;
}

}  // namespace velunara
