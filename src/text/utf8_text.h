// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

namespace velunara {

// The length in bytes of the valid UTF-8 character at text[at] (1 to 4), or 0 when the bytes
// there are none: a stray continuation byte, an overlong form, a surrogate, a cut sequence.
int Utf8CharacterLength(std::string_view text, std::size_t at);

// Whether text is valid UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

}  // namespace velunara
