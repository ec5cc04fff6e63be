// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "compare/offers_section.h"
#include "engine/calculate.h"
#include "settings/settings_file.h"
#include "test_support.h"

// What the [Offers] section keeps of what the program does not read or show: entries beyond
// those it takes, lines it reads only in part, the bytes of stored names.

namespace velunara {
namespace {

Offer MakeOffer(const std::string& name, double rate) {
    LoanConditions c = test_support::WorkedExample();
    c.NominalInterestRate = rate;
    c.Annuity = 1000;
    return {{LimitGivenConditions(c, ConditionDriver::Annuity)}, name};
}

// One line of the section, with its line end.
std::string Line(const std::string& key, const std::string& value) {
    return key + "=" + value + "\r\n";
}

// A settings file of the default settings and an [Offers] section of these lines.
std::string FileWith(const std::string& offersLines) {
    return MergeSettingsText("", Settings{}, '.') + "[Offers]\r\n" + offersLines;
}

// The entries of the offers as the program writes them, numbered from `first`.
std::string EntriesOf(const std::vector<Offer>& offers, int first = 1) {
    std::string lines;
    for (const Offer& offer : offers) {
        const std::string key = "Offer" + std::to_string(first++);
        lines += Line(key, FormatOfferEntry(offer, '.'));
        if (const auto details = FormatOfferDetailsEntry(offer, '.')) {
            lines += Line(key + "Life", *details);
        }
        if (const auto costs = FormatOfferCostsEntry(offer, '.')) {
            lines += Line(key + "Costs", *costs);
        }
    }
    return lines;
}

std::string Saved(const std::string& existing, const std::vector<Offer>& offers) {
    return MergeSettingsText(existing, Settings{}, '.', OffersSectionEdits(offers, '.', existing));
}

std::optional<std::string> Stored(const std::string& bytes, const std::string& key) {
    return FindSettingsValue(bytes, kOffersSection, key);
}

std::vector<std::string> NamesOf(const std::vector<Offer>& offers) {
    std::vector<std::string> names;
    for (const Offer& offer : offers) {
        names.push_back(offer.Name);
    }
    return names;
}

// Offers "Bank 1" to "Bank n", each with details of its own.
std::vector<Offer> Banks(int n) {
    std::vector<Offer> offers;
    for (int i = 1; i <= n; ++i) {
        Offer offer = MakeOffer("Bank " + std::to_string(i), 0.03 + 0.001 * i);
        offer.Details.RepaymentFreeMonths = i;
        offers.push_back(offer);
    }
    return offers;
}

// ---------------------------------------------------------------------------------------------
// Entries the reader does not take: beyond the eight it shows, beyond Count.

TEST(OffersKept, EntriesTheReaderLeavesStayAsTheyWere) {
    struct Case {
        const char* what;
        std::string countLine;  // empty: none
        int entries;
        std::vector<std::string> read;
        std::string saved;  // what saving the offers read unchanged adds: a Count line
    };
    const std::vector<std::string> eight = NamesOf(Banks(8));
    const Case cases[] = {
        {"Count=12 and twelve offers", "Count=12\r\n", 12, eight, ""},
        {"Count=3 and five offers", "Count=3\r\n", 5, {"Bank 1", "Bank 2", "Bank 3"}, ""},
        {"twelve offers without Count", "", 12, eight, "Count=8\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = FileWith(c.countLine + EntriesOf(Banks(c.entries)));
        const std::vector<Offer> read = ReadOffersSection(file, 0);
        EXPECT_EQ(NamesOf(read), c.read);
        EXPECT_EQ(Saved(file, read), file + c.saved);
    }

    // Count=12: one of the eight shown removed. The eight after it move up, offer 8's lines go,
    // offers 9 to 12 stay as they are and Count still covers them.
    const std::vector<Offer> banks = Banks(12);
    const std::string twelve = FileWith("Count=12\r\n" + EntriesOf(banks));
    std::vector<Offer> seven = ReadOffersSection(twelve, 0);
    seven.erase(seven.begin() + 2);
    const std::string saved = Saved(twelve, seven);
    EXPECT_NE(saved.find("Count=12\r\n" + EntriesOf(seven)), std::string::npos);
    EXPECT_FALSE(Stored(saved, "Offer8"));
    EXPECT_FALSE(Stored(saved, "Offer8Life"));
    EXPECT_NE(saved.find(EntriesOf(std::vector<Offer>(banks.begin() + 8, banks.end()), 9)),
              std::string::npos);
    EXPECT_EQ(NamesOf(ReadOffersSection(saved, 0)),
              (std::vector<std::string>{"Bank 1", "Bank 2", "Bank 4", "Bank 5", "Bank 6", "Bank 7",
                                        "Bank 8", "Bank 9"}));

    // Count=3: an offer added takes the first number no entry holds; offers 4 and 5 stay.
    const std::string five =
        FileWith("Count=3\r\n" + EntriesOf(std::vector<Offer>(banks.begin(), banks.begin() + 5)));
    std::vector<Offer> four = ReadOffersSection(five, 0);
    four.push_back(MakeOffer("New", 0.05));
    const std::string added = Saved(five, four);
    EXPECT_NE(added.find(EntriesOf(std::vector<Offer>(banks.begin() + 3, banks.begin() + 5), 4)),
              std::string::npos);
    EXPECT_EQ(Stored(added, "Offer6"), FormatOfferEntry(four.back(), '.'));
    EXPECT_EQ(Stored(added, "Count"), "6");
}

// An entry that does not read as an offer keeps its details beside it, and the details of the
// entry after it still belong to that entry.
TEST(OffersKept, DetailsAfterADamagedEntryStayWithTheirOwn) {
    std::vector<Offer> offers = Banks(3);
    const std::string damaged = Line("Offer2", "100000;0.06;x;0.015;1;0;3;0;20;0;Damaged") +
                                Line("Offer2Life", *FormatOfferDetailsEntry(offers[1], '.'));
    const std::string file =
        FileWith("Count=3\r\n" + EntriesOf({offers[0]}) + damaged + EntriesOf({offers[2]}, 3));
    const std::vector<Offer> read = ReadOffersSection(file, 0);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].Name, "Bank 3");
    EXPECT_EQ(read[1].Details.RepaymentFreeMonths, 3);
    EXPECT_EQ(Saved(file, read), file);

