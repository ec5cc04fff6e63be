// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "files/ini_file.h"

namespace velunara {

// Messages about the settings file itself, in English (0) and German (1). Each names the file.

// At start: the file exists but cannot be read. Says why, and that the program starts with its
// defaults and keeps the file as it is.
std::string SettingsUnreadableMessage(std::string_view path, SettingsReadFailure failure,
                                      int languageIndex);

// At close: the settings were not saved because the file is, or with them would become, larger
// than the program reads back; it stays as it was.
std::string SettingsTooLargeMessage(std::string_view path, int languageIndex);

}  // namespace velunara
