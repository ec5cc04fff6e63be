#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "compare/offer_costs.h"
#include "conditions/loan_records.h"
#include "engine/loan_life.h"

namespace velunara {

// At most this many offers are compared at once.
inline constexpr int kMaxOffers = 8;
// Longest name of an offer, in characters.
inline constexpr int kMaxOfferNameLength = 40;

// One loan offer: a name, the conditions as a calculation left them (limited, derived members
// set), so that ComputeSchedule gives the offer's schedule, and the details of its whole life
// (special repayments, repayment-free months, target term, follow-up financing).
struct Offer {
    std::string Name;  // UTF-8
    LoanConditions Conditions;
    LoanDetails Details{};
    OfferCosts Costs{};  // none unless entered
};

// "Offer n" / "Angebot n".
std::string DefaultOfferName(int number, int languageIndex);

// Whether name is the default name of some place ("Offer 6") in the language.
bool IsDefaultOfferName(std::string_view name, int languageIndex);

// A name as offers keep it: line breaks and other control characters become blanks, bytes that
// are no UTF-8 the replacement character, blanks at
// either end go, and at most kMaxOfferNameLength characters remain.
std::string CleanOfferName(std::string_view name);

// Conditions from outside a calculation (a settings file, the command line) limited and completed
// as the calculation does it, with the annuity as the given payment: the repayment rate follows
// from it, as when the annuity field is being edited.
LoanConditions LimitOfferConditions(const LoanConditions& conditions, bool annuityDriven);

// The effective annual interest rate as a fraction: the interest of one repayment step, charged
// as the calculation charges it (RepaymentInterval x NominalInterestRate x 1/12), compounded over
// the steps of one year, (1 + step rate) ^ (1 / (interval x 1/12)) - 1. No fees are part of the
// conditions, so it is the rate without fees. Empty when it does not exist: a step rate below -100
// %, an interval below one month, or a result beyond the range of a double.
std::optional<double> EffectiveAnnualRate(double nominalInterestRate, int32_t repaymentInterval);

// The conditions of an offer with a target term: the annuity becomes the smallest whole-cent one
// that repays the loan within details.PayoffYears (AnnuityForPayoffYears), the repayment rate
// follows from it. Conditions without a target term, or with one that no annuity meets, are
// returned as they are.
LoanConditions ConditionsForPayoffYears(const LoanConditions& conditions,
                                        const LoanDetails& details);

// An offer with its schedule and results, computed by the same calculation as the main window's,
// and its whole life. Conditions hold the annuity actually used (the solved one with a target
// term); Schedule and Results are those of the fixed period with the details' special repayments
// and repayment-free months.
struct OfferOutcome {
    std::string Name;
    LoanConditions Conditions;
    LoanDetails Details{};
    AmortisationSchedule Schedule;
    LoanResults Results;
    std::optional<double> EffectiveRate;
    LoanLife Life;
    OfferCosts Costs;
    // The two effective annual rates with the costs.
    OfferEffectiveRates Rates;
};

// Limits the offer's details, applies a target term and computes schedule, results and whole
// life (with the stress rows), and the effective rates with the offer's costs.
OfferOutcome EvaluateOffer(const Offer& offer);

// The effective rates of an outcome whose conditions, details, schedule, whole life (with its
// steps) and costs are set.
void ComputeOutcomeRates(OfferOutcome& outcome);

}  // namespace velunara
