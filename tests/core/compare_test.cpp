#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "compare/comparison_graph.h"
#include "compare/comparison_table.h"
#include "compare/offers.h"
#include "compare/offers_section.h"
#include "settings/settings_file.h"
#include "test_support.h"

namespace velunara {
namespace {

TEST(EffectiveAnnualRate, CompoundsTheStepRateOfTheCalculationOverAYear) {
    // Expected values: (1 + j * m / 12) ^ (12 / m) - 1 computed with 40 decimal digits.
    struct Case {
        double nominal;
        int32_t interval;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {0.04, 1, 0.0407415429197896},      // monthly: 4.00 % nominal is 4.07 % effective
        {0.06, 1, 0.0616778118644996},      // monthly
        {0.06, 3, 0.061363550625},          // quarterly: 1.015 ^ 4 - 1
        {0.06, 12, 0.06},                   // yearly: the nominal rate itself
        {0.06, 24, 0.0583005244258362},     // every two years: sqrt(1.12) - 1
        {0.01, 1200, 0.00695555005671881},  // the longest interval: 2 ^ (1 / 100) - 1
        {0.0, 1, 0.0},
        {0.0, 1200, 0.0},
        {-0.01, 1, -0.00995429374308418},  // negative rates shrink the debt
        {-1.0, 12, -1.0},                  // a step rate of exactly -100 %
        {-0.12, 100, -1.0},
        {-0.2, 100, std::nullopt},  // below -100 % per step there is no such rate
        {1e300, 1, std::nullopt},   // beyond the range of a double
        {0.06, 0, std::nullopt},    // no interval
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.nominal << " every " << c.interval << " months");
        const std::optional<double> rate = EffectiveAnnualRate(c.nominal, c.interval);
        ASSERT_EQ(rate.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_NEAR(*rate, *c.expected, 1e-14);
        }
    }
}

TEST(EvaluateOffer, GivesTheScheduleOfTheCalculation) {
    Offer offer{"Worked example", test_support::WorkedExample(), {}};
    offer.Conditions = LimitOfferConditions(offer.Conditions, false);
    const OfferOutcome outcome = EvaluateOffer(offer);
    EXPECT_EQ(outcome.Name, "Worked example");
    EXPECT_DOUBLE_EQ(outcome.Conditions.Annuity, 2000.0);
    EXPECT_EQ(outcome.Schedule.StepCount, 58);
    EXPECT_NEAR(outcome.Results.InterestSum, 15361.35, 1e-6);
    EXPECT_EQ(outcome.Results.TermTotalMonths, 58);
    ASSERT_TRUE(outcome.EffectiveRate);
    EXPECT_NEAR(*outcome.EffectiveRate, 0.0616778118644996, 1e-14);
}

TEST(LimitOfferConditions, LimitsAsTheCalculationAndKeepsTheGivenAnnuity) {
    LoanConditions c = test_support::WorkedExample();
    c.Annuity = 2345.67;
    c.RepaymentInterval = 0;
    const LoanConditions byAnnuity = LimitOfferConditions(c, true);
    EXPECT_DOUBLE_EQ(byAnnuity.Annuity, 2345.67);
    // 2345.67 / 100000 - 0.06 / 12 = 0.0184567, to four places.
    EXPECT_DOUBLE_EQ(byAnnuity.InitialRepaymentRate, 0.0185);
    EXPECT_EQ(byAnnuity.RepaymentInterval, 1);
    EXPECT_EQ(byAnnuity.MaxTermTotalMonths, 0);  // limited by the interval as read: 0 x 1200

    c.Annuity = 100.0;  // below the monthly interest of 500
    const LoanConditions belowInterest = LimitOfferConditions(c, true);
    EXPECT_DOUBLE_EQ(belowInterest.InitialRepaymentRate, 0.0);
    EXPECT_DOUBLE_EQ(belowInterest.Annuity, 500.0);

    const LoanConditions byRate = LimitOfferConditions(test_support::WorkedExample(), false);
    EXPECT_DOUBLE_EQ(byRate.Annuity, 2000.0);
}

TEST(CleanOfferName, KeepsOneLineOfAtMostFortyCharacters) {
    EXPECT_EQ(CleanOfferName("  Bank A  "), "Bank A");
    EXPECT_EQ(CleanOfferName("Bank\nA\t1"), "Bank A 1");
    EXPECT_EQ(CleanOfferName("   "), "");
    const std::string umlauts(50, 'x');
    EXPECT_EQ(CleanOfferName(umlauts).size(), 40u);
    // Characters, not bytes: forty "ä" are eighty bytes.
    std::string wide;
    for (int i = 0; i < 45; ++i) {
        wide += "ä";
    }
    EXPECT_EQ(CleanOfferName(wide).size(), 80u);
}

// An outcome with the given results; the conditions are those of the worked example.
OfferOutcome Outcome(const std::string& name, std::optional<double> rate, double payment,
                     double interest, double correctedInterest, double annuities,
                     double correctedAnnuities, double remaining, int32_t termMonths) {
    OfferOutcome o;
    o.Name = name;
    o.Conditions = test_support::WorkedExample();
    o.EffectiveRate = rate;
    if (rate) {
        // Without costs both effective rates are the compounded nominal rate.
        o.Rates.Complete.RoundedPercent = RoundRatePercent(*rate);
        o.Rates.FixedPeriod.RoundedPercent = RoundRatePercent(*rate);
    }
    o.Results.AnnualPayment = payment;
    o.Results.InterestSum = interest;
    o.Results.InflationCorrectedInterestSum = correctedInterest;
    o.Results.AnnuitySum = annuities;
    o.Results.InflationCorrectedAnnuitySum = correctedAnnuities;
    o.Results.RemainingLoan = remaining;
    o.Results.TermTotalMonths = termMonths;
    return o;
}

const ComparisonRow& RowLabelled(const ComparisonTable& table, const std::string& label) {
    for (const ComparisonRow& row : table.Rows) {
        if (row.Label == label) {
            return row;
        }
    }
    ADD_FAILURE() << "no row " << label;
    static const ComparisonRow none;
    return none;
}

std::vector<bool> Marks(const ComparisonRow& row) {
    std::vector<bool> marks;
    for (const ComparisonCell& cell : row.Cells) {
        marks.push_back(cell.Best);
    }
    return marks;
}

TEST(ComparisonTable, MarksTheLowestValueOfEachRankedRowAsShown) {
    const std::vector<OfferOutcome> outcomes = {
        Outcome("O1", 0.05, 12000, 100.004, 50, 3, 1, 0, 120),
        Outcome("O2", std::nullopt, 13000, 100.00, 50, 2, 1, 10, 60),
        Outcome("O3", 0.06, 11000, 150, 50, 1, 2, 0, 61),
    };
    const ComparisonTable table = BuildComparisonTable(outcomes, 0, "EUR", '.');
    ASSERT_EQ(table.Names, (std::vector<std::string>{"O1", "O2", "O3"}));
    ASSERT_EQ(table.Rows.size(), 28u);

    struct Expected {
        const char* label;
        std::vector<bool> marks;
    };
    const Expected expected[] = {
        // A value that does not exist is never the best.
        {"Effective annual rate (until repaid)", {true, false, false}},
        {"Effective annual rate (fixed period)", {true, false, false}},
        // The lowest annual expenses are not the cheapest offer: not ranked.
        {"Annual expenses", {false, false, false}},
        // 100.004 and 100.00 both show as 100.00, but O2 is not repaid within its term and is
        // not compared.
        {"Interest sum", {true, false, false}},
        // Equal among the offers repaid within their terms: both are the lowest of those.
        {"Interest sum (corrected for inflation)", {true, false, true}},
        // Lower payments only mean that less is repaid: not ranked either.
        {"Annuities sum", {false, false, false}},
        {"Annuities sum (corrected for inflation)", {false, false, false}},
        {"Remaining loan", {true, false, true}},
        // O2 has the shortest term only because it stops unpaid.
        {"Term of the loan", {false, false, true}},
        // Conditions are never ranked.
        {"Initial loan", {false, false, false}},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.label);
        EXPECT_EQ(Marks(RowLabelled(table, e.label)), e.marks);
    }

