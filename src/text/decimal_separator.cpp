// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/decimal_separator.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace velunara {

namespace {

// Languages whose numbers use a decimal comma in their main territory.
constexpr std::array<std::string_view, 99> kCommaLanguages = {
    "af",  "agq", "ast", "az",  "bas", "be",  "bg",  "br",  "bs",  "ca",  "cs", "da",  "de",
    "dsb", "dua", "dyo", "el",  "eo",  "es",  "et",  "eu",  "ewo", "ff",  "fi", "fo",  "fr",
    "fur", "fy",  "gl",  "hr",  "hsb", "hu",  "hy",  "ia",  "id",  "is",  "it", "jgo", "jv",
    "ka",  "kab", "kea", "kgp", "kk",  "kkj", "kl",  "km",  "ksf", "ksh", "ku", "ky",  "lb",
    "ln",  "lo",  "lt",  "lu",  "lv",  "mgh", "mk",  "mua", "nb",  "nds", "nl", "nmg", "nn",
    "nnh", "os",  "pl",  "pt",  "rn",  "ro",  "ru",  "rw",  "sah", "sc",  "se", "seh", "sg",
    "shi", "sk",  "sl",  "smn", "sq",  "sr",  "su",  "sv",  "tg",  "tk",  "tr", "tt",  "tzm",
    "uk",  "uz",  "vi",  "wae", "wo",  "yav", "yrl", "zgh",
};

// Territories whose separator differs from the one of their language.
constexpr std::array<std::pair<std::string_view, char>, 36> kTerritoryExceptions = {{
    {"ar_DZ", ','}, {"ar_LY", ','}, {"ar_MA", ','}, {"ar_TN", ','}, {"az_IR", '.'},  {"de_CH", '.'},
    {"de_LI", '.'}, {"en_AT", ','}, {"en_BE", ','}, {"en_DE", ','}, {"en_DK", ','},  {"en_FI", ','},
    {"en_NL", ','}, {"en_SE", ','}, {"en_SI", ','}, {"en_ZA", ','}, {"es_419", '.'}, {"es_BR", '.'},
    {"es_BZ", '.'}, {"es_CU", '.'}, {"es_DO", '.'}, {"es_GT", '.'}, {"es_HN", '.'},  {"es_MX", '.'},
    {"es_NI", '.'}, {"es_PA", '.'}, {"es_PE", '.'}, {"es_PR", '.'}, {"es_SV", '.'},  {"es_US", '.'},
    {"it_CH", '.'}, {"ms_BN", ','}, {"ms_ID", ','}, {"qu_BO", ','}, {"sw_CD", ','},  {"uz_AF", '.'},
}};

}  // namespace

std::string NumericLocaleName() {
    // The first variable with a value decides, even if its language is unknown to the lookup
    // below: LC_ALL=C with LANG=de_DE.UTF-8 returns "C" and so leads to a decimal point.
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

// Splits the name into language and territory, then asks the territory exceptions first and the
// language list second. "de_DE.UTF-8" matches no exception and gives ',' through "de". Comparisons
// are case-sensitive, so "DE_de" gives '.'.
char DecimalSeparatorForLocale(std::string_view localeName) {
    // language[_script][_territory][.codeset][@modifier], with '_' or '-' between the parts.
    std::string_view name = localeName.substr(0, localeName.find_first_of(".@"));
    const auto languageEnd = name.find_first_of("_-");
    const std::string_view language = name.substr(0, languageEnd);
    std::string_view territory;
    if (languageEnd != std::string_view::npos) {
        std::string_view rest = name.substr(languageEnd + 1);
        auto end = rest.find_first_of("_-");
        // A four-character part counts as a script only if another part follows. "uz_Arab_AF"
        // skips "Arab" and yields "AF", while in "uz_Cyrl" the "Cyrl" is taken as the territory,
        // matches no exception and leaves the decision to "uz".
        if (rest.substr(0, end).size() == 4 && end != std::string_view::npos) {
            rest = rest.substr(end + 1);  // a script: Latn, Cyrl, ...
            end = rest.find_first_of("_-");
        }
        territory = rest.substr(0, end);
    }
    // Reached for an empty name and for one that starts with a delimiter, such as ".UTF-8" or
    // "_DE".
    if (language.empty()) {
        return '.';
    }
    if (!territory.empty()) {
        // The key is always joined with '_', the form the exception table uses, so "de-CH" and
        // "de_CH" find the same entry.
        std::string key(language);
        key.push_back('_');
        key.append(territory);
        // This has to run before the language list: "de" is in that list, so "de_CH" would
        // otherwise get a comma, and "en_ZA" would get a point.
        for (const auto& [locale, separator] : kTerritoryExceptions) {
            if (locale == key) {
                return separator;
            }
        }
    }
    return std::ranges::find(kCommaLanguages, language) != kCommaLanguages.end() ? ',' : '.';
}

}  // namespace velunara
