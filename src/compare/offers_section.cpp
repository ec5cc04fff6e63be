#include "compare/offers_section.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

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
    offer.Conditions = LimitOfferConditions(c, true);
    return offer;
}

std::vector<Offer> ReadOffersSection(std::string_view settingsBytes, int languageIndex) {
    int count = kMaxOffers;
    if (const auto text = FindSettingsValue(settingsBytes, kOffersSection, "Count")) {
        if (const auto number = ParseWholeNumber(*text)) {
            count = std::clamp(*number, 0, kMaxOffers);
        }
    }
    std::vector<Offer> offers;
    for (int number = 1; number <= count; ++number) {
        const auto value = FindSettingsValue(settingsBytes, kOffersSection, OfferKey(number));
        if (!value) {
            continue;
        }
        auto offer = ParseOfferEntry(*value);
        if (!offer) {
            continue;
        }
        if (offer->Name.empty()) {
            offer->Name = DefaultOfferName(static_cast<int>(offers.size()) + 1, languageIndex);
        }
        offers.push_back(std::move(*offer));
    }
    return offers;
}

std::vector<IniEdit> OffersSectionEdits(std::span<const Offer> offers, char decimalSeparator) {
    const std::size_t stored = std::min(offers.size(), static_cast<std::size_t>(kMaxOffers));
    std::vector<IniEdit> edits;
    const std::string section(kOffersSection);
    edits.push_back({section, "Count", FormatInt(static_cast<int32_t>(stored), 0)});
    for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxOffers); ++i) {
        IniEdit edit{section, OfferKey(static_cast<int>(i) + 1), std::nullopt};
        if (i < stored) {
            edit.Value = FormatOfferEntry(offers[i], decimalSeparator);
        }
        edits.push_back(std::move(edit));
    }
    return edits;
}

}  // namespace velunara
