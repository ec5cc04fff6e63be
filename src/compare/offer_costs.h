#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "conditions/loan_records.h"
#include "engine/effective_rate.h"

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
// interest and repayment (extra repayments included) and the monthly fee of every month the step
// ends; with remainingAtEnd, the loan left after the last of them is paid with it.
std::vector<CashFlow> ScheduleCashFlows(const AmortisationSchedule& schedule, int32_t steps,
                                        int32_t repaymentInterval, double monthlyFee,
                                        bool remainingAtEnd);

// The schedule of the conditions run until the loan is repaid (at most 1200 steps) at the
// nominal rate as it is: the maximum term set to its longest.
void CompleteRepaymentSchedule(const LoanConditions& conditions, AmortisationSchedule& schedule,
                               LoanResults& results);

// The two effective annual rates of an offer with its costs.
struct OfferEffectiveRates {
    double Payout = 0.0;
    // Over the complete repayment at the nominal rate as it is. Empty rate with NotRepaid when
    // the loan is not repaid within 1200 steps.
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

// Both rates from the fixed-period schedule and the complete-repayment schedule of the same
// conditions.
OfferEffectiveRates ComputeOfferEffectiveRates(const LoanConditions& conditions,
                                               const AmortisationSchedule& fixedPeriod,
                                               const AmortisationSchedule& complete,
                                               const OfferCosts& costs);

// The fees of the first `months` months: fee, disagio and that many monthly fees.
double OfferFees(double loan, const OfferCosts& costs, int64_t months);

}  // namespace velunara
