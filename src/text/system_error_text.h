// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace velunara {

// The system's reason for a failure (an errno value) as a short sentence in a language, e.g.
// "Permission denied." / "Keine Berechtigung.", so that a message can say why a file could not be
// written. Reasons without a text of their own give the system's text and number.
std::string SystemErrorText(int errorNumber, int languageIndex);

// "File %1 cannot be created." for path, and the reason on a second line: the message of a
// window. The command-line tool puts the reason after the message on the same line.
std::string CannotCreateFileWithReason(std::string_view path, int errorNumber, int languageIndex);

}  // namespace velunara
