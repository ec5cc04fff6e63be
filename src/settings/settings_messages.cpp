// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_messages.h"

#include "text/language_texts.h"

namespace velunara {

namespace {

// Builds the finished messages about a settings file that could not be read or saved, in German
// when the language index is 1 and in English for every other index. Each public function picks
// one whole sentence by language. Fill then puts the path into it and, where the pattern has a
// place for one, the reason.
std::string Fill(std::string_view pattern, std::string_view path, std::string_view reason = {}) {
    std::string text(pattern);
    // The reason goes in before the path, because a path may itself hold "%2". With the path
    // first, a folder named "100%2" would take the reason and the real placeholder would stay in
    // the message.
    if (const auto at = text.find("%2"); at != std::string::npos) {
        text.replace(at, 2, reason);
    }
    if (const auto at = text.find("%1"); at != std::string::npos) {
        text.replace(at, 2, path);
    }
    return text;
}

bool German(int languageIndex) {
    return NormalizeLanguage(languageIndex) == 1;
}

}  // namespace

std::string SettingsUnreadableMessage(std::string_view path, SettingsReadFailure failure,
                                      int languageIndex) {
    const bool german = German(languageIndex);
    std::string_view reason;
    switch (failure) {
        case SettingsReadFailure::kTooLarge:
            reason = german ? "sie ist größer als 4 MiB" : "it is larger than 4 MiB";
            break;
        case SettingsReadFailure::kNotAFile:
            reason = german ? "sie ist keine gewöhnliche Datei" : "it is not a regular file";
            break;
        case SettingsReadFailure::kNoAccess:
            reason = german ? "der Zugriff wird verweigert" : "access is denied";
            break;
        // kNone shares the read error text, so each failure listed here yields a reason and the
        // sentence does not end in an empty ": .".
        case SettingsReadFailure::kNone:
        case SettingsReadFailure::kReadError:
            reason = german ? "ein Lesefehler ist aufgetreten" : "a read error occurred";
            break;
    }
    return Fill(german ? "Die Einstellungsdatei %1 kann nicht gelesen werden: %2.\n"
                         "Das Programm beginnt mit den Standardeinstellungen und lässt die Datei "
                         "unverändert."
                       : "The settings file %1 cannot be read: %2.\n"
                         "The program starts with its default settings and leaves the file "
                         "unchanged.",
                path, reason);
}

std::string SettingsTooLargeMessage(std::string_view path, int languageIndex) {
    return Fill(German(languageIndex)
                    ? "Die Einstellungen wurden nicht gespeichert: Die Einstellungsdatei %1 ist "
                      "oder würde größer als 4 MiB, mehr als das Programm liest. Sie bleibt "
                      "unverändert."
                    : "The settings were not saved: the settings file %1 is or would become "
                      "larger than 4 MiB, more than the program reads. It was left unchanged.",
                path);
}

}  // namespace velunara
