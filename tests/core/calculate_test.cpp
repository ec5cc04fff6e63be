// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calculate.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/text_condition_fields.h"
#include "test_support.h"
#include "text/text_helpers.h"

namespace velunara {
namespace {

// Condition fields as plain texts; records every write-back in order.
class FakeFields : public TextConditionFields {
  public:
    explicit FakeFields(const LoanConditions& c, char separator = '.')
        : TextConditionFields(c, separator) {}
    void WriteConditionField(int tag, const std::string& text) override {
        TextConditionFields::WriteConditionField(tag, text);
        writes.emplace_back(tag, text);
    }

    std::vector<std::pair<int, std::string>> writes;
};

using test_support::WorkedExample;

struct Outcome {
    LoanConditions c;
    AmortisationSchedule s;
    LoanResults r;
};

Outcome Calculate(FakeFields& fields, const LoanConditions& start, bool writeBackMaxTerm = true,
                  char separator = '.') {
    Outcome run{start, {}, {}};
    CalculateSchedule(fields, writeBackMaxTerm, separator, run.c, run.s, run.r);
    return run;
}

Outcome Calculate(const LoanConditions& start) {
    FakeFields fields(start);
    return Calculate(fields, start);
}

std::string Fixed16(double value) {
    return FormatFixed(value, 16, 2, '.');
}

TEST(Calculate, WorkedExample) {
    const Outcome run = Calculate(WorkedExample());
    const auto& s = run.s;
    EXPECT_EQ(run.c.Annuity, 2000.0);
    EXPECT_DOUBLE_EQ(run.c.StepInterestRate, 0.005);
    EXPECT_EQ(run.c.ExtraRepaymentPerInterval, 0.0);
    EXPECT_EQ(run.r.AnnualPayment, 24000.0);
    EXPECT_EQ(run.c.MaxTermTotalMonths, 240);

    const double interest[] = {500.00, 492.50, 484.96};
    const double repayment[] = {1500.00, 1507.50, 1515.04};
    const double balance[] = {98500.00, 96992.50, 95477.46};
    for (size_t k = 1; k <= 3; ++k) {
        EXPECT_DOUBLE_EQ(s.InterestPaid[k], interest[k - 1]) << k;
        EXPECT_DOUBLE_EQ(s.RepaymentPaid[k], repayment[k - 1]) << k;
        EXPECT_NEAR(s.Balance[k], balance[k - 1], 1e-9) << k;
        EXPECT_EQ(s.ElapsedMonths[k], static_cast<double>(k));
    }
    EXPECT_DOUBLE_EQ(s.RepaymentPercent[1], 1.5);

    ASSERT_EQ(s.StepCount, 58);
    EXPECT_EQ(Fixed16(s.RepaymentPaid[58]), Fixed16(1354.58));
    EXPECT_EQ(s.RepaymentPercent[58], 100.0);
    EXPECT_EQ(s.Balance[58], 0.0);
    EXPECT_EQ(run.r.RemainingLoan, 0.0);
    EXPECT_EQ(run.r.TermTotalMonths, 58);
    EXPECT_EQ(run.r.TermYears, 4);
    EXPECT_EQ(run.r.TermMonths, 10);
    EXPECT_DOUBLE_EQ(run.r.TermInYears, 4.0 + 10.0 / 12.0);
    EXPECT_EQ(Fixed16(run.r.InterestSum), Fixed16(15361.35));
    EXPECT_EQ(Fixed16(run.r.InflationCorrectedInterestSum), Fixed16(15361.35));
    EXPECT_EQ(Fixed16(run.r.AnnuitySum), Fixed16(115361.35));
    EXPECT_EQ(Fixed16(run.r.InflationCorrectedAnnuitySum), Fixed16(115361.35));
    EXPECT_EQ(s.MaxInterest, 500.0);
    EXPECT_DOUBLE_EQ(s.MaxRepayment, 1983.31);
}

TEST(Calculate, WorkedExampleVariants) {
    {
        LoanConditions c = WorkedExample();
        c.AnnualExtraRepayment = 1200;
        const Outcome run = Calculate(c);
        EXPECT_EQ(run.c.ExtraRepaymentPerInterval, 300.0);
        EXPECT_EQ(run.r.AnnualPayment, 25200.0);
        EXPECT_DOUBLE_EQ(run.s.RepaymentPaid[2], 1507.50);  // month 2: no extra repayment
        EXPECT_DOUBLE_EQ(run.s.RepaymentPaid[3], 1815.04);
    }
    {
        LoanConditions c = WorkedExample();
        c.InflationRate = 0.02;
        const Outcome run = Calculate(c);
        // The first step is worth 0.98^(1/12) of its nominal amount.
        LoanConditions single = c;
        single.MaxTermYears = 0;
        single.MaxTermMonths = 1;
        const Outcome first = Calculate(single);
        ASSERT_EQ(first.s.StepCount, 1);
        EXPECT_DOUBLE_EQ(first.r.InflationCorrectedInterestSum, 499.16);
        EXPECT_DOUBLE_EQ(first.r.InterestSum, 500.00);
        // Two steps: the second is worth 0.98^(2/12), so interest 492.50 counts 490.84; the
        // payments of 2000.00 count 1996.64 and 1993.28. Every sum differs from the others.
        LoanConditions two = single;
        two.MaxTermMonths = 2;
        const Outcome second = Calculate(two);
        ASSERT_EQ(second.s.StepCount, 2);
        EXPECT_NEAR(second.r.InterestSum, 992.50, 1e-9);
        EXPECT_NEAR(second.r.InflationCorrectedInterestSum, 990.00, 1e-9);
        EXPECT_NEAR(second.r.AnnuitySum, 4000.00, 1e-9);
        EXPECT_NEAR(second.r.InflationCorrectedAnnuitySum, 3989.92, 1e-9);
        EXPECT_LT(run.r.InflationCorrectedInterestSum, run.r.InterestSum);
        EXPECT_LT(run.r.InflationCorrectedAnnuitySum, run.r.AnnuitySum);
        EXPECT_EQ(run.s.StepCount, 58);  // inflation does not change the schedule itself
    }
    {
        // A loan that is no whole number of cents: the annuity of 0.02 * 123456.78 = 2469.1356
        // is rounded to cents, and so is the first interest of 617.2839.
        LoanConditions c = WorkedExample();
        c.InitialLoan = 123456.78;
        const Outcome run = Calculate(c);
        EXPECT_DOUBLE_EQ(run.c.Annuity, 2469.14);
        EXPECT_DOUBLE_EQ(run.r.AnnualPayment, 29629.68);
        EXPECT_DOUBLE_EQ(run.s.InterestPaid[1], 617.28);
        EXPECT_DOUBLE_EQ(run.s.RepaymentPaid[1], 1851.86);
    }
}

TEST(Calculate, AnnuityDrivenWhileTheAnnuityFieldHasTheFocus) {
    LoanConditions start = WorkedExample();
    start.InitialRepaymentRate = 0.03;  // inconsistent with the annuity typed below
    FakeFields fields(start);
    fields.Text(kTagAnnuity) = Fixed16(2000);
    fields.SetFocus(kTagAnnuity);
    const Outcome run = Calculate(fields, start);
    EXPECT_DOUBLE_EQ(run.c.InitialRepaymentRate, 0.015);
    EXPECT_EQ(run.c.Annuity, 2000.0);
    EXPECT_EQ(fields.Text(kTagInitialRepaymentRate), Fixed16(1.5));
    EXPECT_EQ(run.s.StepCount, 58);

    // The same texts without the focus: the rate field drives again.
    fields.SetFocus(0);
    const Outcome again = Calculate(fields, run.c);
    EXPECT_EQ(again.c.Annuity, 2000.0);
    fields.Text(kTagInitialRepaymentRate) = Fixed16(3.0);
    const Outcome rateDriven = Calculate(fields, run.c);
    EXPECT_EQ(rateDriven.c.Annuity, 3500.0);

    // A rate that is no whole number of basis points: 1234.56 / 100000 - 0.005 = 0.0073456
    // is rounded to four places.
    fields.Text(kTagAnnuity) = Fixed16(1234.56);
    fields.SetFocus(kTagAnnuity);
    const Outcome odd = Calculate(fields, run.c);
    EXPECT_DOUBLE_EQ(odd.c.InitialRepaymentRate, 0.0073);
    EXPECT_EQ(odd.c.Annuity, 1234.56);
    EXPECT_EQ(fields.Text(kTagInitialRepaymentRate), Fixed16(0.73));
}

TEST(Calculate, AnnuityBelowTheInterestGivesZeroRepayment) {
    LoanConditions start = WorkedExample();
    start.RepaymentInterval = 3;
    start.MaxTermYears = 2;
    FakeFields fields(start);
    fields.Text(kTagAnnuity) = Fixed16(100);
    fields.SetFocus(kTagAnnuity);
    const Outcome run = Calculate(fields, start);
    EXPECT_EQ(run.c.InitialRepaymentRate, 0.0);
    // A monthly annuity of interest alone, whatever the repayment interval.
    EXPECT_EQ(run.c.Annuity, 500.0);
    EXPECT_EQ(fields.Text(kTagInitialRepaymentRate), Fixed16(0));
    EXPECT_EQ(fields.Text(kTagAnnuity), Fixed16(500));
    EXPECT_EQ(run.s.InterestPaid[1], 1500.0);
    EXPECT_EQ(run.s.RepaymentPaid[1], 0.0);
    EXPECT_EQ(run.s.StepCount, 8);
    EXPECT_EQ(run.r.RemainingLoan, 100000.0);
}

// The floor holds per step: a step of several months pays the annuity that many times, and that
// must cover the step's interest also where the monthly interest rounded to cents falls short of
// it, or the loan grows. Expected annuities by hand: 594 190.14 x 99.99 % = 594 130.72 a year, of
// which 12 x 49 510.89 = 594 130.68 falls short and 12 x 49 510.90 = 594 130.80 does not; a
// quarter's interest on 1.00 at 5 % is 0.0125, a cent, which 3 x 0.00 misses; 1 000 000 at 5 %
// for 1200 months is 5 000 000, covered by 1200 x 4 166.67 = 5 000 004. An annuity that covers
// the interest stays as typed, also where its repayment rate rounds to 0.00 %.
TEST(Calculate, TheAnnuityCoversTheInterestOfEveryStep) {
    struct Case {
        const char* name;
        double loan;
        double rate;
        int interval;
        double typedAnnuity;  // typed into the focused annuity field; negative: repayment rate 0
        double annuity;
    };
    const Case cases[] = {
        {"yearly, annuity typed", 594190.14, 0.9999, 12, 49510.89, 49510.90},
        {"yearly, no repayment", 594190.14, 0.9999, 12, -1, 49510.90},
        {"monthly: the monthly interest is the step's", 594190.14, 0.9999, 1, 49510.89, 49510.89},
        {"quarterly, a loan of one", 1, 0.05, 3, -1, 0.01},
        {"every 1200 months, covered", 1000000, 0.05, 1200, -1, 4166.67},
        // 4 cents above the monthly interest of 500.00: a repayment rate of 0.00 % that repays.
        {"monthly, a few cents above the interest", 100000, 0.06, 1, 500.04, 500.04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanConditions start = WorkedExample();
        start.InitialLoan = c.loan;
        start.NominalInterestRate = c.rate;
        start.RepaymentInterval = c.interval;
        start.InitialRepaymentRate = 0;
        start.MaxTermYears = 100;
        FakeFields fields(start);
        if (c.typedAnnuity >= 0) {
            fields.Text(kTagAnnuity) = Fixed16(c.typedAnnuity);
            fields.SetFocus(kTagAnnuity);
        }
        const Outcome run = Calculate(fields, start);
        EXPECT_DOUBLE_EQ(run.c.Annuity, c.annuity);
        EXPECT_EQ(fields.Text(kTagAnnuity), Fixed16(c.annuity));
        EXPECT_EQ(run.c.InitialRepaymentRate, 0.0);
        // The loan never grows, and the payments are the interest and what was repaid.
        EXPECT_GE(run.s.RepaymentPaid[1], 0.0);
        EXPECT_LE(run.r.RemainingLoan, c.loan);
        EXPECT_NEAR(run.r.AnnuitySum, run.r.InterestSum + (c.loan - run.r.RemainingLoan),
                    1e-6 * c.loan);
    }
}

TEST(Calculate, WriteBackOrderAndOnlyCorrectedFields) {
    LoanConditions start = WorkedExample();
    FakeFields fields(start);
    fields.Text(kTagInitialLoan) = Fixed16(0.5);
    fields.Text(kTagAnnuity) = Fixed16(1);
    fields.Text(kTagRepaymentInterval) = FormatInt(0, 16);
    fields.Text(kTagExtraRepaymentInterval) = FormatInt(0, 16);
    fields.Text(kTagInflationRate) = Fixed16(150);
    fields.Text(kTagMaxTermMonths) = FormatInt(24, 3);
    fields.SetFocus(kTagAnnuity);
    const Outcome run = Calculate(fields, start);

    const std::vector<std::pair<int, std::string>> expected = {
        {kTagMaxTermYears, "  0"},  // interval 0 as read limits the term to 0 months
        {kTagMaxTermMonths, "  0"},
        {kTagInitialLoan, Fixed16(1)},
        {kTagInitialRepaymentRate, Fixed16(99.5)},  // 1 / 1 - 0.005
        {kTagRepaymentInterval, FormatInt(1, 16)},
        {kTagExtraRepaymentInterval, FormatInt(1, 16)},
        {kTagInflationRate, Fixed16(99.99)},
    };
    EXPECT_EQ(fields.writes, expected);
    EXPECT_EQ(run.c.InitialLoan, 1.0);
    EXPECT_EQ(run.c.InflationRate, 0.9999);
    EXPECT_EQ(run.c.RepaymentInterval, 1);
    EXPECT_EQ(run.c.ExtraRepaymentInterval, 1);
    EXPECT_EQ(run.s.StepCount, 1);

    // A second run finds nothing new to write but the always-written fields.
    fields.writes.clear();
    fields.SetFocus(0);
    Calculate(fields, run.c, false);
    ASSERT_EQ(fields.writes.size(), 1u);
    EXPECT_EQ(fields.writes[0].first, kTagAnnuity);
}

TEST(Calculate, NegativeRateWritesRateThenAnnuity) {
    LoanConditions start = WorkedExample();
    start.InitialRepaymentRate = -0.01;
    FakeFields fields(start);
    Calculate(fields, start, false);
    // Rate-driven first: (0.005 - 0.01) * 100000 = -500; the limit then corrects both fields.
    const std::vector<std::pair<int, std::string>> expected = {
        {kTagAnnuity, Fixed16(-500)},
        {kTagInitialRepaymentRate, Fixed16(0)},
        {kTagAnnuity, Fixed16(500)},
    };
    EXPECT_EQ(fields.writes, expected);
}

struct MaxTermCase {
    int32_t years;
    int32_t months;
    int32_t interval;
    int32_t expectYears;
    int32_t expectMonths;
    int32_t expectTotal;
};

TEST(Calculate, MaxTermIsNormalisedAndLimited) {
    const MaxTermCase cases[] = {
        {0, 24, 1, 2, 0, 24},
        {100, 5, 1, 100, 0, 1200},
        {0, 0, 1, 0, 0, 0},
        {0, 0, 0, 0, 0, 0},
        {10, 0, 0, 0, 0, 0},  // interval 0 as read: 0 * 1200
        {1, -13, 1, 0, -1, -1},
        // Large values from a settings file stay in range.
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), 5000, 120000, 0,
         1440000},
        {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(), 1, -120000, 0,
         -1440000},
        {3, 0, std::numeric_limits<int32_t>::min(), -120000, 0, -1440000},
    };
    for (const auto& t : cases) {
        LoanConditions start = WorkedExample();
        start.MaxTermYears = t.years;
        start.MaxTermMonths = t.months;
        start.RepaymentInterval = t.interval;
        FakeFields fields(start);
        const Outcome run = Calculate(fields, start);
        SCOPED_TRACE(std::to_string(t.years) + " " + std::to_string(t.months) + " " +
                     std::to_string(t.interval));
        EXPECT_EQ(run.c.MaxTermYears, t.expectYears);
        EXPECT_EQ(run.c.MaxTermMonths, t.expectMonths);
        EXPECT_EQ(run.c.MaxTermTotalMonths, t.expectTotal);
        EXPECT_EQ(fields.Text(kTagMaxTermYears), FormatInt(t.expectYears, 3));
        EXPECT_EQ(fields.Text(kTagMaxTermMonths), FormatInt(t.expectMonths, 3));
        if (t.expectTotal <= 1) {
            EXPECT_EQ(run.s.StepCount, 1);  // the loop body runs once
        }
    }
}

TEST(Calculate, MaxTermNotWrittenBackWhenNotAsked) {
    LoanConditions start = WorkedExample();
    FakeFields fields(start);
    fields.Text(kTagMaxTermMonths) = FormatInt(24, 3);
    const Outcome run = Calculate(fields, start, false);
    EXPECT_EQ(run.c.MaxTermYears, 22);
    EXPECT_EQ(fields.Text(kTagMaxTermMonths), " 24");
    for (const auto& w : fields.writes) {
        EXPECT_NE(w.first, kTagMaxTermYears);
        EXPECT_NE(w.first, kTagMaxTermMonths);
    }
}

TEST(Calculate, IntervalsAboveTheUpperLimit) {
    LoanConditions start = WorkedExample();
    start.RepaymentInterval = 5000;
    start.ExtraRepaymentInterval = std::numeric_limits<int32_t>::max();
    start.InitialRepaymentRate = 0;
    start.NominalInterestRate = 0;
    start.MaxTermYears = std::numeric_limits<int32_t>::max();
    FakeFields fields(start);
    const Outcome run = Calculate(fields, start);
    EXPECT_EQ(run.c.RepaymentInterval, kMaxIntervalMonths);
    EXPECT_EQ(run.c.ExtraRepaymentInterval, kMaxIntervalMonths);
    EXPECT_EQ(fields.Text(kTagRepaymentInterval), FormatInt(1200, 16));
    EXPECT_EQ(fields.Text(kTagExtraRepaymentInterval), FormatInt(1200, 16));
    // A loan that is never repaid runs the full 1200 steps of 1200 months.
    EXPECT_EQ(run.s.StepCount, 1200);
    EXPECT_EQ(run.s.ElapsedMonths[1200], 1440000.0);
    EXPECT_EQ(run.r.TermTotalMonths, 1440000);
    EXPECT_EQ(run.r.TermYears, 120000);
    EXPECT_EQ(run.r.RemainingLoan, 100000.0);
}

TEST(Calculate, UnparsableFieldsKeepTheLastValues) {
    LoanConditions start = WorkedExample();
    start.NominalInterestRate = 0.07;
    FakeFields fields(start);
    fields.Text(kTagNominalInterestRate) = "            x.00";
    fields.Text(kTagInitialLoan) = "";
    fields.Text(kTagRepaymentInterval) = "1.5";
    fields.Text(kTagInflationRate) = "inf";
    const Outcome run = Calculate(fields, start);
    EXPECT_DOUBLE_EQ(run.c.NominalInterestRate, 0.07);
    EXPECT_EQ(run.c.InitialLoan, 100000.0);
    EXPECT_EQ(run.c.RepaymentInterval, 1);
    EXPECT_EQ(run.c.InflationRate, 0.0);
}

// After a calculation every field shows, within its width, the value the calculation used: a
// typed text it could not use is replaced, and a derived value too wide for its field is limited
// together with the value driving it.
TEST(Calculate, FieldsShowTheValuesTheCalculationUsed) {
    struct Case {
        const char* what;
        int tag;           // the field typed into
        const char* text;  // what was typed
        int focus;
        double loan;
    };
    const Case cases[] = {
        {"interval beyond 32 bits", kTagRepaymentInterval, "9999999999999999", 0, 100000},
        {"extra interval beyond 32 bits", kTagExtraRepaymentInterval, "9999999999999999", 0,
         100000},
        {"rate that is no number", kTagNominalInterestRate, "            x.00", 0, 100000},
        {"largest rate on a small loan", kTagNominalInterestRate, "9999999999999.99", 0, 1000000},
        {"largest rate on the largest loan", kTagNominalInterestRate, "9999999999999.99", 0,
         9999999999999.99},
        {"largest repayment rate", kTagInitialRepaymentRate, "9999999999999.99", 0,
         9999999999999.99},
        {"largest annuity on the smallest loan", kTagAnnuity, "9999999999999.99", kTagAnnuity, 1},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        LoanConditions start = WorkedExample();
        start.InitialLoan = t.loan;
        FakeFields fields(start);
        fields.Text(t.tag) = t.text;
        fields.SetFocus(t.focus);
        const Outcome run = Calculate(fields, start);
        const LoanConditions& c = run.c;
        const double shown[] = {0,
                                c.InitialLoan,
                                c.NominalInterestRate * 100,
                                c.Annuity,
                                c.InitialRepaymentRate * 100,
                                static_cast<double>(c.RepaymentInterval),
                                c.AnnualExtraRepayment,
                                static_cast<double>(c.ExtraRepaymentInterval),
                                c.InflationRate * 100,
                                static_cast<double>(c.MaxTermYears),
                                static_cast<double>(c.MaxTermMonths)};
        for (int tag = kFirstConditionTag; tag <= kLastConditionTag; ++tag) {
            const std::string text = fields.Text(tag);
            EXPECT_LE(text.size(), static_cast<std::size_t>(ConditionFieldWidth(tag))) << text;
            EXPECT_NEAR(ParseFloat(text, NAN, '.'), shown[tag], 0.005 + shown[tag] * 1e-15)
                << "field " << tag << ": " << text;
        }
        // The annuity and the rates still belong together.
        EXPECT_NEAR(c.Annuity,
                    (c.NominalInterestRate / 12 + c.InitialRepaymentRate) * c.InitialLoan,
                    0.005 + c.InitialLoan * 0.0001);
    }
}

TEST(Calculate, CommaSeparatorFields) {
    LoanConditions start = WorkedExample();
    FakeFields fields(start, ',');
    EXPECT_EQ(fields.Text(kTagNominalInterestRate), "            6,00");
    const Outcome run = Calculate(fields, start, true, ',');
    EXPECT_EQ(run.c.Annuity, 2000.0);
    EXPECT_EQ(fields.Text(kTagAnnuity), "         2000,00");
    EXPECT_EQ(run.s.StepCount, 58);
}

TEST(Calculate, LastPaymentsRepayExactlyTheBalance) {
    // The extraordinary repayment would exceed what is left after the regular one.
    LoanConditions c = WorkedExample();
    c.InitialLoan = 2500;
    c.InitialRepaymentRate = 0.5;
    c.AnnualExtraRepayment = 24000;
    c.ExtraRepaymentInterval = 1;
    const Outcome run = Calculate(c);
    ASSERT_EQ(run.s.StepCount, 1);
    EXPECT_EQ(run.s.RepaymentPaid[1], 2500.0);
    EXPECT_EQ(run.s.RepaymentPercent[1], 100.0);
    EXPECT_EQ(run.r.RemainingLoan, 0.0);
}

TEST(Calculate, ExtraRepaymentsFallOnElapsedMonths) {
    // Intervals with a common factor: steps end at months 2, 4, 6, 8, ..., so the extraordinary
    // repayment every 4 months falls on every second step (not on every fourth).
    LoanConditions c = WorkedExample();
    c.RepaymentInterval = 2;
    c.ExtraRepaymentInterval = 4;
    c.AnnualExtraRepayment = 1000;
    const Outcome run = Calculate(c);
    EXPECT_DOUBLE_EQ(run.c.ExtraRepaymentPerInterval, 333.33);  // 4 * 1000 / 12, in cents
    // By hand: 1 % interest a step on the balance, a payment of 4000.00 a step.
    const double interest[] = {1000.00, 970.00, 936.37, 905.73};
    const double repayment[] = {3000.00, 3030.00 + 333.33, 3063.63, 3094.27 + 333.33};
    const double balance[] = {97000.00, 93636.67, 90573.04, 87145.44};
    for (size_t k = 1; k <= 4; ++k) {
        EXPECT_DOUBLE_EQ(run.s.InterestPaid[k], interest[k - 1]) << k;
        EXPECT_DOUBLE_EQ(run.s.RepaymentPaid[k], repayment[k - 1]) << k;
        EXPECT_NEAR(run.s.Balance[k], balance[k - 1], 1e-9) << k;
    }
}

TEST(Calculate, MaximaAreReplacedOnlyByGreaterValues) {
    // A loan without interest: every interest is 0, so MaxInterest stays 0.
    LoanConditions c = WorkedExample();
    c.NominalInterestRate = 0;
    c.InitialRepaymentRate = 0.25;
    const Outcome run = Calculate(c);
    EXPECT_EQ(run.s.MaxInterest, 0.0);
    EXPECT_EQ(run.s.MaxRepayment, 25000.0);
    EXPECT_EQ(run.s.StepCount, 4);
}

TEST(Calculate, HostileValuesDoNotCrash) {
    const double huge = std::numeric_limits<double>::max();
    LoanConditions c = WorkedExample();
    c.InitialLoan = huge;
    c.NominalInterestRate = huge;
    c.InflationRate = -huge;
    c.AnnualExtraRepayment = huge;
    const Outcome run = Calculate(c);
    EXPECT_GE(run.s.StepCount, 1);
    EXPECT_LE(run.s.StepCount, 1200);
}

TEST(Calculate, RoundTiesEven) {
    EXPECT_EQ(RoundTiesEven(0.5, 0), 0.0);
    EXPECT_EQ(RoundTiesEven(1.5, 0), 2.0);
    EXPECT_EQ(RoundTiesEven(2.5, 0), 2.0);
    EXPECT_EQ(RoundTiesEven(-2.5, 0), -2.0);
    EXPECT_EQ(RoundTiesEven(0.125, 2), 0.12);  // 12.5 -> 12
    EXPECT_EQ(RoundTiesEven(0.375, 2), 0.38);  // 37.5 -> 38
    EXPECT_EQ(RoundTiesEven(0.015, 4), 150 * 0.0001);
    EXPECT_EQ(RoundTiesEven(0.02 - 0.005, 4), 150 * 0.0001);
    EXPECT_EQ(RoundTiesEven(1234.5678, 2), 123457 * 0.01);
}

// Conditions given from outside the fields (a file, the command line, a solved annuity) are
// limited without any field, and come out as if written into the ten fields and read back by
// the field step: the same values, bit for bit, with values at more places than a field shows,
// out of range or not a number, and with either one driving.
TEST(Calculate, GivenConditionsAreLimitedAsTheFieldsWouldLimitThem) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<LoanConditions> cases;
    const auto add = [&cases](auto change) {
        LoanConditions c = WorkedExample();
        change(c);
        cases.push_back(c);
    };
    add([](LoanConditions&) {});
    add([](LoanConditions& c) {
        c.NominalInterestRate = 0.0345678;
        c.Annuity = 1234.5678;
        c.InitialRepaymentRate = 0.012345;
    });
    add([](LoanConditions& c) { c.Annuity = 10; });  // below the interest
    add([](LoanConditions& c) { c.InitialLoan = 0.4; });
    add([](LoanConditions& c) {
        c.InitialLoan = 9999999999999.99;
        c.InitialRepaymentRate = 500;
    });
    add([nan](LoanConditions& c) {
        c.InitialLoan = nan;
        c.InflationRate = 3;
        c.RepaymentInterval = 0;
        c.ExtraRepaymentInterval = 5000;
    });
    add([](LoanConditions& c) {
        c.MaxTermYears = 999;
        c.MaxTermMonths = 999;
        c.RepaymentInterval = 2;
        c.AnnualExtraRepayment = 1234.565;
    });
    for (std::size_t i = 0; i < cases.size(); ++i) {
        for (const bool annuityDriven : {false, true}) {
            SCOPED_TRACE(testing::Message() << "case " << i << (annuityDriven ? " annuity" : ""));
            LoanConditions read = cases[i];
            TextConditionFields fields(read, '.', annuityDriven ? kTagAnnuity : 0);
            ReadConditionFields(fields, true, '.', read);
            const LoanConditions given =
                LimitGivenConditions(cases[i], annuityDriven ? ConditionDriver::Annuity
                                                             : ConditionDriver::RepaymentRate);
            for (int tag = kFirstConditionTag; tag <= kLastConditionTag; ++tag) {
                EXPECT_EQ(ConditionFieldText(given, tag, '.'), ConditionFieldText(read, tag, '.'))
                    << tag;
            }
            EXPECT_EQ(given.InitialLoan, read.InitialLoan);
            EXPECT_EQ(given.NominalInterestRate, read.NominalInterestRate);
            EXPECT_EQ(given.Annuity, read.Annuity);
            EXPECT_EQ(given.InitialRepaymentRate, read.InitialRepaymentRate);
            EXPECT_EQ(given.AnnualExtraRepayment, read.AnnualExtraRepayment);
            EXPECT_EQ(given.InflationRate, read.InflationRate);
            EXPECT_EQ(given.MaxTermTotalMonths, read.MaxTermTotalMonths);
            EXPECT_EQ(given.StepInterestRate, read.StepInterestRate);
            EXPECT_EQ(given.ExtraRepaymentPerInterval, read.ExtraRepaymentPerInterval);
        }
    }
}

}  // namespace
}  // namespace velunara
