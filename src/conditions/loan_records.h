#pragma once

#include <array>
#include <cstdint>

namespace velunara {

// The ten loan conditions as last read and limited by the calculation, plus three derived values.
// Rates are fractions (0.06 for 6 %); Annuity and InitialRepaymentRate are monthly.
struct LoanConditions {
    double InitialLoan = 100000.0;
    double NominalInterestRate = 0.06;
    double Annuity = 2000.0;
    double InitialRepaymentRate = 0.01;
    int32_t RepaymentInterval = 1;
    double AnnualExtraRepayment = 0.0;
    int32_t ExtraRepaymentInterval = 1;
    double InflationRate = 0.02;
    int32_t MaxTermYears = 100;
    int32_t MaxTermMonths = 0;
    // Derived by the calculation.
    int32_t MaxTermTotalMonths = 0;
    double StepInterestRate = 0.0;
    double ExtraRepaymentPerInterval = 0.0;
};

// What the calculation computes for display, export and the graph.
struct LoanResults {
    double AnnualPayment = 0.0;
    double InterestSum = 0.0;
    double InflationCorrectedInterestSum = 0.0;
    double AnnuitySum = 0.0;
    double InflationCorrectedAnnuitySum = 0.0;
    double RemainingLoan = 0.0;
    int32_t TermTotalMonths = 0;
    int32_t TermYears = 0;
    int32_t TermMonths = 0;
    double TermInYears = 0.0;
};

// The schedule of the last calculation. Index k is the state after step k, index 0 the start.
// Only the entries 0 to StepCount are valid.
struct AmortisationSchedule {
    static constexpr int kMaxSteps = 1200;
    static constexpr int kEntries = kMaxSteps + 1;

    std::array<double, kEntries> ElapsedMonths{};
    std::array<double, kEntries> Balance{};
    std::array<double, kEntries> InterestPaid{};
    std::array<double, kEntries> RepaymentPaid{};
    std::array<double, kEntries> RepaymentPercent{};
    int32_t StepCount = 0;
    double MaxInterest = 0.0;
    double MaxRepayment = 0.0;
};

}  // namespace velunara
