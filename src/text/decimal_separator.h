// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace velunara {

// The locale name that decides how numbers are written, taken from the environment in the order
// the toolkit's window and the C library use: LC_ALL, then LC_NUMERIC, then LANG; a variable that
// is set but empty does not count. "C" when none is set.
std::string NumericLocaleName();

// The decimal separator of a locale name such as "de_DE.UTF-8", "de-CH", "pt" or "C": ',' or '.'
// by the language and, where it differs within a language, the territory. It does not matter
// whether the locale is installed on the machine, so the command-line tool and the window agree
// whatever the C library can load. "C", "POSIX", an unknown language and a separator that is no
// single ASCII character give '.'.
char DecimalSeparatorForLocale(std::string_view localeName);

}  // namespace velunara