    const ComparisonRow& rate = RowLabelled(table, "Effective annual rate (until repaid)");
    EXPECT_EQ(rate.Cells[0].Text, "5.00 %");
    EXPECT_EQ(rate.Cells[1].Text, "n/a");
    EXPECT_EQ(rate.Cells[1].Number, "");
    const ComparisonRow& term = RowLabelled(table, "Term of the loan");
    EXPECT_EQ(term.Cells[0].Text, "10 years 0 months");
    EXPECT_EQ(term.Cells[2].Text, "5 years 1 month");
    EXPECT_EQ(term.Cells[2].Number, "61");
    EXPECT_EQ(RowLabelled(table, "Interest sum").Cells[0].Text, "100.00 EUR");
    EXPECT_EQ(RowLabelled(table, "Repayment interval").Cells[0].Text, "1 month");
    EXPECT_EQ(RowLabelled(table, "Maximum term of the loan").Cells[0].Text, "20 years 0 months");
}

TEST(ComparisonTable, OneOfferHasNoBestValue) {
    const std::vector<OfferOutcome> outcomes = {Outcome("O1", 0.05, 1, 1, 1, 1, 1, 1, 1)};
    for (const ComparisonRow& row : BuildComparisonTable(outcomes, 0, "EUR", '.').Rows) {
        EXPECT_EQ(Marks(row), std::vector<bool>{false}) << row.Label;
    }
}

