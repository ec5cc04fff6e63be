#include "compare/offers_section.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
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

std::string DetailsKey(int number) {
    return OfferKey(number) + "Life";
}

std::string CostsKey(int number) {
    return OfferKey(number) + "Costs";
}

constexpr std::string_view kDetailsVersion = "1";
constexpr std::string_view kCostsVersion = "1";
constexpr std::size_t kCostsFields = 5;
constexpr std::size_t kDetailsFields = 9;

// The check of an offer entry: FNV-1a over its numbers (everything before the name), with either
// decimal separator counting as '.', as eight hex digits. The name is left out because the file's
// code page may change it.
std::string EntryCheck(std::string_view entry) {
    std::size_t end = 0;
    std::size_t separators = 0;
    while (end < entry.size() && separators < kNumberFields) {
        separators += entry[end] == kFieldSeparator ? 1 : 0;
        ++end;
    }
    const std::string_view numbers = entry.substr(0, end);
    uint32_t hash = 2166136261u;
    for (char c : numbers) {
        if (c == ',') {
            c = '.';
        }
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kHex[hash & 0xFu];
        hash >>= 4;
    }
    return text;
}

std::vector<std::string_view> SplitFields(std::string_view value, char separator) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = value.find(separator, start);
        fields.push_back(value.substr(start, end - start));
        if (end == std::string_view::npos) {
            return fields;
        }
        start = end + 1;
    }
}

// The fields of an entry, separated as the entries keep them.
std::string JoinFields(std::span<const std::string> fields) {
    std::string entry;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            entry.push_back(kFieldSeparator);
        }
        entry += fields[i];
    }
    return entry;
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
    return JoinFields(fields);
}

std::optional<std::string> FormatOfferDetailsEntry(const Offer& offer, char decimalSeparator) {
    const LoanDetails d = LimitLoanDetails(offer.Details);
    if (d.IsEmpty()) {
        return std::nullopt;
    }
    const auto f = [&](double value) { return SettingsFloatText(value, decimalSeparator); };
    const auto i = [](int32_t value) { return FormatInt(value, 0); };
    std::string specials;
    for (const SpecialRepayment& special : d.SpecialRepayments) {
        specials += specials.empty() ? "" : " ";
        specials += i(special.Month) + ":" + f(special.Amount);
    }
    const std::string fields[] = {std::string(kDetailsVersion),
                                  i(d.RepaymentFreeMonths),
                                  d.PayoffYears ? i(*d.PayoffYears) : std::string(),
                                  d.FollowUpRate ? f(*d.FollowUpRate) : std::string(),
                                  i(static_cast<int32_t>(d.FollowUpChoice)),
                                  f(d.FollowUpAnnuity),
                                  i(d.FollowUpYears),
                                  EntryCheck(FormatOfferEntry(offer, decimalSeparator)),
                                  specials};
    return JoinFields(fields);
}

std::optional<LoanDetails> ParseOfferDetailsEntry(std::string_view value,
                                                  std::string_view offerEntry) {
    const std::vector<std::string_view> fields = SplitFields(value, kFieldSeparator);
    if (fields.size() != kDetailsFields || fields[0] != kDetailsVersion ||
        fields[7] != EntryCheck(offerEntry)) {
        return std::nullopt;
    }
    LoanDetails d;
    const auto whole = [](std::string_view text, int32_t& target) {
        const auto number = ParseWholeNumber(text);
        if (number) {
            target = *number;
        }
        return number.has_value();
    };
    const auto real = [](std::string_view text, double& target) {
        const auto number = ParseNumberEitherSeparator(text);
        if (number) {
            target = *number;
        }
        return number.has_value();
    };
    int32_t choice = 0;
    if (!whole(fields[1], d.RepaymentFreeMonths) || !whole(fields[4], choice) ||
        !real(fields[5], d.FollowUpAnnuity) || !whole(fields[6], d.FollowUpYears)) {
        return std::nullopt;
    }
    if (!fields[2].empty()) {
        int32_t years = 0;
        if (!whole(fields[2], years)) {
            return std::nullopt;
        }
        d.PayoffYears = years;
    }
    if (!fields[3].empty()) {
        double rate = 0.0;
        if (!real(fields[3], rate)) {
            return std::nullopt;
        }
        d.FollowUpRate = rate;
    }
    if (choice < 0 || choice > static_cast<int32_t>(FollowUpInstalment::PayoffYears)) {
        return std::nullopt;
    }
    d.FollowUpChoice = static_cast<FollowUpInstalment>(choice);
    if (!fields[8].empty()) {
        for (const std::string_view pair : SplitFields(fields[8], ' ')) {
            const std::size_t colon = pair.find(':');
            SpecialRepayment special;
            if (colon == std::string_view::npos || !whole(pair.substr(0, colon), special.Month) ||
                !real(pair.substr(colon + 1), special.Amount)) {
                return std::nullopt;
            }
            d.SpecialRepayments.push_back(special);
        }
    }
    return LimitLoanDetails(d);
}

