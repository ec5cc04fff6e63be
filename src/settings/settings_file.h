// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "conditions/loan_records.h"
#include "files/ini_file.h"
#include "graph/graph_attributes.h"
#include "output/printer_settings.h"

namespace velunara {

// Every value of the settings file, with its default. Strings are UTF-8 in memory; the file is
// Windows-1252.
struct Settings {
    // [General]
    bool SaveSettingsFlag = true;
    int32_t CsvSeparatorIndex = 3;
    std::string CurrencySymbol = "\xE2\x82\xAC";  // "€"
    int32_t DelayTime = 500;
    int32_t SaveDialogFilterIndexText = 1;
    int32_t SaveDialogFilterIndexGraphic = 1;
    int32_t LanguageIndex = 0;  // stored as read; use NormalizeLanguage() where it is applied
    std::string WorkingDir;     // default: the program directory
    // [FormMain]
    int32_t Left = 32;
    int32_t Top = 32;
    // [UserColors]: entries of the form "ColorA=1FFFFFFF"
    std::array<std::string, 16> UserColors = DefaultUserColors();
    // [GraphAttributes]
    GraphAttributes Graph;
    // [Printer]
    PrinterSettings Printer;
    // [Conditions]
    LoanConditions Conditions;

    static std::array<std::string, 16> DefaultUserColors();
};

// Reads the settings file; anything missing or unreadable gives its default. Values are read as
// the private-profile format reads them: blanks around section names, keys and values do not
// count, and one pair of double quotes around a value is removed. programDir is the default of
// WorkingDir. When state is given, it tells whether the file was read.
Settings LoadSettings(const std::string& path, char decimalSeparator, const std::string& programDir,
                      SettingsFileState* state = nullptr);

// The settings held by the bytes of a settings file (Windows-1252), as LoadSettings reads them.
Settings ParseSettingsText(std::string_view bytes, char decimalSeparator,
                           const std::string& programDir);
// The same from a file already read into a document, for a reader that takes more from it.
Settings ParseSettingsDocument(const IniDocument& document, char decimalSeparator,
                               const std::string& programDir);

// What a program read from the settings file when it started, so that saving can tell the keys
// it changed from those another program (a second window) has written since.
struct SettingsBaseline {
    std::string Bytes;  // the file as it was read (empty when there was none)
    Settings Loaded;    // the settings as the program held them right after reading
};

// Further edits of the file, made for the file as it is when it is saved (a section that numbers
// its entries needs to see the entries it keeps).
using SettingsEditsFor = std::function<std::vector<IniEdit>(std::string_view existingBytes)>;

// The bytes of the settings file after saving `settings` into a file that held `existing` (empty
// for a new file), as SaveSettings writes them. The further edits apply after the settings, and
// only when saving is switched on.
//
// With a baseline whose bytes differ from `existing` (the file was changed on disk since it was
// read), a key whose value this program did not change is not written: the file keeps what it now
// holds. The same holds for a further edit equal to one of `baselineEdits` (the edits that would
// store what was read). Lines this program does not write are always kept.
std::string MergeSettingsText(std::string_view existing, const Settings& settings,
                              char decimalSeparator, std::span<const IniEdit> furtherEdits = {},
                              const SettingsBaseline* baseline = nullptr,
                              std::span<const IniEdit> baselineEdits = {});

// Writes "SaveSettings" and, when settings.SaveSettingsFlag is set, every other key, merged into
// the file as MergeSettingsText merges. Keeps the file's other sections and keys; replaces the
// file atomically. A file that LoadSettings could not read, one the user may not write, and a
// file that would grow beyond what is read back (kMaxSettingsFileSize) are left as they were and
// reported. Before writing, removes the temporary files an earlier save that was stopped (a
// killed program) left beside the file (RemoveStaleTemporaryFilesBeside). Returns an empty string
// on success, otherwise an error message naming the file.
std::string SaveSettings(const std::string& path, const Settings& settings, char decimalSeparator,
                         const SettingsEditsFor& furtherEdits = {},
                         const SettingsBaseline* baseline = nullptr,
                         const SettingsEditsFor& baselineEdits = {});

}  // namespace velunara
