#include "compare/offers_section.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/calculate.h"
#include "text/text_helpers.h"

namespace velunara {

namespace {

constexpr char kFieldSeparator = ';';
constexpr std::size_t kNumberFields = 10;

std::string OfferKey(int number) {
    return "Offer" + std::to_string(number);
}

}  // namespace

std::string FormatOfferEntry(const Offer& offer, char decimalSeparator) {
    const LoanConditions& c = offer.Conditions;
    const auto f = [&](double value) { return SettingsFloatText(value, decimalSeparator); };
    const auto i = [](int32_t value) { return FormatInt(value, 0); };
    const std::string fields[] = {f(c.InitialLoan),
                                  f(c.NominalInterestRate),
                                  f(c.Annuity),
                                  f(c.InitialRepaymentRate),
                                  i(c.RepaymentInterval),
                                  f(c.AnnualExtraRepayment),
                                  i(c.ExtraRepaymentInterval),
                                  f(c.InflationRate),
                                  i(c.MaxTermYears),
                                  i(c.MaxTermMonths),
                                  CleanOfferName(offer.Name)};
    std::string entry;
    for (const std::string& field : fields) {
        if (!entry.empty()) {
            entry.push_back(kFieldSeparator);
        }
        entry += field;
    }
    return entry;
}

std::optional<Offer> ParseOfferEntry(std::string_view value) {
    std::vector<std::string_view> numbers;
    std::size_t start = 0;
    while (numbers.size() < kNumberFields) {
        const std::size_t end = value.find(kFieldSeparator, start);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        numbers.push_back(value.substr(start, end - start));
        start = end + 1;
    }
    LoanConditions c;
    double* const floats[] = {&c.InitialLoan, &c.NominalInterestRate,
                              &c.Annuity,     &c.InitialRepaymentRate,
                              nullptr,        &c.AnnualExtraRepayment,
                              nullptr,        &c.InflationRate,
                              nullptr,        nullptr};
    int32_t* const wholes[] = {nullptr,
                               nullptr,
                               nullptr,
                               nullptr,
                               &c.RepaymentInterval,
                               nullptr,
                               &c.ExtraRepaymentInterval,
                               nullptr,
                               &c.MaxTermYears,
                               &c.MaxTermMonths};
    for (std::size_t i = 0; i < kNumberFields; ++i) {
        if (floats[i] != nullptr) {
            const auto number = ParseNumberEitherSeparator(numbers[i]);
            if (!number) {
                return std::nullopt;
            }
            *floats[i] = *number;
        } else {
            const auto number = ParseWholeNumber(numbers[i]);
            if (!number) {
                return std::nullopt;
            }
            *wholes[i] = *number;
        }
    }
    Offer offer;
    offer.Name = CleanOfferName(value.substr(start));
    offer.Conditions = LimitOfferConditions(LimitToFieldRanges(c), true);
    return offer;
}

namespace {

// Offer entries are numbered from 1; a Count beyond this is damaged. It leaves room for entries
// kept unread beside the offers.
constexpr int kMaxOfferNumber = 1000;

// The number of entries the section says it holds: its Count limited to 0..kMaxOfferNumber, or,
// without a readable Count, kMaxOffers.
int EntryCount(const IniDocument& document) {
    if (const auto text = document.Find(kOffersSection, "Count")) {
        if (const auto number = ParseWholeNumber(SettingsTextValue(*text))) {
            return std::clamp(*number, 0, kMaxOfferNumber);
        }
    }
    return kMaxOffers;
}

}  // namespace

std::vector<Offer> ReadOffersSection(std::string_view settingsBytes, int languageIndex) {
    return ReadOffersSection(IniDocument(settingsBytes), languageIndex);
}

std::vector<Offer> ReadOffersSection(const IniDocument& document, int languageIndex) {
    const int count = EntryCount(document);
    std::vector<Offer> offers;
    for (int number = 1; number <= count && offers.size() < static_cast<std::size_t>(kMaxOffers);
         ++number) {
        const auto value = document.Find(kOffersSection, OfferKey(number));
        if (!value) {
            continue;
        }
        auto offer = ParseOfferEntry(SettingsTextValue(*value));
        if (!offer) {
            continue;  // kept in the file as it is; see OffersSectionEdits
        }
        if (offer->Name.empty()) {
            offer->Name = DefaultOfferName(static_cast<int>(offers.size()) + 1, languageIndex);
        }
        offers.push_back(std::move(*offer));
    }
    return offers;
}

std::vector<IniEdit> OffersSectionEdits(std::span<const Offer> offers, char decimalSeparator,
                                        std::string_view existingBytes) {
    const std::size_t stored = std::min(offers.size(), static_cast<std::size_t>(kMaxOffers));
    const IniDocument document(existingBytes);
    // Entries of the file that hold no offer this program reads keep their number and their line;
    // the offers take the other numbers in their order.
    const auto kept = [&](int number) {
        const auto value = document.Find(kOffersSection, OfferKey(number));
        return value && !ParseOfferEntry(SettingsTextValue(*value));
    };
    const std::string section(kOffersSection);
    std::vector<IniEdit> edits;
    edits.push_back({section, "Count", std::string()});
    int number = 0;
    for (std::size_t i = 0; i < stored; ++i) {
        do {
            ++number;
        } while (kept(number));
        edits.push_back({section, OfferKey(number), FormatOfferEntry(offers[i], decimalSeparator)});
    }
    edits.front().Value = FormatInt(number, 0);
    // Entries left from a longer list go; kept entries stay.
    const int last = std::max(EntryCount(document), kMaxOffers);
    for (int unused = number + 1; unused <= last; ++unused) {
        if (!kept(unused)) {
            edits.push_back({section, OfferKey(unused), std::nullopt});
        }
    }
    return edits;
}

}  // namespace velunara