TEST(ComparisonTable, GermanTextsWithTheDecimalComma) {
    const std::vector<OfferOutcome> outcomes = {
        Outcome("A", 0.0617, 24000, 15361.35, 1, 1, 1, 0, 13),
        Outcome("B", 0.05, 24000, 15361.36, 1, 1, 1, 0, 24)};
    const ComparisonTable table = BuildComparisonTable(outcomes, 1, "€", ',');
    EXPECT_EQ(RowLabelled(table, "effektiver Jahreszins (Zinsbindung)").Cells[0].Text, "6,17 %");
    EXPECT_EQ(RowLabelled(table, "Summe aller Zinsen").Cells[0].Text, "15361,35 €");
    EXPECT_EQ(RowLabelled(table, "Laufzeit").Cells[0].Text, "1 Jahr 1 Monat");
    EXPECT_EQ(RowLabelled(table, "Laufzeit").Cells[1].Text, "2 Jahre 0 Monate");
    EXPECT_EQ(Marks(RowLabelled(table, "Summe aller Zinsen")), (std::vector<bool>{true, false}));
}

TEST(ComparisonTable, TextLinesAlignTheColumnsAndMarkTheBest) {
    const std::vector<OfferOutcome> outcomes = {
        Outcome("Bank A", 0.0617, 24000, 15361.35, 1, 1, 1, 0, 58),
        Outcome("B", 0.05, 13200, 40000.5, 1, 1, 1, 0, 126)};
    const std::vector<std::string> lines =
        BuildComparisonTextLines(BuildComparisonTable(outcomes, 0, "EUR", '.'), 0);
    ASSERT_GE(lines.size(), 25u);
    EXPECT_EQ(lines[0], "Comparison of loan offers");
    EXPECT_EQ(lines[1], "");
    // Labels take 43 characters ("Total interest, follow-up rate + 3 %-points"); the first column
    // is as wide as "* 4 years 10 months" (19), the second as "10 years 6 months" (17); two blanks
    // before each column.
    EXPECT_EQ(lines[2], std::string(43, ' ') + std::string(2 + 13, ' ') + "Bank A" +
                            std::string(2 + 16, ' ') + "B");
    EXPECT_EQ(lines[3], "Initial loan" + std::string(31, ' ') + std::string(2 + 6, ' ') +
                            "100000.00 EUR" + std::string(2 + 4, ' ') + "100000.00 EUR");
    EXPECT_EQ(lines[12], "");  // between conditions and results
    // The two effective rates (without costs both the nominal rate compounded), the best marked.
    EXPECT_EQ(lines[13], "Effective annual rate (until repaid)" + std::string(7, ' ') +
                             std::string(2 + 13, ' ') + "6.17 %" + std::string(2 + 9, ' ') +
                             "* 5.00 %");
    EXPECT_EQ(lines[14], "Effective annual rate (fixed period)" + std::string(7 + 2 + 13, ' ') +
                             "6.17 %" + std::string(2 + 9, ' ') + "* 5.00 %");
    EXPECT_EQ(lines[16], "Interest sum" + std::string(31, ' ') + std::string(2 + 5, ' ') +
                             "* 15361.35 EUR" + std::string(2 + 5, ' ') + "40000.50 EUR");
    EXPECT_EQ(lines[21], "Term of the loan" + std::string(27, ' ') + "  * 4 years 10 months" +
                             "  10 years 6 months");
    EXPECT_EQ(lines[22], "");  // between the fixed period's results and the whole life
    EXPECT_EQ(lines[23].rfind("Annuity after the fixed-rate period", 0), 0u);
    EXPECT_EQ(lines[33], "");
    EXPECT_EQ(lines[34], "* best value of the row");
}

