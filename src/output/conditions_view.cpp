// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/conditions_view.h"

#include <array>
#include <utility>

#include "engine/table_lines.h"
#include "text/control_names.h"
#include "text/language_texts.h"

namespace velunara {

namespace {

// The controls whose captions label the conditions block, in the order of ConditionsView.
constexpr std::array<const char*, 16> kLabelControls = {
    names::LabelInitialLoan,
    names::LabelNominalInterestRate,
    names::LabelAnnuity,
    names::LabelInitialRepaymentRate,
    names::LabelRepaymentInterval,
    names::LabelAnnualExtraRepayment,
    names::LabelExtraRepaymentInterval,
    names::LabelInflationRate,
    names::LabelMaxTerm,
    names::LabelAnnualPayment,
    names::LabelInterestSum,
    names::LabelInflationCorrectedInterestSum,
    names::LabelAnnuitySum,
    names::LabelInflationCorrectedAnnuitySum,
    names::LabelRemainingLoan,
    names::LabelTerm,
};

}  // namespace

// Fills the view in the positional order that FormatConditionLines relies on: captions at 0 to 15,
// then in the field list the condition texts followed directly by the result texts. Condition
// texts are taken as the fields hold them, while result texts and unit captions are derived from
// the records, so c and r must belong to the same calculation as the field contents for the lines
// to agree.
ConditionsView BuildConditionsView(const ConditionFieldAccess& fields, const LoanConditions& c,
                                   const LoanResults& r, int language, const std::string& currency,
                                   char separator) {
    ConditionsView view;
    for (const char* control : kLabelControls) {
        view.labels.emplace_back(CaptionOf(control, language));
    }
    // Both bounds are included; a text lands at its tag minus kFirstConditionTag, so the tag order
    // decides which caption it is printed beside.
    for (int tag = kFirstConditionTag; tag <= kLastConditionTag; ++tag) {
        view.fields.push_back(fields.FieldText(tag));
    }
    for (std::string& text : ResultFieldTexts(r, separator)) {
        view.fields.push_back(std::move(text));
    }
    // Both terms go in months before years, the reverse of the order in which their captions are
    // stored below.
    UnitLabelTexts units =
        SetUnitLabelTexts(language, c.RepaymentInterval, c.ExtraRepaymentInterval, c.MaxTermMonths,
                          c.MaxTermYears, r.TermMonths, r.TermYears);
    view.repaymentIntervalUnit = std::move(units.RepaymentIntervalUnit);
    view.extraRepaymentIntervalUnit = std::move(units.ExtraRepaymentIntervalUnit);
    view.maxTermYearsUnit = std::move(units.MaxTermYearsUnit);
    view.maxTermMonthsUnit = std::move(units.MaxTermMonthsUnit);
    view.termYearsUnit = std::move(units.TermYearsUnit);
    view.termMonthsUnit = std::move(units.TermMonthsUnit);
    view.currency = currency;
    return view;
}

}  // namespace velunara
