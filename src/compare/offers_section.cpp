// SPDX-License-Identifier: GPL-3.0-or-later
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

std::string OfferKey(int number) {
    return "Offer" + std::to_string(number);
}

std::string DetailsKey(int number) {
    return OfferKey(number) + "Life";
}

std::string CostsKey(int number) {
    return OfferKey(number) + "Costs";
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

// ---------------------------------------------------------------------------------------------
// The fields of each entry kind, in their order, for writing and reading alike. An entry kind
// grows by fields added at its end; a reader takes the fields it knows and leaves the rest, so
// that an entry written by a later version still reads. The version field changes only where an
// earlier reader would misread the entry.

// What a field is: the entry's version, the check of the offer entry it belongs to, or a value
// of the offer.
enum class FieldRole { Version, Check, Value };

// Writes the field's text of the offer with the given decimal separator.
using FieldWriter = std::string (*)(const Offer& offer, char separator);
// Reads the field's text into the offer; false when the text is damaged.
using FieldReader = bool (*)(std::string_view text, Offer& offer);

struct EntryField {
    FieldRole Role;
    FieldWriter Write = nullptr;
    FieldReader Read = nullptr;
};

std::string Real(double value, char separator) {
    return SettingsFloatText(value, separator);
}
std::string Whole(int32_t value) {
    return FormatInt(value, 0);
}
bool ReadReal(std::string_view text, double& target) {
    const auto number = ParseNumberEitherSeparator(text);
    target = number.value_or(target);
    return number.has_value();
}
bool ReadWhole(std::string_view text, int32_t& target) {
    const auto number = ParseWholeNumber(text);
    target = number.value_or(target);
    return number.has_value();
}

// A real or whole member of the conditions, the details or the costs.
template <auto Record, auto Member>
constexpr EntryField RealIn() {
    return {FieldRole::Value,
            [](const Offer& o, char separator) { return Real((o.*Record).*Member, separator); },
            [](std::string_view text, Offer& o) { return ReadReal(text, (o.*Record).*Member); }};
}
template <auto Record, auto Member>
constexpr EntryField WholeIn() {
    return {FieldRole::Value, [](const Offer& o, char) { return Whole((o.*Record).*Member); },
            [](std::string_view text, Offer& o) { return ReadWhole(text, (o.*Record).*Member); }};
}

// The offer entry: the ten conditions, then the name, which takes the rest of the line, so
// that it may hold any character but a line break. It cannot grow.
constexpr std::array kConditionFields = {
    RealIn<&Offer::Conditions, &LoanConditions::InitialLoan>(),
    RealIn<&Offer::Conditions, &LoanConditions::NominalInterestRate>(),
    RealIn<&Offer::Conditions, &LoanConditions::Annuity>(),
    RealIn<&Offer::Conditions, &LoanConditions::InitialRepaymentRate>(),
    WholeIn<&Offer::Conditions, &LoanConditions::RepaymentInterval>(),
    RealIn<&Offer::Conditions, &LoanConditions::AnnualExtraRepayment>(),
    WholeIn<&Offer::Conditions, &LoanConditions::ExtraRepaymentInterval>(),
    RealIn<&Offer::Conditions, &LoanConditions::InflationRate>(),
    WholeIn<&Offer::Conditions, &LoanConditions::MaxTermYears>(),
    WholeIn<&Offer::Conditions, &LoanConditions::MaxTermMonths>(),
};

// The details entry, version 1.
constexpr std::string_view kDetailsVersion = "1";
constexpr std::array kDetailsFields = {
    EntryField{FieldRole::Version},
    WholeIn<&Offer::Details, &LoanDetails::RepaymentFreeMonths>(),
    // The target term: empty when there is none.
    EntryField{FieldRole::Value,
               [](const Offer& o, char) {
                   return o.Details.PayoffYears ? Whole(*o.Details.PayoffYears) : std::string();
               },
               [](std::string_view text, Offer& o) {
                   int32_t years = 0;
                   if (!text.empty() && !ReadWhole(text, years)) {
                       return false;
                   }
                   o.Details.PayoffYears = text.empty() ? std::nullopt : std::optional(years);
                   return true;
               }},
    // The follow-up rate: empty when the fixed rate continues.
    EntryField{FieldRole::Value,
               [](const Offer& o, char separator) {
                   return o.Details.FollowUpRate ? Real(*o.Details.FollowUpRate, separator)
                                                 : std::string();
               },
               [](std::string_view text, Offer& o) {
                   double rate = 0.0;
                   if (!text.empty() && !ReadReal(text, rate)) {
                       return false;
                   }
                   o.Details.FollowUpRate = text.empty() ? std::nullopt : std::optional(rate);
                   return true;
               }},
    EntryField{
        FieldRole::Value,
        [](const Offer& o, char) { return Whole(static_cast<int32_t>(o.Details.FollowUpChoice)); },
        [](std::string_view text, Offer& o) {
            int32_t choice = -1;
            if (!ReadWhole(text, choice) || choice < 0 ||
                choice > static_cast<int32_t>(FollowUpInstalment::PayoffYears)) {
                return false;
            }
            o.Details.FollowUpChoice = static_cast<FollowUpInstalment>(choice);
            return true;
        }},
    RealIn<&Offer::Details, &LoanDetails::FollowUpAnnuity>(),
    WholeIn<&Offer::Details, &LoanDetails::FollowUpYears>(),
    EntryField{FieldRole::Check},
    // The special repayments: <month>:<amount> pairs separated by blanks.
    EntryField{FieldRole::Value,
               [](const Offer& o, char separator) {
                   std::string specials;
                   for (const SpecialRepayment& special : o.Details.SpecialRepayments) {
                       specials += specials.empty() ? "" : " ";
                       specials += Whole(special.Month) + ":" + Real(special.Amount, separator);
                   }
                   return specials;
               },
               [](std::string_view text, Offer& o) {
                   o.Details.SpecialRepayments.clear();
                   if (text.empty()) {
                       return true;
                   }
                   for (const std::string_view pair : SplitFields(text, ' ')) {
                       const std::size_t colon = pair.find(':');
                       SpecialRepayment special;
                       if (colon == std::string_view::npos ||
                           !ReadWhole(pair.substr(0, colon), special.Month) ||
                           !ReadReal(pair.substr(colon + 1), special.Amount)) {
                           return false;
                       }
                       o.Details.SpecialRepayments.push_back(special);
                   }
                   return true;
               }},
};

// The costs entry, version 1.
constexpr std::string_view kCostsVersion = "1";
constexpr std::array kCostsFields = {
    EntryField{FieldRole::Version},
    RealIn<&Offer::Costs, &LoanCosts::Fee>(),
    RealIn<&Offer::Costs, &LoanCosts::Disagio>(),
    RealIn<&Offer::Costs, &LoanCosts::MonthlyFee>(),
    EntryField{FieldRole::Check},
};

// The check of an offer entry: FNV-1a over its numbers (everything before the name), with either
// decimal separator counting as '.', as eight hex digits. The name is left out because the file's
// code page may change it.
std::string EntryCheck(std::string_view entry) {
    std::size_t end = 0;
    std::size_t separators = 0;
    while (end < entry.size() && separators < kConditionFields.size()) {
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

// An entry of one kind: its fields joined, the check computed from the offer's own entry.
template <std::size_t N>
std::string FormatEntry(const std::array<EntryField, N>& table, std::string_view version,
                        const Offer& offer, char separator) {
    std::string entry;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) {
            entry.push_back(kFieldSeparator);
        }
        switch (table[i].Role) {
            case FieldRole::Version:
                entry += version;
                break;
            case FieldRole::Check:
                entry += EntryCheck(FormatOfferEntry(offer, separator));
                break;
            case FieldRole::Value:
                entry += table[i].Write(offer, separator);
                break;
        }
    }
    return entry;
}

// Reads the fields of an entry of one kind into `offer`: false when a field is missing or
// damaged, the version is another, or the check does not match the offer entry. Fields after
// those of the table are left as they are.
template <std::size_t N>
bool ReadEntry(const std::array<EntryField, N>& table, std::string_view version,
               std::string_view value, std::string_view offerEntry, Offer& offer) {
    const std::vector<std::string_view> fields = SplitFields(value, kFieldSeparator);
    if (fields.size() < N) {
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        switch (table[i].Role) {
            case FieldRole::Version:
                if (fields[i] != version) {
                    return false;
                }
                break;
            case FieldRole::Check:
                if (fields[i] != EntryCheck(offerEntry)) {
                    return false;
                }
                break;
            case FieldRole::Value:
                if (!table[i].Read(fields[i], offer)) {
                    return false;
                }
                break;
        }
    }
    return true;
}

}  // namespace

