// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/decimal_separator.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace velunara {
namespace {

TEST(DecimalSeparator, ByLanguageAndTerritoryOfTheLocaleName) {
    const struct {
        const char* name;
        char separator;
    } cases[] = {
        {"de_DE.UTF-8", ','},
        {"de_DE@euro", ','},
        // The modifier goes before the territory is looked up: with it, these exceptions to
        // their language's separator would be missed.
        {"de_CH@euro", '.'},
        {"de_CH.UTF-8@euro", '.'},
        {"en_DE@euro", ','},
        {"es_MX@valencia", '.'},
        {"sr_RS@latin", ','},
        {"de@euro", ','},
        {"ca_ES@valencia", ','},
        {"de", ','},
        {"de_CH.UTF-8", '.'},
        {"de-CH", '.'},
        {"de_US", ','},  // no such locale
        {"en_US.UTF-8", '.'},
        {"en_DE", ','},
        {"fr_CA.ISO-8859-1", ','},
        {"es_MX", '.'},
        {"es_419", '.'},
        {"sr_Latn_RS", ','},
        {"ar_EG", '.'},  // the Arabic decimal separator is no ASCII character
        {"C", '.'},
        {"C.UTF-8", '.'},
        {"POSIX", '.'},
        {"", '.'},
        {"xx_YY", '.'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecimalSeparatorForLocale(c.name), c.separator) << c.name;
    }
}

// Sets the three variables for the lifetime of the object and restores them afterwards.
class LocaleEnvironment {
  public:
    LocaleEnvironment(const char* all, const char* numeric, const char* lang) {
        for (int i = 0; i < 3; ++i) {
            const char* previous = ::getenv(kNames[i]);
            saved_[i] = previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
        }
        Set(0, all);
        Set(1, numeric);
        Set(2, lang);
    }
    ~LocaleEnvironment() {
        for (int i = 0; i < 3; ++i) {
            Set(i, saved_[i] ? saved_[i]->c_str() : nullptr);
        }
    }
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

  private:
    static void Set(int i, const char* value) {
        if (value != nullptr) {
            ::setenv(kNames[i], value, 1);
        } else {
            ::unsetenv(kNames[i]);
        }
    }
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    std::optional<std::string> saved_[3];
};

TEST(DecimalSeparator, LocaleNameComesFromLcAllThenLcNumericThenLang) {
    const struct {
        const char* all;
        const char* numeric;
        const char* lang;
        const char* name;
    } cases[] = {
        {"de_DE.UTF-8", "en_US", "fr_FR", "de_DE.UTF-8"},
        {"", "en_GB", "fr_FR", "en_GB"},  // set but empty does not count
        {nullptr, nullptr, "fr_FR", "fr_FR"},
        {nullptr, "", "", "C"},
    };
    for (const auto& c : cases) {
        const LocaleEnvironment environment(c.all, c.numeric, c.lang);
        EXPECT_EQ(NumericLocaleName(), c.name);
    }
}

}  // namespace
}  // namespace velunara