TEST(ComparisonTable, CsvLinesHoldNumbersUnitsAndTheBestOffers) {
    const std::vector<OfferOutcome> outcomes = {
        Outcome("Bank, A", 0.0617, 24000, 15361.35, 1, 1, 1, 0, 58),
        Outcome("Say \"B\"", 0.05, 13200, 15361.35, 1, 1, 1, 0, 126)};
    const ComparisonTable table = BuildComparisonTable(outcomes, 0, "EUR", '.');
    const std::vector<std::string> comma = BuildComparisonCsvLines(table, 0, ",");
    ASSERT_EQ(comma.size(), 29u);
    EXPECT_EQ(comma[0], "Parameter,\"Bank, A\",\"Say \"\"B\"\"\",Unit,Best");
    EXPECT_EQ(comma[1], "Initial loan,100000.00,100000.00,EUR,");
    EXPECT_EQ(comma[5], "Repayment interval,1,1,months,");
    EXPECT_EQ(comma[9], "Maximum term of the loan,240,240,months,");
    EXPECT_EQ(comma[10], "Effective annual rate (until repaid),6.17,5.00,%,\"Say \"\"B\"\"\"");
    EXPECT_EQ(comma[11], "Effective annual rate (fixed period),6.17,5.00,%,\"Say \"\"B\"\"\"");
    EXPECT_EQ(comma[13], "Interest sum,15361.35,15361.35,EUR,");
    EXPECT_EQ(comma[18], "Term of the loan,58,126,months,\"Bank, A\"");

    const std::vector<std::string> semicolon =
        BuildComparisonCsvLines(BuildComparisonTable(outcomes, 1, "EUR", '.'), 1, ";");
    EXPECT_EQ(semicolon[0], "Parameter;Bank, A;\"Say \"\"B\"\"\";Einheit;Bestes Angebot");
    EXPECT_EQ(semicolon[18], "Laufzeit;58;126;Monate;Bank, A");
}

// 250 000 at 3.5 % with a monthly repayment rate of 2 %, repaid in 47 months; "Capped" stops
// after one year owing 189 028.04 and so pays less interest within its term.
OfferOutcome Evaluated(const std::string& name, int maxYears, const LoanDetails& details = {}) {
    LoanConditions c = test_support::WorkedExample();
    c.InitialLoan = 250000;
    c.NominalInterestRate = 0.035;
    c.InitialRepaymentRate = 0.02;
    c.MaxTermYears = maxYears;
    c = LimitOfferConditions(c, false);
    return EvaluateOffer({name, c, details});
}

TEST(ComparisonTable, MarksCompareOnlyOffersThatQualify) {
    const std::vector<OfferOutcome> outcomes = {Evaluated("Full", 20), Evaluated("Capped", 1)};
    ASSERT_DOUBLE_EQ(outcomes[1].Results.RemainingLoan, 189028.04);
    const ComparisonTable table = BuildComparisonTable(outcomes, 0, "EUR", '.');
    struct Expected {
        const char* label;
        std::vector<bool> marks;
        const char* hint;  // of the marked cell of Full
    };
    const Expected expected[] = {
        // Capped pays less interest within its term only because it is not repaid.
        {"Interest sum",
         {true, false},
         "lowest among the offers repaid within their maximum term: Full"},
        {"Interest sum (corrected for inflation)", {true, false}, nullptr},
        {"Term of the loan", {true, false}, nullptr},
        {"Remaining loan", {true, false}, "lowest of all offers: Full, Capped"},
        // Over the whole life both are repaid alike: the fixed rate continues for Capped.
        {"Total interest to full repayment", {false, false}, nullptr},
        {"Total term to full repayment", {false, false}, nullptr},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.label);
        const ComparisonRow& row = RowLabelled(table, e.label);
        EXPECT_EQ(Marks(row), e.marks);
        if (e.hint != nullptr) {
            EXPECT_EQ(row.Cells[0].Hint, e.hint);
        }
        EXPECT_EQ(row.Cells[1].Hint, "");
    }
    EXPECT_EQ(RowLabelled(table, "Annuity after the fixed-rate period").Cells[0].Text,
              "none, repaid");
    EXPECT_EQ(RowLabelled(table, "Annuity after the fixed-rate period").Cells[1].Text,
              "5729.17 EUR");

    // Where no offer is repaid within its term the interest sums and the term are not marked.
    const std::vector<OfferOutcome> capped = {Evaluated("One", 1), Evaluated("Two", 2)};
    const ComparisonTable none = BuildComparisonTable(capped, 0, "EUR", '.');
    for (const char* label :
         {"Interest sum", "Interest sum (corrected for inflation)", "Term of the loan"}) {
        EXPECT_EQ(Marks(RowLabelled(none, label)), (std::vector<bool>{false, false})) << label;
    }
    EXPECT_EQ(Marks(RowLabelled(none, "Remaining loan")), (std::vector<bool>{false, true}));
}

