#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "conditions/loan_records.h"

namespace velunara {

// The loan's whole life: what happens beyond the conditions of the fixed-rate period. The
// schedule of the fixed period (ComputeSchedule) stays as it is; these details add special
// repayments and repayment-free months to it, solve the annuity for a target term, and continue
// the loan after the fixed period with a follow-up rate until it is repaid.

// At most this many special repayments per loan.
inline constexpr int kMaxSpecialRepayments = 50;
// The follow-up runs at most this many steps after the fixed period; a loan that is not repaid
// then counts as not repaid.
inline constexpr int32_t kMaxFollowUpSteps = 1200;
// Limits of the details' whole numbers.
inline constexpr int32_t kMaxSpecialRepaymentMonth = 2 * 1200 * 12;
inline constexpr int32_t kMaxRepaymentFreeMonths = 1200;
inline constexpr int32_t kMaxPayoffYears = 100;
// The stress rows add these percentage points to the follow-up rate.
inline constexpr int kStressRows = 3;

// A one-off repayment of Amount at the end of month Month (counted from the start, from 1). It
// is paid after the step's own repayment, at the end of the step that ends in that month or, when
// no step ends there, at the next step end.
struct SpecialRepayment {
    int32_t Month = 0;
    double Amount = 0.0;
    bool operator==(const SpecialRepayment&) const = default;
};

// What the instalment is after the fixed period.
enum class FollowUpInstalment : int32_t {
    Unchanged = 0,    // the monthly annuity of the fixed period continues
    Given = 1,        // FollowUpAnnuity
    PayoffYears = 2,  // the smallest whole-cent annuity that repays the rest in FollowUpYears
};

// The details of one loan beyond its ten conditions. The defaults are "none of them": a loan
// with default details has the schedule of ComputeSchedule, and after its fixed period the fixed
// rate and annuity continue.
struct LoanDetails {
    std::vector<SpecialRepayment> SpecialRepayments;  // in any order; same months add up
    int32_t RepaymentFreeMonths = 0;  // steps ending in months 1..N pay interest only
    // Set: the monthly annuity is the smallest whole-cent one that repays the loan within this
    // many years from the start (over the whole life), in place of the given annuity or rate.
    std::optional<int32_t> PayoffYears;
    // The nominal rate after the fixed period as a fraction; unset: the fixed rate continues.
    std::optional<double> FollowUpRate;
    FollowUpInstalment FollowUpChoice = FollowUpInstalment::Unchanged;
    double FollowUpAnnuity = 0.0;  // monthly, for FollowUpInstalment::Given
    int32_t FollowUpYears = 0;     // for FollowUpInstalment::PayoffYears

    bool operator==(const LoanDetails&) const = default;
    // Whether the details change the schedule of the fixed period.
    bool ChangeFixedPeriod() const;
    // Whether any detail differs from the defaults.
    bool IsEmpty() const;
};

// The details limited to what the calculation accepts: special repayments with a month in
// 1..kMaxSpecialRepaymentMonth and a positive finite amount, sorted by month, at most
// kMaxSpecialRepayments; whole numbers clamped to their limits (the years of a follow-up that
// repays the rest to at least 1); a follow-up rate that is negative or not a number dropped.
LoanDetails LimitLoanDetails(const LoanDetails& details);

// The schedule of the fixed period with the details' special repayments and repayment-free
// months. With details that change nothing of the fixed period it equals ComputeSchedule.
void ComputeDetailedSchedule(const LoanConditions& conditions, const LoanDetails& details,
                             AmortisationSchedule& schedule, LoanResults& results);

// The smallest whole-cent monthly annuity, not below the interest-only annuity, with which the
// loan is repaid within `years` from the start over its whole life (fixed period, then the
// follow-up as the details set it; extra and special repayments counted). Searched by bisection
// over the real schedule with its cent rounding. Empty when no annuity does it (for example when
// the repayment-free months outlast the term).
std::optional<double> AnnuityForPayoffYears(const LoanConditions& conditions,
                                            const LoanDetails& details, int32_t years);

// One step of the whole life.
struct LifeStep {
    int32_t Month = 0;       // months from the start at the step's end
    double Balance = 0.0;    // after the step
    double Interest = 0.0;   // charged in the step
    double Repayment = 0.0;  // regular, extra and special repayment of the step
};

// The whole life at one follow-up rate.
struct LifeScenario {
    double FollowUpRate = 0.0;  // fraction
    bool Repaid = false;
    // Months from the start to full repayment (repaid), otherwise the months computed.
    int32_t TermMonths = 0;
    double InterestSum = 0.0;  // over every computed step
    double PaidSum = 0.0;      // interest and repayments of every computed step
};

// The whole-life results of a loan.
struct LoanLife {
    // The monthly instalment after the fixed period; empty when nothing remains to repay then.
    std::optional<double> FollowUpAnnuity;
    double RemainingAfterFixedPeriod = 0.0;
    int32_t FixedPeriodSteps = 0;      // steps of the fixed period's schedule
    int32_t FixedPeriodMonths = 0;     // months at its end
    LifeScenario Result;               // at the follow-up rate (or the fixed rate continuing)
    std::vector<LifeScenario> Stress;  // at the follow-up rate + 1, + 2, + 3 percentage points
    std::vector<LifeStep> Steps;       // index 0 the start, then every step of the whole life
};

// The whole life of a loan with conditions as the calculation leaves them (limited, derived
// members set) and limited details: the fixed period as ComputeDetailedSchedule computes it, then
// the follow-up until the loan is repaid, at most kMaxFollowUpSteps steps. An instalment that never
// repays gives Repaid false, never an endless schedule. Steps are filled only when withSteps is
// set; the stress rows only when withStress is set.
LoanLife ComputeLoanLife(const LoanConditions& conditions, const LoanDetails& details,
                         bool withSteps = true, bool withStress = true);

}  // namespace velunara
