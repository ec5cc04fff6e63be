// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "text/language_texts.h"

namespace velunara {

// The texts of the loan's whole life in the comparison, in English and German.
enum class LifeTextId {
    FollowUpAnnuity,   // row: the monthly annuity after the fixed-rate period
    TotalTerm,         // row: start to full repayment
    TotalInterest,     // row: interest to full repayment
    TotalPaid,         // row: all payments to full repayment
    StressTerm,        // row: "%1" stands for the percentage points added to the follow-up rate
    StressInterest,    // row: the same for the interest
    NotRepaid,         // a loan whose instalment never repays it
    NothingLeft,       // no follow-up: the loan is repaid within the fixed-rate period
    BestOfAll,         // hint of a marked cell: "%1" the offers compared
    BestRepaidInTerm,  // the same among the offers repaid within their maximum term
    BestRepaidInLife,  // the same among the offers repaid in full over their whole life
    ScopeLegend,       // what each kind of row is compared with, in text and print
    FixedPeriodEnd,    // graph: the mark at the end of a fixed-rate period
    TargetTermUnmet,   // notice: "%1" an offer's name, "%2" its target term in years
};

std::string_view LifeText(LifeTextId id, int languageIndex);

// A text with its "%1" replaced.
std::string LifeText(LifeTextId id, int languageIndex, std::string_view argument);

}  // namespace velunara