TEST(ComparisonTable, WholeLifeRowsCompareTotalsToFullRepayment) {
    // "Dear" follows at 9 %: its unchanged instalment still repays, later and at a higher cost;
    // "Never" follows at 40 %, where the instalment does not cover the interest.
    LoanDetails dear;
    dear.FollowUpRate = 0.09;
    LoanDetails never;
    never.FollowUpRate = 0.40;
    const std::vector<OfferOutcome> outcomes = {Evaluated("Cheap", 1), Evaluated("Dear", 1, dear),
                                                Evaluated("Never", 1, never)};
    const ComparisonTable table = BuildComparisonTable(outcomes, 0, "EUR", '.');
    const ComparisonRow& interest = RowLabelled(table, "Total interest to full repayment");
    EXPECT_EQ(Marks(interest), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(interest.Cells[0].Hint,
              "lowest among the offers repaid in full over their whole life: Cheap, Dear");
    EXPECT_EQ(interest.Cells[2].Text, "not repaid");
    EXPECT_EQ(interest.Cells[2].Number, "");
    EXPECT_EQ(Marks(RowLabelled(table, "Total term to full repayment")),
              (std::vector<bool>{true, false, false}));
    EXPECT_EQ(RowLabelled(table, "Total paid to full repayment").Cells[2].Text, "not repaid");
    // The stress rows raise the follow-up rate of each offer.
    const ComparisonRow& stress = RowLabelled(table, "Total term, follow-up rate + 3 %-points");
    EXPECT_NE(stress.Cells[0].Text,
              RowLabelled(table, "Total term to full repayment").Cells[0].Text);
    EXPECT_EQ(stress.Cells[2].Text, "not repaid");

    // No instalment repays the rest while repayment-free months last beyond the follow-up term.
    LoanDetails unreachable;
    unreachable.RepaymentFreeMonths = 60;
    unreachable.FollowUpChoice = FollowUpInstalment::PayoffYears;
    unreachable.FollowUpYears = 1;
    const std::vector<OfferOutcome> stuck = {Evaluated("Stuck", 1, unreachable)};
    const ComparisonTable stuckTable = BuildComparisonTable(stuck, 0, "EUR", '.');
    EXPECT_EQ(RowLabelled(stuckTable, "Annuity after the fixed-rate period").Cells[0].Text, "n/a");
    EXPECT_EQ(RowLabelled(stuckTable, "Total term to full repayment").Cells[0].Text, "not repaid");

    const ComparisonTable german = BuildComparisonTable(outcomes, 1, "€", ',');
    EXPECT_EQ(RowLabelled(german, "Zinsen bis zur vollständigen Tilgung").Cells[2].Text,
              "nicht getilgt");
}

// ---------------------------------------------------------------------------------------------
// The offers section of the settings file.

Offer MakeOffer(const std::string& name, double rate, double annuity, int32_t interval) {
    LoanConditions c = test_support::WorkedExample();
    c.NominalInterestRate = rate;
    c.Annuity = annuity;
    c.RepaymentInterval = interval;
    return {name, LimitOfferConditions(c, true), {}};
}

void ExpectSameOffers(const std::vector<Offer>& actual, const std::vector<Offer>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(expected[i].Name);
        EXPECT_EQ(actual[i].Name, expected[i].Name);
        const LoanConditions& a = actual[i].Conditions;
        const LoanConditions& e = expected[i].Conditions;
        EXPECT_DOUBLE_EQ(a.InitialLoan, e.InitialLoan);
        EXPECT_DOUBLE_EQ(a.NominalInterestRate, e.NominalInterestRate);
        EXPECT_DOUBLE_EQ(a.Annuity, e.Annuity);
        EXPECT_DOUBLE_EQ(a.InitialRepaymentRate, e.InitialRepaymentRate);
        EXPECT_EQ(a.RepaymentInterval, e.RepaymentInterval);
        EXPECT_EQ(a.ExtraRepaymentInterval, e.ExtraRepaymentInterval);
        EXPECT_EQ(a.MaxTermTotalMonths, e.MaxTermTotalMonths);
        EXPECT_DOUBLE_EQ(a.StepInterestRate, e.StepInterestRate);
    }
}