    // The first offer removed: the third takes number 1 with its details, the damaged entry
    // keeps number 2 with its own, and Count still covers it.
    const std::string saved = Saved(file, {read[1]});
    EXPECT_NE(saved.find("Count=2\r\n" + EntriesOf({offers[2]}) + damaged), std::string::npos);
    EXPECT_FALSE(Stored(saved, "Offer3"));
    EXPECT_FALSE(Stored(saved, "Offer3Life"));
}

// Seven offers saved over a full list of eight leave no line of the eighth behind.
TEST(OffersKept, SavingSevenAfterEightLeavesNoEighthLine) {
    std::vector<Offer> eight = Banks(8);
    for (Offer& offer : eight) {
        offer.Costs = {100, 0.01, 2};
    }
    const std::string full = Saved("", eight);
    ASSERT_EQ(Stored(full, "Offer8Costs").has_value(), true);
    const std::string saved = Saved(full, std::vector<Offer>(eight.begin(), eight.end() - 1));
    EXPECT_EQ(Stored(saved, "Count"), "7");
    for (const char* key : {"Offer8", "Offer8Life", "Offer8Costs"}) {
        EXPECT_FALSE(Stored(saved, key)) << key;
    }
    EXPECT_EQ(ReadOffersSection(saved, 0).size(), 7u);
}

// A file without Count covers no entries of its own: a damaged entry it holds stays, and the
// Count written covers only the numbers the saved offers take, around that entry.
TEST(OffersKept, WithoutACountADamagedEntryStaysOutsideTheCountWritten) {
    const std::string damaged = "Bank X;not a number";
    const std::string file = FileWith(Line("Offer1", damaged));
    ASSERT_TRUE(ReadOffersSection(file, 0).empty());
    const std::string none = Saved(file, {});
    EXPECT_EQ(Stored(none, "Count"), "0");
    EXPECT_EQ(Stored(none, "Offer1"), damaged);
    const std::string one = Saved(file, {MakeOffer("Bank A", 0.03)});
    EXPECT_EQ(Stored(one, "Offer1"), damaged);
    EXPECT_EQ(Stored(one, "Count"), "2");
    EXPECT_EQ(NamesOf(ReadOffersSection(one, 0)), std::vector<std::string>{"Bank A"});
}

// ---------------------------------------------------------------------------------------------
// Details and costs lines read in part.

// The details of the offer the damaged lines below are made from.
LoanDetails FourSpecials() {
    LoanDetails d;
    d.SpecialRepayments = {{12, 5000}, {24, 3000}, {30, 1000}, {36, 2000}};
    d.FollowUpRate = 0.08;
    return d;
}

TEST(OffersKept, ALineReadInPartShowsWhatReadsAndStaysAsItIs) {
    Offer base = MakeOffer("Bank A", 0.035);
    base.Details = FourSpecials();
    const std::string entry = FormatOfferEntry(base, '.');
    const std::string details = *FormatOfferDetailsEntry(base, '.');
    const std::string check = details.substr(details.rfind(';') - 8, 8);
    ASSERT_EQ(details, "1;0;;0.08;0;0;0;" + check + ";12:5000 24:3000 30:1000 36:2000");
    const std::string costsCheck = ";" + check;

    LoanDetails threeSpecials = FourSpecials();
    threeSpecials.SpecialRepayments.pop_back();
    LoanDetails rateOnly;
    rateOnly.FollowUpRate = 0.08;
    std::string fiftyTwo = "1;0;;;0;0;0;" + check + ";";
    LoanDetails firstFifty;
    for (int month = 1; month <= 52; ++month) {
        fiftyTwo += (month > 1 ? " " : "") + std::to_string(month) + ":100";
        if (month <= kMaxSpecialRepayments) {
            firstFifty.SpecialRepayments.push_back({month, 100});
        }
    }

    struct Case {
        const char* what;
        const char* key;  // Offer1Life or Offer1Costs
        std::string value;
        LoanDetails details;
        LoanCosts costs;
        UnreadOfferParts unread;
    };
    const Case cases[] = {
        {"a special repayment that is no number",
         "Offer1Life",
         "1;0;;0.08;0;0;0;" + check + ";12:5000 24:3000 30:1000 36:nan",
         threeSpecials,
         {},
         {true, false, false}},
        {"the last field missing",
         "Offer1Life",
         "1;0;;0.08;0;0;0;" + check,
         rateOnly,
         {},
         {true, false, false}},
        {"a field more in the middle",
         "Offer1Life",
         "1;0;0;;0.08;0;0;0;" + check + ";12:5000",
         {},
         {},
         {true, false, false}},
        {"a later version", "Offer1Life", "2" + details.substr(1), {}, {}, {true, false, false}},
        {"a field of a later version at the end",
         "Offer1Life",
         details + ";7",
         FourSpecials(),
         {},
         {true, false, false}},
        {"52 special repayments", "Offer1Life", fiftyTwo, firstFifty, {}, {false, false, true}},
        {"a cost that is no number",
         "Offer1Costs",
         "1;500;x;2" + costsCheck,
         {},
         {500, 0, 2},
         {false, true, false}},
        {"a cost beyond its limit",
         "Offer1Costs",
         "1;500;1.5;2" + costsCheck,
         {},
         {500, 0, 2},
         {false, true, false}},
        {"costs a field short",
         "Offer1Costs",
         "1;500;0.01" + costsCheck,
         {},
         {},
         {false, true, false}},
        {"costs of a later version",
         "Offer1Costs",
         "2;500;0.01;2" + costsCheck,
         {},
         {},
         {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file =
            FileWith("Count=1\r\n" + Line("Offer1", entry) + Line(c.key, c.value));
        std::vector<UnreadOfferParts> unread;
        const std::vector<Offer> read = ReadOffersSection(file, 0, &unread);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].Details, c.details);
        EXPECT_EQ(read[0].Costs, c.costs);
        ASSERT_EQ(unread.size(), 1u);
        EXPECT_EQ(unread[0].Details, c.unread.Details);
        EXPECT_EQ(unread[0].Costs, c.unread.Costs);
        EXPECT_EQ(unread[0].SpecialRepayments, c.unread.SpecialRepayments);

        // Saved unchanged, and renamed: the line stays byte for byte.
        EXPECT_EQ(Saved(file, read), file);
        std::vector<Offer> renamed = read;
        renamed[0].Name = "Bank B";
        EXPECT_EQ(Stored(Saved(file, renamed), c.key), c.value);

        // An offer before it removed: the line moves with its offer, as it is.
        const std::string behind =
            FileWith("Count=2\r\n" + EntriesOf({MakeOffer("First", 0.04)}) + Line("Offer2", entry) +
                     Line(std::string(c.key).replace(5, 1, "2"), c.value));
        const std::vector<Offer> both = ReadOffersSection(behind, 0);
        ASSERT_EQ(both.size(), 2u);
        const std::string moved = Saved(behind, {both[1]});
        EXPECT_EQ(Stored(moved, c.key), c.value);
        EXPECT_FALSE(Stored(moved, "Offer2"));
        EXPECT_EQ(ReadOffersSection(moved, 0).at(0).Details, c.details);

        // The part edited: the offer's own line replaces it. The other part edited: it stays.
        std::vector<Offer> edited = read;
        std::vector<Offer> otherEdited = read;
        if (std::string(c.key) == "Offer1Life") {
            edited[0].Details.RepaymentFreeMonths = 3;
            otherEdited[0].Costs.Fee = 700;
            EXPECT_EQ(Stored(Saved(file, edited), c.key), FormatOfferDetailsEntry(edited[0], '.'));
        } else {
            edited[0].Costs.Fee = 700;
            otherEdited[0].Details.RepaymentFreeMonths = 3;
            EXPECT_EQ(Stored(Saved(file, edited), c.key), FormatOfferCostsEntry(edited[0], '.'));
        }
        EXPECT_EQ(Stored(Saved(file, otherEdited), c.key), c.value);
        // Other conditions: the line no longer belongs to the offer.
        std::vector<Offer> otherConditions = read;
        otherConditions[0].Conditions = MakeOffer("Bank A", 0.036).Conditions;
        EXPECT_NE(Stored(Saved(file, otherConditions), c.key), c.value);
    }
}

// A line of an entry that an earlier version replaced belongs to no offer here: it is neither
// read nor named, and goes when the offer is saved without details.
TEST(OffersKept, ALineOfAReplacedEntryIsNotNamedAndGoes) {
    Offer base = MakeOffer("Bank A", 0.035);
    base.Details = FourSpecials();
    const Offer replaced = MakeOffer("Bank A", 0.036);
    const std::string file =
        FileWith("Count=1\r\n" + Line("Offer1", FormatOfferEntry(replaced, '.')) +
                 Line("Offer1Life", *FormatOfferDetailsEntry(base, '.')));
    std::vector<UnreadOfferParts> unread;
    const std::vector<Offer> read = ReadOffersSection(file, 0, &unread);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(read[0].Details.IsEmpty());
    EXPECT_FALSE(unread.at(0).Details);
    EXPECT_FALSE(Stored(Saved(file, read), "Offer1Life"));
}

// ---------------------------------------------------------------------------------------------
// Names.

TEST(OffersKept, StoredNamesKeepTheirBytesUntilRenamed) {
    const std::string forty(40, 'n');
    struct Case {
        const char* what;
        std::string bytes;  // as the file holds the name
        std::string read;   // as the window shows it
    };
    const Case cases[] = {
        {"bytes the code page leaves undefined", "Bank \x81\x8D\x8F\x90\x9D",
         "Bank \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"more characters than are shown", forty + "xyz", forty},
        {"a control character", "Tab\tName", "TabName"},
        {"a name the code page holds", "K\xF6ln", "K\xC3\xB6ln"},
    };
    const std::string conditions = "100000;0.06;2000;0.015;1;0;3;0;20;0;";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = FileWith("Count=1\r\n" + Line("Offer1", conditions + c.bytes));
        std::vector<Offer> read = ReadOffersSection(file, 0);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].Name, c.read);
        EXPECT_EQ(Saved(file, read), file);
        // Also when the offer's conditions change.
        read[0].Conditions.MaxTermYears = 25;
        EXPECT_EQ(Saved(file, read).find(Line("Offer1", conditions + c.bytes)), std::string::npos);
        EXPECT_NE(Saved(file, read).find(";25;0;" + c.bytes + "\r\n"), std::string::npos);

