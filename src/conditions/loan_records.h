// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "conditions/loan_fields.h"

namespace velunara {

// The ten loan conditions as last read and limited by the calculation, plus three derived values.
// Rates are fractions (0.06 for 6 %); Annuity and InitialRepaymentRate are monthly.
struct LoanConditions {
    double InitialLoan = RecordDefault(LoanField::InitialLoan);
    double NominalInterestRate = RecordDefault(LoanField::NominalInterestRate);
    double Annuity = RecordDefault(LoanField::Annuity);
    double InitialRepaymentRate = RecordDefault(LoanField::InitialRepaymentRate);
    int32_t RepaymentInterval = WholeDefault(LoanField::RepaymentInterval);
    double AnnualExtraRepayment = RecordDefault(LoanField::AnnualExtraRepayment);
    int32_t ExtraRepaymentInterval = WholeDefault(LoanField::ExtraRepaymentInterval);
    double InflationRate = RecordDefault(LoanField::InflationRate);
    int32_t MaxTermYears = WholeDefault(LoanField::MaxTermYears);
    int32_t MaxTermMonths = WholeDefault(LoanField::MaxTermMonths);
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