std::optional<std::string> FormatOfferCostsEntry(const Offer& offer, char decimalSeparator) {
    if (!offer.Costs.Any() || !ValidLoanCosts(offer.Costs)) {
        return std::nullopt;
    }
    const auto f = [&](double value) { return SettingsFloatText(value, decimalSeparator); };
    const std::string fields[] = {std::string(kCostsVersion), f(offer.Costs.Fee),
                                  f(offer.Costs.Disagio), f(offer.Costs.MonthlyFee),
                                  EntryCheck(FormatOfferEntry(offer, decimalSeparator))};
    return JoinFields(fields);
}

std::optional<LoanCosts> ParseOfferCostsEntry(std::string_view value, std::string_view offerEntry) {
    const std::vector<std::string_view> fields = SplitFields(value, kFieldSeparator);
    if (fields.size() != kCostsFields || fields[0] != kCostsVersion ||
        fields[4] != EntryCheck(offerEntry)) {
        return std::nullopt;
    }
    const auto fee = ParseNumberEitherSeparator(fields[1]);
    const auto disagio = ParseNumberEitherSeparator(fields[2]);
    const auto monthly = ParseNumberEitherSeparator(fields[3]);
    if (!fee || !disagio || !monthly) {
        return std::nullopt;
    }
    const LoanCosts costs{*fee, *disagio, *monthly};
    if (!ValidLoanCosts(costs)) {
        return std::nullopt;
    }
    return costs;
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
    offer.Conditions = LimitGivenConditions(LimitToFieldRanges(c), ConditionDriver::Annuity);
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
        if (const auto details = document.Find(kOffersSection, DetailsKey(number))) {
            offer->Details =
                ParseOfferDetailsEntry(SettingsTextValue(*details), SettingsTextValue(*value))
                    .value_or(LoanDetails{});
        }
        if (const auto costs = document.Find(kOffersSection, CostsKey(number))) {
            offer->Costs =
                ParseOfferCostsEntry(SettingsTextValue(*costs), SettingsTextValue(*value))
                    .value_or(LoanCosts{});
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
        edits.push_back(
            {section, DetailsKey(number), FormatOfferDetailsEntry(offers[i], decimalSeparator)});
        edits.push_back(
            {section, CostsKey(number), FormatOfferCostsEntry(offers[i], decimalSeparator)});
    }
    edits.front().Value = FormatInt(number, 0);
    // Entries left from a longer list go, with their details and costs; kept entries stay with
    // theirs.
    const int last = std::max(EntryCount(document), kMaxOffers);
    for (int unused = number + 1; unused <= last; ++unused) {
        if (!kept(unused)) {
            edits.push_back({section, OfferKey(unused), std::nullopt});
            edits.push_back({section, DetailsKey(unused), std::nullopt});
            edits.push_back({section, CostsKey(unused), std::nullopt});
        }
    }
    return edits;
}

}  // namespace velunara
