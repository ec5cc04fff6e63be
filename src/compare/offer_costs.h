#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "conditions/loan_records.h"
#include "engine/effective_rate.h"
#include "engine/loan_life.h"

namespace velunara {

// What an offer costs beyond its interest. The schedule runs on the full loan; the borrower
// receives the payout, the loan less the disagio and the fee.
struct OfferCosts {
    double Fee = 0.0;         // one-off at the payout (processing, valuation), money
    double Disagio = 0.0;     // fraction of the loan withheld at the payout (0.05 for 5 %)
    double MonthlyFee = 0.0;  // account fee per month, paid with the step that ends the month

    bool Any() const { return Fee != 0.0 || Disagio != 0.0 || MonthlyFee != 0.0; }
    bool operator==(const OfferCosts&) const = default;
};

// Largest fee and monthly fee: what a money field of the main window holds.
inline constexpr double kMaxCostAmount = 9999999999999.99;

// Whether every cost is a number within its limits: amounts 0 to kMaxCostAmount, the disagio 0
// to 100 %.
bool ValidOfferCosts(const OfferCosts& costs);

// The disagio of a loan in money, rounded to cents as the schedule rounds (ties to even).
double DisagioAmount(double loan, double disagio);

// Loan less disagio less fee, to the cent. Zero or less when the costs take the whole loan.
double OfferPayout(double loan, const OfferCosts& costs);

// The borrower's payments of the first `steps` steps of a schedule: at the end of each step its
// interest and repayment (extra and special repayments included) and the monthly fee of every
// month that ends with the step; with remainingAtEnd, the loan left after the last of them is
// paid with it.
std::vector<CashFlow> ScheduleCashFlows(const AmortisationSchedule& schedule, int32_t steps,
                                        double monthlyFee, bool remainingAtEnd);

// The same for the steps of a whole life (index 0 the start).
std::vector<CashFlow> LifeCashFlows(std::span<const LifeStep> steps, double monthlyFee);

// The whole life with the nominal rate as it is until the loan is repaid: the details' follow-up
// rate left out, everything else as the details say; with its steps, without stress rows.
LoanLife CompleteRepaymentLife(const LoanConditions& conditions, const LoanDetails& details);

// The two effective annual rates of an offer with its costs.
struct OfferEffectiveRates {
    double Payout = 0.0;
    // Over the complete repayment at the nominal rate as it is. Empty rate with NotRepaid when
    // the loan is not repaid within the longest whole life.
    EffectiveRate Complete;
    bool CompleteRepaid = false;
    // Over the fixed-rate period (the schedule up to the maximum term), the remaining loan paid
    // at its end.
    EffectiveRate FixedPeriod;
    // Fees of the fixed-rate period and of the complete repayment: fee, disagio and the monthly
    // fees of the months paid.
    double FixedPeriodFees = 0.0;
    double CompleteFees = 0.0;
};

// Both rates from the fixed-period schedule and the complete-repayment life (with its steps) of
// the same conditions.
OfferEffectiveRates ComputeOfferEffectiveRates(const LoanConditions& conditions,
                                               const AmortisationSchedule& fixedPeriod,
                                               const LoanLife& complete, const OfferCosts& costs);

// The fees of the first `months` months: fee, disagio and that many monthly fees.
double OfferFees(double loan, const OfferCosts& costs, int64_t months);

// What the whole life costs: its interest and the fees until it is repaid. Empty when it is not
// repaid.
std::optional<double> WholeLifeCost(const LoanLife& life, double loan, const OfferCosts& costs);

}  // namespace velunara
