// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "compare/offers_section.h"
#include "engine/calculate.h"
#include "settings/settings_file.h"
#include "test_support.h"

namespace velunara {
namespace {

Offer CostOffer(const std::string& name, double rate, const LoanCosts& costs) {
    LoanConditions c = test_support::WorkedExample();
    c.NominalInterestRate = rate;
    c.Annuity = 1500;
    Offer offer{{LimitGivenConditions(c, ConditionDriver::Annuity), {}, costs}, name};
    return offer;
}

// The file's text without the lines of costs entries.
std::string WithoutCostLines(const std::string& bytes) {
    std::string kept;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        end = end == std::string::npos ? bytes.size() : end + 2;
        const std::string line = bytes.substr(start, end - start);
        if (line.find("Costs=") == std::string::npos) {
            kept += line;
        }
        start = end;
    }
    return kept;
}

TEST(OffersSectionCosts, RoundTripBesideTheEntriesEarlierVersionsRead) {
    std::vector<Offer> offers = {CostOffer("Plain", 0.035, {}),
                                 CostOffer("Bank; Köln", 0.0405, {1234.5, 0.025, 7.9})};
    offers[1].Details.RepaymentFreeMonths = 6;
    std::vector<Offer> withoutCosts = offers;
    withoutCosts[1].Costs = {};
    Settings settings;
    for (const char separator : {'.', ','}) {
        SCOPED_TRACE(separator);
        const std::string bytes =
            MergeSettingsText("", settings, separator, OffersSectionEdits(offers, separator));
        const std::vector<Offer> read = ReadOffersSection(bytes, 0);
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(read[0].Costs, LoanCosts{});
        EXPECT_EQ(read[1].Costs, (LoanCosts{1234.5, 0.025, 7.9}));
        EXPECT_EQ(read[1].Details.RepaymentFreeMonths, 6);
        EXPECT_EQ(bytes.find("Offer1Costs"), std::string::npos);
        EXPECT_NE(bytes.find("Offer2Costs=1;1234"), std::string::npos);
        // Apart from the costs lines, the file is the one written for the offers without costs:
        // what an earlier version reads is unchanged.
        const std::string plain =
            MergeSettingsText("", settings, separator, OffersSectionEdits(withoutCosts, separator));
        EXPECT_EQ(WithoutCostLines(bytes), plain);

        // Costs removed, or fewer offers saved: their key goes.
        EXPECT_EQ(MergeSettingsText(bytes, settings, separator,
                                    OffersSectionEdits(withoutCosts, separator))
                      .find("Costs"),
                  std::string::npos);
        EXPECT_EQ(MergeSettingsText(bytes, settings, separator,
                                    OffersSectionEdits(std::span(offers).first(1), separator))
                      .find("Costs"),
                  std::string::npos);
    }
}

TEST(OffersSectionCosts, DropsCostsThatAreDamagedOrBelongToAnotherEntry) {
    const Offer offer = CostOffer("A", 0.035, {500, 0.01, 2});
    const auto costs = FormatOfferCostsEntry(offer, '.');
    ASSERT_TRUE(costs);
    const std::string entry = FormatOfferEntry(offer, '.');
    EXPECT_EQ(ParseOfferCostsEntry(*costs, entry), offer.Costs);

    // An entry an earlier version replaced, a later layout, values out of range or damaged.
    const std::string other = FormatOfferEntry(CostOffer("A", 0.036, {}), '.');
    EXPECT_FALSE(ParseOfferCostsEntry(*costs, other));
    const std::string check = costs->substr(costs->rfind(';'));
    for (const std::string& bad :
         {"2;500;0.01;2" + check, "1;500;1.5;2" + check, "1;-1;0.01;2" + check,
          "1;500;0.01;nan" + check, "1;500;0.01" + check, "1;500;x;2" + check}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseOfferCostsEntry(bad, entry));
    }
    // The offer itself is kept without them.
    const std::string bytes =
        "[Offers]\r\nCount=1\r\nOffer1=" + other + "\r\nOffer1Costs=" + *costs + "\r\n";
    const std::vector<Offer> read = ReadOffersSection(bytes, 0);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].Costs, LoanCosts{});
}

}  // namespace
}  // namespace velunara