TEST(OffersSection, ReadsBackWhatWasSavedAndKeepsForeignContent) {
    const std::vector<Offer> offers = {MakeOffer("Bank A; Zweigstelle Köln", 0.035, 1200.5, 1),
                                       MakeOffer("B", 0.0405, 900, 3)};
    const std::string existing =
        "[Foreign]\r\nKey=1\r\n[Offers]\r\nComment=mine\r\nOffer5=stale\r\nOffer9=kept\r\n";
    Settings settings;
    for (const char separator : {'.', ','}) {
        SCOPED_TRACE(separator);
        const std::string bytes =
            MergeSettingsText(existing, settings, separator, OffersSectionEdits(offers, separator));
        ExpectSameOffers(ReadOffersSection(bytes, 0), offers);
        EXPECT_NE(bytes.find("[Foreign]\r\nKey=1\r\n"), std::string::npos);
        EXPECT_NE(bytes.find("Comment=mine\r\n"), std::string::npos);
        EXPECT_NE(bytes.find("Offer9=kept\r\n"), std::string::npos);
        EXPECT_EQ(bytes.find("Offer5"), std::string::npos);
        EXPECT_NE(bytes.find("Count=2\r\n"), std::string::npos);
        // The name is stored in the file's code page: "ö" is one byte.
        EXPECT_NE(bytes.find("Zweigstelle K\xF6ln\r\n"), std::string::npos);
    }

    // With saving switched off the section stays as it was.
    settings.SaveSettingsFlag = false;
    const std::string unchanged =
        MergeSettingsText(existing, settings, '.', OffersSectionEdits(offers, '.'));
    EXPECT_NE(unchanged.find("Offer5=stale\r\n"), std::string::npos);
    EXPECT_EQ(unchanged.find("Count="), std::string::npos);
}

TEST(OffersSection, SkipsDamagedEntriesAndNamesTheUnnamed) {
    const std::string good = "100000;0,06;2000;0.015;1;0;3;0;20;0;";
    const std::string bytes =
        "[Offers]\r\nCount=7\r\n"
        "Offer1=" +
        good + "First\r\n" + "Offer2=100000;0.06;2000;0.015;1;0;3;0;20\r\n" +  // a field short
        "Offer3=100000;0.06;zwei;0.015;1;0;3;0;20;0;Words\r\n" +
        "Offer4=100000;0.06;2000;0.015;1.5;0;3;0;20;0;Half\r\n" + "Offer5=" + good +
        "\r\n" +  // no name
        "Offer6=100000;0.06;2000;0.015;0;0;0;0;20;0;Limited\r\n" + "Offer8=" + good +
        "Beyond the count\r\n";
    const std::vector<Offer> offers = ReadOffersSection(bytes, 1);
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(offers[0].Name, "First");
    EXPECT_DOUBLE_EQ(offers[0].Conditions.NominalInterestRate, 0.06);
    EXPECT_EQ(offers[1].Name, "Angebot 2");  // named by its place in the list
    EXPECT_EQ(offers[2].Name, "Limited");
    EXPECT_EQ(offers[2].Conditions.RepaymentInterval, 1);
    EXPECT_EQ(offers[2].Conditions.ExtraRepaymentInterval, 1);

    // Without a readable Count every entry up to the largest number of offers is read.
    EXPECT_EQ(ReadOffersSection("[offers]\r\ncount=x\r\noffer8=" + good + "Eight\r\n", 0).size(),
              1u);
    EXPECT_TRUE(ReadOffersSection("", 0).empty());
    EXPECT_TRUE(ReadOffersSection("[Offers]\r\nCount=-3\r\nOffer1=" + good + "\r\n", 0).empty());
}

LoanDetails SomeDetails() {
    LoanDetails d;
    d.SpecialRepayments = {{12, 5000.5}, {30, 1000}};
    d.RepaymentFreeMonths = 6;
    d.PayoffYears = 25;
    d.FollowUpRate = 0.0475;
    d.FollowUpChoice = FollowUpInstalment::PayoffYears;
    d.FollowUpAnnuity = 0;
    d.FollowUpYears = 15;
    return d;
}