        read[0].Name = "Bank B";
        EXPECT_EQ(Stored(Saved(file, read), "Offer1").value_or("").substr(conditions.size()),
                  "Bank B");
    }
}

// ---------------------------------------------------------------------------------------------
// What is said of what was not read.

TEST(OffersKept, TheNoticeNamesTheOfferAndWhatWasNotReadWhileItIsUnchanged) {
    std::vector<Offer> read = {MakeOffer("Bank A", 0.035), MakeOffer("Bank B", 0.04)};
    read[0].Details = FourSpecials();
    read[0].Costs = {500, 0, 2};
    const std::vector<UnreadOfferParts> unread = {{true, true, true}, {false, false, false}};

    std::vector<Offer> renamed = read;
    renamed[0].Name = "Meine Bank";
    std::vector<Offer> detailsEdited = read;
    detailsEdited[0].Details.RepaymentFreeMonths = 2;
    std::vector<Offer> costsEdited = read;
    costsEdited[0].Costs.Fee = 600;
    std::vector<Offer> bothEdited = detailsEdited;
    bothEdited[0].Costs.Fee = 600;
    struct Case {
        const char* what;
        std::vector<Offer> now;
        int language;
        std::string notice;
    };
    const Case cases[] = {
        {"as read", read, 0,
         "Could not read from the settings file for \"Bank A\": some details, the special "
         "repayments beyond the first 50 and some costs."},
        {"as read, in German", read, 1,
         "Aus der Einstellungsdatei nicht gelesen f\xC3\xBCr \xE2\x80\x9E"
         "Bank A\xE2\x80\x9C: einige Details, die Sondertilgungen nach den ersten 50 und einige "
         "Kosten."},
        {"renamed", renamed, 0,
         "Could not read from the settings file for \"Meine Bank\": some details, the special "
         "repayments beyond the first 50 and some costs."},
        {"its details edited", detailsEdited, 0,
         "Could not read from the settings file for \"Bank A\": some costs."},
        {"its costs edited", costsEdited, 1,
         "Aus der Einstellungsdatei nicht gelesen f\xC3\xBCr \xE2\x80\x9E"
         "Bank A\xE2\x80\x9C: einige Details und die Sondertilgungen nach den ersten 50."},
        {"both edited", bothEdited, 0, ""},
        {"removed", {read[1]}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UnreadOffersNotice(read, unread, c.now, c.language), c.notice);
    }
    // One line per offer.
    const std::vector<UnreadOfferParts> both = {{false, true, false}, {true, false, false}};
    EXPECT_EQ(UnreadOffersNotice(read, both, read, 0),
              "Could not read from the settings file for \"Bank A\": some costs.\n"
              "Could not read from the settings file for \"Bank B\": some details.");
    EXPECT_NE(UnreadOffersKeptNote(0), UnreadOffersKeptNote(1));
}

}  // namespace
}  // namespace velunara
