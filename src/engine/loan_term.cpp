// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/loan_term.h"

namespace velunara {

std::optional<LoanTerm> TermOfLife(const LoanLife& life) {
    // Index 0 is the start: a repaid life has at least one step after it.
    if (!life.Result.Repaid || life.Steps.size() < 2) {
        return std::nullopt;
    }
    LoanTerm term;
    term.Years = life.Result.TermMonths / 12;
    term.Months = life.Result.TermMonths % 12;
    const int32_t followUp = life.Result.TermMonths - life.FixedPeriodMonths;
    if (followUp > 0) {
        term.FollowUpYears = followUp / 12;
        term.FollowUpMonths = followUp % 12;
    }
    const LifeStep& last = life.Steps.back();
    term.LastInstalment = last.Interest + last.Repayment;
    return term;
}

}  // namespace velunara
