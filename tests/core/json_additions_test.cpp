// SPDX-License-Identifier: GPL-3.0-or-later
// What the JSON documents add only when asked: the whole-life rate and the break-even rates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/json_report.h"
#include "test_support.h"

namespace velunara {
namespace {

using test_support::AnnuityLoan;

// A follow-up rate and offers with different fixed periods: the documents hold the additions
// only where they are asked for, so that documents written without them stay as they were.
TEST(JsonAdditions, OnlyWhenAskedFor) {
    Offer shorter{{AnnuityLoan(200000, 3.4, 900, 10)}, "A"};
    shorter.Details.FollowUpRate = 0.05;
    const Offer longer{{AnnuityLoan(200000, 3.8, 900, 15)}, "B"};
    const std::vector<OfferOutcome> outcomes = {EvaluateOffer(shorter), EvaluateOffer(longer)};

    const std::string plainReport = BuildJsonReport(outcomes[0]);
    EXPECT_EQ(plainReport.find("whole_life"), std::string::npos);
    EXPECT_NE(BuildJsonReport(outcomes[0], {true, std::nullopt}).find("\"whole_life\": "),
              std::string::npos);

    const std::string plain = BuildJsonComparison(outcomes);
    EXPECT_EQ(plain.find("whole_life"), std::string::npos);
    EXPECT_EQ(plain.find("break_even"), std::string::npos);
    const std::string asked = BuildJsonComparison(outcomes, {false, BreakEvenHorizon::Repaid});
    EXPECT_EQ(asked.find("whole_life"), std::string::npos);
    EXPECT_NE(asked.find("\"horizon\": \"repaid\""), std::string::npos);
}

// What a special repayment earns and the exact term appear only when asked for, in a document of
// one calculation as in each offer's.
TEST(JsonAdditions, SpecialReturnsAndTermOnlyWhenAskedFor) {
    Offer offer{{AnnuityLoan(200000, 3.6, 1000, 10)}, "A"};
    offer.Details.SpecialRepayments = {{36, 8000}};
    const std::vector<OfferOutcome> outcomes = {EvaluateOffer(offer)};
    for (const std::string& plain : {BuildJsonReport(outcomes[0]), BuildJsonComparison(outcomes),
                                     BuildJsonReport(outcomes[0], {true, std::nullopt})}) {
        EXPECT_EQ(plain.find("special_returns"), std::string::npos);
        EXPECT_EQ(plain.find("\"term\""), std::string::npos);
    }
    for (const std::string& asked :
         {BuildJsonReport(outcomes[0], {false, std::nullopt, true, true}),
          BuildJsonComparison(outcomes, {false, std::nullopt, true, true})}) {
        EXPECT_NE(asked.find("\"special_returns\": [\n"), std::string::npos);
        EXPECT_NE(asked.find("\"return_rate\": 3.66"), std::string::npos);
        EXPECT_NE(asked.find("\"term\": {\n"), std::string::npos);
    }
    const std::string onlyTerm = BuildJsonReport(outcomes[0], {false, std::nullopt, false, true});
    EXPECT_EQ(onlyTerm.find("special_returns"), std::string::npos);
    EXPECT_NE(onlyTerm.find("\"term\": {\n"), std::string::npos);
}

}  // namespace
}  // namespace velunara