TEST(OffersSection, KeepsTheDetailsBesideEntriesThatEarlierVersionsRead) {
    std::vector<Offer> offers = {MakeOffer("Plain", 0.035, 1200.5, 1),
                                 MakeOffer("Detailed; Köln", 0.0405, 900, 3)};
    offers[1].Details = SomeDetails();
    Settings settings;
    for (const char separator : {'.', ','}) {
        SCOPED_TRACE(separator);
        const std::string bytes =
            MergeSettingsText("", settings, separator, OffersSectionEdits(offers, separator));
        const std::vector<Offer> read = ReadOffersSection(bytes, 0);
        ExpectSameOffers(read, offers);
        EXPECT_TRUE(read[0].Details.IsEmpty());
        EXPECT_EQ(read[1].Details, SomeDetails());
        // An offer without details is stored exactly as before; the details have a key of their
        // own that earlier versions do not read.
        EXPECT_EQ(bytes.find("Offer1Life"), std::string::npos);
        EXPECT_NE(bytes.find("Offer2Life=1;6;25;"), std::string::npos);
        const auto entry = FindSettingsValue(bytes, kOffersSection, "Offer2");
        ASSERT_TRUE(entry);
        EXPECT_EQ(ParseOfferEntry(*entry)->Name, "Detailed; Köln");

        // Saving fewer offers removes the details left behind.
        const std::string shorter = MergeSettingsText(
            bytes, settings, separator, OffersSectionEdits(std::span(offers).first(1), separator));
        EXPECT_EQ(shorter.find("Life"), std::string::npos);
    }
}