std::string FormatOfferEntry(const Offer& offer, char decimalSeparator) {
    std::string entry;
    for (const EntryField& field : kConditionFields) {
        entry += field.Write(offer, decimalSeparator);
        entry.push_back(kFieldSeparator);
    }
    return entry + CleanOfferName(offer.Name);
}

std::optional<std::string> FormatOfferDetailsEntry(const Offer& offer, char decimalSeparator) {
    Offer limited = offer;
    limited.Details = LimitLoanDetails(offer.Details);
    if (limited.Details.IsEmpty()) {
        return std::nullopt;
    }
    return FormatEntry(kDetailsFields, kDetailsVersion, limited, decimalSeparator);
}

std::optional<LoanDetails> ParseOfferDetailsEntry(std::string_view value,
                                                  std::string_view offerEntry) {
    Offer offer;
    if (!ReadEntry(kDetailsFields, kDetailsVersion, value, offerEntry, offer)) {
        return std::nullopt;
    }
    return LimitLoanDetails(offer.Details);
}

std::optional<std::string> FormatOfferCostsEntry(const Offer& offer, char decimalSeparator) {
    if (!offer.Costs.Any() || !ValidLoanCosts(offer.Costs)) {
        return std::nullopt;
    }
    return FormatEntry(kCostsFields, kCostsVersion, offer, decimalSeparator);
}

