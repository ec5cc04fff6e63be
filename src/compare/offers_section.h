#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compare/offers.h"
#include "files/ini_file.h"

namespace velunara {

// The offers live in a section of their own in the settings file, which other programs and
// earlier versions ignore:
//   [Offers]
//   Count=2
//   Offer1=<loan>;<rate>;<annuity>;<repayment rate>;<interval>;<extra>;<extra interval>;
//          <inflation>;<max years>;<max months>;<name>
// (one line per offer; rates are fractions, floats as the settings file writes them). The name
// comes last, so it may hold any character but a line break.
inline constexpr std::string_view kOffersSection = "Offers";

// One entry's value text, with the decimal separator of the settings file.
std::string FormatOfferEntry(const Offer& offer, char decimalSeparator);

// The offer of an entry value; empty when the value is damaged (a field missing or not a number).
// Numbers are read with either decimal separator, so that a file keeps its offers when the
// regional settings change. The conditions are limited as the calculation limits them, with the
// stored annuity as the payment. An empty name gives an empty Name.
std::optional<Offer> ParseOfferEntry(std::string_view value);

// The offers of the section in the bytes of a settings file, in the order of their numbers:
// Offer1 to Offer<Count> (without a readable Count, up to kMaxOffers), at most kMaxOffers of them.
// Missing and damaged entries are skipped; an offer without a name gets its default name by its
// place in the list.
std::vector<Offer> ReadOffersSection(std::string_view settingsBytes, int languageIndex);
std::vector<Offer> ReadOffersSection(const IniDocument& settings, int languageIndex);

// The changes of the settings file that store these offers (at most kMaxOffers) into a file that
// holds existingBytes: Count, one entry per offer, and the removal of entries left from a longer
// list. An entry of the file that does not read as an offer keeps its number and its line exactly
// as it is; the offers take the free numbers in their order, and Count the last of them. Other
// keys of the section stay as they are.
std::vector<IniEdit> OffersSectionEdits(std::span<const Offer> offers, char decimalSeparator,
                                        std::string_view existingBytes = {});

}  // namespace velunara
