// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/system_error_text.h"

#include <array>
#include <cerrno>
#include <system_error>

#include "text/language_texts.h"

namespace velunara {

namespace {

struct ErrorText {
    int number;
    const char* english;
    const char* german;
};

// The reasons a file write meets in practice, in the wording users know from their system.
constexpr std::array<ErrorText, 15> kErrorTexts = {{
    {EACCES, "Permission denied", "Keine Berechtigung"},
    {EPERM, "Operation not permitted", "Die Operation ist nicht erlaubt"},
    {ENOSPC, "No space left on device",
     "Auf dem Ger\xC3\xA4t ist kein Speicherplatz mehr verf\xC3\xBC"
     "gbar"},
    {EDQUOT, "Disk quota exceeded",
     "Der zugewiesene Plattenplatz ist \xC3\xBC"
     "berschritten"},
    {EROFS, "Read-only file system", "Das Dateisystem ist nur lesbar"},
    {ENOENT, "No such file or directory", "Datei oder Verzeichnis nicht gefunden"},
    {ENOTDIR, "Not a directory", "Ist kein Verzeichnis"},
    {EISDIR, "Is a directory", "Ist ein Verzeichnis"},
    {ENAMETOOLONG, "File name too long", "Der Dateiname ist zu lang"},
    {ELOOP, "Too many levels of symbolic links",
     "Zu viele Ebenen symbolischer Verkn\xC3\xBCpfungen"},
    {EIO, "Input/output error", "Eingabe-/Ausgabefehler"},
    {EFBIG, "File too large", "Die Datei ist zu gro\xC3\x9F"},
    {ENXIO, "No such device or address", "Kein solches Ger\xC3\xA4t oder keine solche Adresse"},
    {EPIPE, "Broken pipe", "Der Empf\xC3\xA4nger hat die Verbindung beendet"},
    {ETXTBSY, "Text file busy", "Die Datei wird gerade ausgef\xC3\xBChrt"},
}};

}  // namespace

std::string SystemErrorText(int errorNumber, int languageIndex) {
    for (const ErrorText& text : kErrorTexts) {
        if (text.number == errorNumber) {
            return std::string(languageIndex == 1 ? text.german : text.english) + ".";
        }
    }
    const std::string system = std::error_code(errorNumber, std::generic_category()).message();
    if (languageIndex == 1) {
        return "Systemfehler " + std::to_string(errorNumber) + " (" + system + ").";
    }
    return "System error " + std::to_string(errorNumber) + " (" + system + ").";
}

std::string CannotCreateFileWithReason(std::string_view path, int errorNumber, int languageIndex) {
    return CannotCreateFileMessage(path, languageIndex) + "\n" +
           SystemErrorText(errorNumber, languageIndex);
}

}  // namespace velunara
