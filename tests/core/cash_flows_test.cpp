// SPDX-License-Identifier: GPL-3.0-or-later
// The money a loan's costs take and the cash flows its effective rates are solved from.
#include <gtest/gtest.h>

#include <vector>

#include "engine/calculate.h"
#include "engine/loan_costs.h"
#include "engine/loan_life.h"
#include "test_support.h"

namespace velunara {
namespace {

using test_support::AnnuityLoan;

// The disagio, the payout and the fees are money: each rounded to the cent, also where the
// costs hold more places than a field shows (a file, the command line). Worked out by hand.
TEST(LoanCostAmounts, AreRoundedToTheCent) {
    // 1.5 % of 100,001.23 is 1,500.01845.
    EXPECT_DOUBLE_EQ(DisagioAmount(100001.23, 0.015), 1500.02);
    // 100,001.23 - 1,500.02 - 0.004.
    EXPECT_DOUBLE_EQ(LoanPayout(100001.23, {0.004, 0.015, 0}), 98501.21);
    // 100,000 - 99.999 = 99,900.001.
    EXPECT_DOUBLE_EQ(LoanPayout(100000, {99.999, 0, 0}), 99900.0);
    // 1,500.02 + 99.999 + 12 x 2.499 = 1,630.007.
    EXPECT_DOUBLE_EQ(LoanFees(100001.23, {99.999, 0.015, 2.499}, 12), 1630.01);
    EXPECT_DOUBLE_EQ(LoanFees(100000, {0, 0, 2.499}, 12), 29.99);  // 29.988
    EXPECT_DOUBLE_EQ(LoanFees(100000, {0, 0, 2.5}, 0), 0.0);
}

// The payments of a schedule: at the end of each step its interest, repayment and the monthly
// fees of the months it ends, and with remainingAtEnd the rest of the loan with the last step,
// when one remains.
TEST(LoanCashFlows, OfAScheduleTakeItsStepsAndTheRestAtTheEnd) {
    // Quarterly steps of 3 x 1,000 on 100,000 at 6 %: 1,500 interest, 1,500 repaid, 98,500 left.
    const LoanConditions c = AnnuityLoan(100000, 6, 1000, 1, 0, 3);
    AmortisationSchedule s;
    LoanResults r;
    ComputeSchedule(c, s, r);
    ASSERT_EQ(s.StepCount, 4);
    ASSERT_GT(r.RemainingLoan, 0.0);

    std::vector<CashFlow> flows = ScheduleCashFlows(s, 4, 2.5, false);
    ASSERT_EQ(flows.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(flows[k].Month, 3.0 * static_cast<double>(k + 1));
        EXPECT_DOUBLE_EQ(flows[k].Amount, 3000.0 + 7.5);  // the payment and three monthly fees
    }
    flows = ScheduleCashFlows(s, 2, 0, true);
    ASSERT_EQ(flows.size(), 3u);
    EXPECT_EQ(flows[2].Month, 6.0);
    EXPECT_DOUBLE_EQ(flows[2].Amount, s.Balance[2]);
    EXPECT_DOUBLE_EQ(flows[0].Amount, 3000.0);
    // No step: the whole loan at the payout; fewer than none: nothing.
    flows = ScheduleCashFlows(s, 0, 2.5, true);
    ASSERT_EQ(flows.size(), 1u);
    EXPECT_EQ(flows[0].Month, 0.0);
    EXPECT_DOUBLE_EQ(flows[0].Amount, 100000.0);
    EXPECT_TRUE(ScheduleCashFlows(s, -1, 2.5, true).empty());

    // A schedule that repays the loan leaves nothing to pay at its end.
    ComputeSchedule(AnnuityLoan(3000, 0, 1000, 1), s, r);
    ASSERT_EQ(s.StepCount, 3);
    flows = ScheduleCashFlows(s, 3, 0, true);
    EXPECT_EQ(flows.size(), 3u);
}

// The steps of a whole life: each with the monthly fees of the months since the step before.
TEST(LoanCashFlows, OfAWholeLifeCountTheMonthsOfEachStep) {
    const std::vector<LifeStep> steps = {{0, 1000, 0, 0}, {3, 700, 10, 300}, {5, 0, 4, 700}};
    const std::vector<CashFlow> flows = LifeCashFlows(steps, 2);
    ASSERT_EQ(flows.size(), 2u);
    EXPECT_EQ(flows[0].Month, 3.0);
    EXPECT_DOUBLE_EQ(flows[0].Amount, 310.0 + 6.0);
    EXPECT_EQ(flows[1].Month, 5.0);
    EXPECT_DOUBLE_EQ(flows[1].Amount, 704.0 + 4.0);
    EXPECT_TRUE(LifeCashFlows({steps.data(), 1}, 2).empty());
}

// The life of the rate until repaid runs at the nominal rate, with its steps and without stress
// rows; a loan never repaid has no such rate, and costs that leave no payout say so first.
TEST(LoanCashFlows, TheRateUntilRepaidRunsAtTheNominalRate) {
    LoanDetails d;
    d.FollowUpRate = 0.09;
    const LoanConditions c = AnnuityLoan(100000, 6, 2000, 2);
    const LoanLife complete = CompleteRepaymentLife(c, d);
    EXPECT_TRUE(complete.Stress.empty());
    EXPECT_DOUBLE_EQ(complete.Result.FollowUpRate, 0.06);
    LoanDetails none;
    const LoanLife same = ComputeLoanLife(c, none);
    EXPECT_EQ(complete.Result.TermMonths, same.Result.TermMonths);
    EXPECT_EQ(complete.Steps.size(), same.Steps.size());

    // The interest alone is paid: never repaid.
    const LoanConditions interestOnly = AnnuityLoan(100000, 6, 500, 2);
    AmortisationSchedule s;
    LoanResults r;
    ComputeSchedule(interestOnly, s, r);
    const LoanLife never = CompleteRepaymentLife(interestOnly, {});
    ASSERT_FALSE(never.Result.Repaid);
    LoanEffectiveRates rates = ComputeLoanEffectiveRates(interestOnly, s, never, {500, 0, 0});
    EXPECT_EQ(rates.Complete.Error, EffectiveRateError::NotRepaid);
    EXPECT_TRUE(rates.FixedPeriod.Rate);
    rates = ComputeLoanEffectiveRates(interestOnly, s, never, {100000, 0, 0});
    EXPECT_EQ(rates.Payout, 0.0);
    EXPECT_EQ(rates.Complete.Error, EffectiveRateError::NoPayout);
    EXPECT_EQ(rates.FixedPeriod.Error, EffectiveRateError::NoPayout);
}

}  // namespace
}  // namespace velunara