TEST(OffersSection, DropsDetailsThatNoLongerBelongToTheirEntry) {
    std::vector<Offer> offers = {MakeOffer("A", 0.035, 1200.5, 1)};
    offers[0].Details = SomeDetails();
    const auto details = FormatOfferDetailsEntry(offers[0], '.');
    ASSERT_TRUE(details);
    const std::string entry = FormatOfferEntry(offers[0], '.');
    EXPECT_EQ(ParseOfferDetailsEntry(*details, entry), SomeDetails());
    // The other decimal separator and another name leave the check alone.
    std::string comma = entry;
    std::replace(comma.begin(), comma.end(), '.', ',');
    EXPECT_TRUE(ParseOfferDetailsEntry(*details, comma + "renamed"));

    // An entry replaced by a program that does not know the details, and damaged details.
    const std::string other = FormatOfferEntry(MakeOffer("A", 0.036, 1200.5, 1), '.');
    EXPECT_FALSE(ParseOfferDetailsEntry(*details, other));
    std::string damaged = *details;
    damaged.replace(damaged.find("12:"), 3, "x:");
    EXPECT_FALSE(ParseOfferDetailsEntry(damaged, entry));
    EXPECT_FALSE(ParseOfferDetailsEntry("2;" + details->substr(2), entry));

    // The offer itself is kept without the details.
    const std::string bytes =
        "[Offers]\r\nCount=1\r\nOffer1=" + other + "\r\nOffer1Life=" + *details + "\r\n";
    const std::vector<Offer> read = ReadOffersSection(bytes, 0);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(read[0].Details.IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// The graph.

// Keeps the polylines with their pen and the texts.
class CurveCanvas : public GraphCanvas {
  public:
    struct Curve {
        ColorRef color;
        int width;
        std::vector<GraphPoint> points;
    };
    void SetOrigin(int x, int y) override { origin = {x, y}; }
    void SetFont(std::string_view, int height, bool) override { fontHeight_ = height; }
    int TextWidth(std::string_view text) override {
        return static_cast<int>(text.size()) * (fontHeight_ / 2);
    }
    void TextOut(int, int, std::string_view text) override { texts.emplace_back(text); }
    void TextOutRotated(int, int, double, std::string_view text) override {
        texts.emplace_back(text);
    }
    void SetPen(ColorRef color, int width) override {
        color_ = color;
        width_ = width;
    }
    void SetBrush(ColorRef) override {}
    void SetBrushClear() override {}
    void Rectangle(int, int, int, int) override { ++rectangles; }
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void Polyline(std::span<const GraphPoint> points) override {
        curves.push_back({color_, width_, {points.begin(), points.end()}});
    }
    bool IsScreenImage() const override { return false; }

    GraphPoint origin;
    int rectangles = 0;
    std::vector<Curve> curves;
    std::vector<std::string> texts;

  private:
    int fontHeight_ = 14;
    ColorRef color_ = 0;
    int width_ = 0;
};

TEST(ComparisonGraph, OneNumberedCurveOfTheRemainingLoanPerOffer) {
    Offer small = MakeOffer("Small", 0.06, 2000, 1);
    small.Conditions.InitialLoan = 50000;
    small.Conditions = LimitOfferConditions(small.Conditions, true);
    const std::vector<OfferOutcome> outcomes = {EvaluateOffer(MakeOffer("Large", 0.06, 2000, 1)),
                                                EvaluateOffer(small)};
    CurveCanvas canvas;
    DrawComparisonGraph(canvas, 0, 0, 624, 412, BuildComparisonGraphInput(outcomes, 624, 0, '.'));
    EXPECT_EQ(canvas.origin.X, 1);  // off screen: one pixel right and down
    ASSERT_EQ(canvas.curves.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& curve = canvas.curves[i];
        EXPECT_EQ(curve.color, ComparisonCurveColor(static_cast<int>(i)));
        EXPECT_EQ(curve.width, 2);
        EXPECT_EQ(curve.points.size(),
                  static_cast<size_t>(outcomes[i].Schedule.StepCount) + 1);  // steps 0 .. count
    }
    const auto& large = canvas.curves[0].points;
    const auto& half = canvas.curves[1].points;
    // Both start at the left edge; the loan axis runs to 120000, so the smaller loan starts at
    // the height of half the larger one, and both end on the axis when repaid.
    EXPECT_EQ(large.front().X, half.front().X);
    const int bottom = large.back().Y;
    EXPECT_EQ(half.back().Y, bottom);
    EXPECT_NEAR(bottom - half.front().Y, (bottom - large.front().Y) / 2.0, 1.0);
    // The shorter schedule ends further left.
    EXPECT_LT(half.back().X, large.back().X);

    for (const char* text : {"1 Large", "2 Small", "1", "2", "Years", "Loan"}) {
        EXPECT_NE(std::find(canvas.texts.begin(), canvas.texts.end(), text), canvas.texts.end())
            << text;
    }
    EXPECT_NE(ComparisonCurveColor(0), ComparisonCurveColor(7));

    CurveCanvas empty;
    DrawComparisonGraph(empty, 0, 0, 624, 412, BuildComparisonGraphInput({}, 624, 0, '.'));
    EXPECT_EQ(empty.rectangles, 0);
    EXPECT_TRUE(empty.curves.empty());
}

TEST(ComparisonGraph, CurvesRunOverTheWholeLifeWithTheEndOfTheFixedPeriodMarked) {
    // Capped after one year: the fixed rate continues to full repayment, with a stroke at month 12.
    // "Never" follows at 40 %: its debt grows and stays on the plot, along the top.
    LoanDetails never;
    never.FollowUpRate = 0.40;
    const std::vector<OfferOutcome> outcomes = {Evaluated("Full", 20), Evaluated("Capped", 1),
                                                Evaluated("Never", 1, never)};
    CurveCanvas canvas;
    DrawComparisonGraph(canvas, 0, 0, 624, 412, BuildComparisonGraphInput(outcomes, 624, 0, '.'));
    ASSERT_EQ(canvas.curves.size(), 3u);
    const auto& full = canvas.curves[0].points;
    const auto& capped = canvas.curves[1].points;
    EXPECT_EQ(full.size(), 48u);  // 47 steps to repayment
    EXPECT_EQ(capped.size(), outcomes[1].Life.Steps.size());
    EXPECT_GT(capped.size(), static_cast<size_t>(outcomes[1].Schedule.StepCount) + 1);
    EXPECT_EQ(capped.back().Y, full.back().Y);  // repaid: down on the axis
    int highest = full.front().Y;
    for (const GraphPoint& p : canvas.curves[2].points) {
        EXPECT_GE(p.Y, 0);  // never above the graph
        highest = std::min(highest, p.Y);
    }
    EXPECT_EQ(highest, full.front().Y);  // the grown debt runs along the top of the loan axis
    // The life that is never repaid does not stretch the years axis: it is cut at its end, which
    // the repaid lives set.
    EXPECT_LT(canvas.curves[2].points.size(), outcomes[2].Life.Steps.size());
    EXPECT_GE(canvas.curves[2].points.back().X, full.back().X);
    EXPECT_GT(full.back().X - full.front().X, 300);
    EXPECT_NE(std::find(canvas.texts.begin(), canvas.texts.end(), "end of the fixed-rate period"),
              canvas.texts.end());

    CurveCanvas plain;
    DrawComparisonGraph(plain, 0, 0, 624, 412,
                        BuildComparisonGraphInput(std::span(outcomes).first(1), 624, 1, '.'));
    EXPECT_EQ(std::find(plain.texts.begin(), plain.texts.end(), "Ende der Zinsbindung"),
              plain.texts.end());
}

}  // namespace
}  // namespace velunara