std::optional<LoanCosts> ParseOfferCostsEntry(std::string_view value, std::string_view offerEntry) {
    Offer offer;
    if (!ReadEntry(kCostsFields, kCostsVersion, value, offerEntry, offer) ||
        !ValidLoanCosts(offer.Costs)) {
        return std::nullopt;
    }
    return offer.Costs;
}

std::optional<Offer> ParseOfferEntry(std::string_view value) {
    Offer offer;
    std::size_t start = 0;
    for (const EntryField& field : kConditionFields) {
        const std::size_t end = value.find(kFieldSeparator, start);
        if (end == std::string_view::npos || !field.Read(value.substr(start, end - start), offer)) {
            return std::nullopt;
        }
        start = end + 1;
    }
    offer.Name = CleanOfferName(value.substr(start));
    offer.Conditions =
        LimitGivenConditions(LimitToFieldRanges(offer.Conditions), ConditionDriver::Annuity);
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

// The value to store under `key` beside the offer entry `entry`: the file's own value where a
// later version wrote it with fields this one does not know and it reads as the same as
// `formatted`, so that those fields stay; otherwise `formatted`.
template <class Parse>
std::optional<std::string> KeptLaterEntry(const IniDocument& document, const std::string& key,
                                          const std::string& entry, std::size_t knownFields,
                                          std::optional<std::string> formatted, Parse parse) {
    const auto existing = document.Find(kOffersSection, key);
    if (!existing || !formatted) {
        return formatted;
    }
    const std::string value = SettingsTextValue(*existing);
    if (SplitFields(value, kFieldSeparator).size() <= knownFields) {
        return formatted;
    }
    const auto stored = parse(value, entry);
    if (stored && stored == parse(*formatted, entry)) {
        return value;
    }
    return formatted;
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
        const std::string entry = FormatOfferEntry(offers[i], decimalSeparator);
        edits.push_back({section, OfferKey(number), entry});
        edits.push_back({section, DetailsKey(number),
                         KeptLaterEntry(document, DetailsKey(number), entry, kDetailsFields.size(),
                                        FormatOfferDetailsEntry(offers[i], decimalSeparator),
                                        [](std::string_view value, std::string_view offerEntry) {
                                            return ParseOfferDetailsEntry(value, offerEntry);
                                        })});
        edits.push_back({section, CostsKey(number),
                         KeptLaterEntry(document, CostsKey(number), entry, kCostsFields.size(),
                                        FormatOfferCostsEntry(offers[i], decimalSeparator),
                                        [](std::string_view value, std::string_view offerEntry) {
                                            return ParseOfferCostsEntry(value, offerEntry);
                                        })});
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
