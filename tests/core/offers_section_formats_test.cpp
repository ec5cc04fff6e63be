// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "compare/offers_section.h"
#include "settings/settings_file.h"
#include "test_support.h"

// Stored offers as each format version of the settings file holds them: the files are kept as
// fixtures, so that a change of the entries shows as a change of bytes.

namespace velunara {
namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) {
    return test_support::ReadBytes(fs::path(VELUNARA_FIXTURES_DIR) / "offers" / name);
}

// The settings the fixtures were written with: the defaults, with a comma as decimal separator.
constexpr char kSeparator = ',';

std::string Saved(const std::string& existing, const std::vector<Offer>& offers) {
    return MergeSettingsText(existing, Settings{}, kSeparator,
                             OffersSectionEdits(offers, kSeparator, existing));
}

// What the version 1 fixture holds, written down from the values it was made of.
void ExpectVersion1Offers(const std::vector<Offer>& offers) {
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(offers[0].Name, "Bank A");
    EXPECT_EQ(offers[1].Name, "Bank B; K\xC3\xB6ln");
    EXPECT_EQ(offers[2].Name, "Bank C");
    for (const Offer& offer : offers) {
        EXPECT_DOUBLE_EQ(offer.Conditions.InitialLoan, 250000);
        EXPECT_DOUBLE_EQ(offer.Conditions.Annuity, 1135.42);
        EXPECT_EQ(offer.Conditions.MaxTermYears, 10);
    }
    EXPECT_DOUBLE_EQ(offers[1].Conditions.NominalInterestRate, 0.0362);
    EXPECT_TRUE(offers[0].Details.IsEmpty());
    EXPECT_FALSE(offers[0].Costs.Any());

    LoanDetails second;
    second.SpecialRepayments = {{12, 5000.5}, {30, 1000}};
    second.RepaymentFreeMonths = 6;
    second.PayoffYears = 25;
    second.FollowUpRate = 0.0475;
    second.FollowUpChoice = FollowUpInstalment::PayoffYears;
    second.FollowUpYears = 15;
    EXPECT_EQ(offers[1].Details, second);
    EXPECT_FALSE(offers[1].Costs.Any());

    LoanDetails third;
    third.FollowUpRate = 0.05;
    third.FollowUpChoice = FollowUpInstalment::Given;
    third.FollowUpAnnuity = 1400;
    EXPECT_EQ(offers[2].Details, third);
    EXPECT_EQ(offers[2].Costs, (LoanCosts{1500, 0.02, 4.5}));
}

TEST(OffersFormat, Version1ReadsAndSavesToTheSameBytes) {
    const std::string file = Fixture("offers_v1.ini");
    const std::vector<Offer> offers = ReadOffersSection(file, 0);
    ExpectVersion1Offers(offers);
    EXPECT_EQ(Saved(file, offers), file);
    EXPECT_EQ(Saved("", offers), file);
}

TEST(OffersFormat, FieldsOfALaterVersionAreReadPastAndKeptWhileTheOfferIsUnchanged) {
    const std::string later = Fixture("offers_v1_later_fields.ini");
    const std::vector<Offer> offers = ReadOffersSection(later, 0);
    ExpectVersion1Offers(offers);

    // Saved unchanged, the entries keep the fields this version does not know.
    EXPECT_EQ(Saved(later, offers), later);

    // A changed detail or cost writes the entry anew, without the fields it cannot vouch for.
    std::vector<Offer> changed = offers;
    changed[1].Details.RepaymentFreeMonths = 7;
    changed[2].Costs.Fee = 1600;
    const std::string saved = Saved(later, changed);
    EXPECT_EQ(FindSettingsValue(saved, kOffersSection, "Offer2Life"),
              "1;7;25;0,0475;2;0;15;44b1764c;12:5000,5 30:1000");
    EXPECT_EQ(FindSettingsValue(saved, kOffersSection, "Offer3Costs"), "1;1600;0,02;4,5;b7a3b221");
    const std::vector<Offer> reread = ReadOffersSection(saved, 0);
    ASSERT_EQ(reread.size(), 3u);
    EXPECT_EQ(reread[1].Details.RepaymentFreeMonths, 7);
    EXPECT_EQ(reread[2].Costs.Fee, 1600);
}

TEST(OffersFormat, EntriesThatAreShortOrOfAnotherVersionAreDroppedAndTheOfferKept) {
    const std::string file = Fixture("offers_v1.ini");
    const std::string entry = *FindSettingsValue(file, kOffersSection, "Offer2");
    const std::string details = *FindSettingsValue(file, kOffersSection, "Offer2Life");
    const std::string costs = *FindSettingsValue(file, kOffersSection, "Offer3Costs");
    const std::string entry3 = *FindSettingsValue(file, kOffersSection, "Offer3");
    EXPECT_TRUE(ParseOfferDetailsEntry(details, entry));
    EXPECT_TRUE(ParseOfferCostsEntry(costs, entry3));

    const std::string shortDetails = details.substr(0, details.rfind(';'));
    const std::string shortCosts = costs.substr(0, costs.rfind(';'));
    for (const std::string& bad : {shortDetails, "2" + details.substr(1), std::string()}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseOfferDetailsEntry(bad, entry));
    }
    for (const std::string& bad : {shortCosts, "2" + costs.substr(1)}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseOfferCostsEntry(bad, entry3));
    }
}

}  // namespace
}  // namespace velunara
