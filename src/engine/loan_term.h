// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "engine/loan_life.h"

namespace velunara {

// The exact term that an instalment gives: the reverse of the annuity for a target term
// (AnnuityForPayoffYears, FollowUpInstalment::PayoffYears).
struct LoanTerm {
    // From the start to full repayment.
    int32_t Years = 0;
    int32_t Months = 0;  // 0 to 11
    // Of the follow-up after the fixed period; 0 and 0 when the loan is repaid within it.
    int32_t FollowUpYears = 0;
    int32_t FollowUpMonths = 0;
    // What the last step pays, interest and repayment: the smaller instalment that repays the
    // rest.
    double LastInstalment = 0.0;
};

// The term of a whole life computed with its steps (ComputeLoanLife); empty when the loan is not
// repaid.
std::optional<LoanTerm> TermOfLife(const LoanLife& life);

}  // namespace velunara
