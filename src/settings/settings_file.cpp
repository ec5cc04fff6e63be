// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "conditions/condition_fields.h"
#include "conditions/loan_fields.h"
#include "files/text_file.h"
#include "settings/settings_messages.h"
#include "text/language_texts.h"
#include "text/text_helpers.h"

namespace velunara {

namespace {

// Eight characters long, the length Saver::UserColor cuts out of an entry. It fills new records
// and stands in for a key the file lacks.
constexpr std::string_view kDefaultUserColor = "1FFFFFFF";

// Index 0 gives "ColorA", 15 gives "ColorP". The single letter keeps the key at six characters,
// and Saver::UserColor counts on that when it skips the key and the equals sign.
std::string UserColorKey(std::size_t i) {
    std::string key("Color");
    key.push_back(static_cast<char>('A' + i));
    return key;
}

// ---------------------------------------------------------------------------------------------
// Every key of the file, in the order of reading and writing, for the loader and the saver.

template <class SettingsRecord, class Visitor>
void VisitKeys(SettingsRecord& s, Visitor& v) {
    // The record type is deduced: Loader gets a mutable Settings and writes through these
    // references, Saver gets a const one and only reads. A key added here is therefore both loaded
    // and saved.
    v.Bool("General", "SaveSettings", s.SaveSettingsFlag);
    v.Int("General", "CsvSeparatorIndex", s.CsvSeparatorIndex);
    v.String("General", "Currency", s.CurrencySymbol);
    v.Int("General", "DelayTime", s.DelayTime);
    v.Int("General", "SaveDialogFilterIndexText", s.SaveDialogFilterIndexText);
    v.Int("General", "SaveDialogFilterIndexGraphic", s.SaveDialogFilterIndexGraphic);
    v.Int("General", "Language", s.LanguageIndex);
    v.String("General", "WorkingDir", s.WorkingDir);
    v.Int("FormMain", "Left", s.Left);
    v.Int("FormMain", "Top", s.Top);
    // The index is passed instead of a key because each entry carries its own key in its text; the
    // visitor derives the letter from the index.
    for (std::size_t i = 0; i < s.UserColors.size(); ++i) {
        v.UserColor(i, s.UserColors[i]);
    }
    v.Color("GraphAttributes", "ColorFrame", s.Graph.ColorFrame);
    v.Color("GraphAttributes", "ColorLoan", s.Graph.ColorLoan);
    v.Color("GraphAttributes", "ColorInterest", s.Graph.ColorInterest);
    v.Color("GraphAttributes", "ColorRepayment", s.Graph.ColorRepayment);
    v.Bool("GraphAttributes", "OuterFrameVisible", s.Graph.OuterFrameVisible);
    v.Bool("GraphAttributes", "GraphBoldLoan", s.Graph.GraphBoldLoan);
    v.Bool("GraphAttributes", "GraphBoldInterest", s.Graph.GraphBoldInterest);
    v.Bool("GraphAttributes", "GraphBoldRepayment", s.Graph.GraphBoldRepayment);
    v.String("Printer", "FontName", s.Printer.FontName);
    v.Int("Printer", "FontSize", s.Printer.FontSize);
    v.Bool("Printer", "FontBold", s.Printer.FontBold);
    v.Bool("Printer", "FontItalic", s.Printer.FontItalic);
    v.Int("Printer", "FontColor", s.Printer.FontColor);
    v.Int("Printer", "PageOrientation", s.Printer.PageOrientation);
    v.Int("Printer", "MarginLeft", s.Printer.MarginLeft);
    v.Int("Printer", "MarginRight", s.Printer.MarginRight);
    v.Int("Printer", "MarginTop", s.Printer.MarginTop);
    v.Int("Printer", "MarginBottom", s.Printer.MarginBottom);
    // The conditions under the keys of the table of loan fields.
    const auto key = [](LoanField field) { return FieldRow(field).Key; };
    // Amounts and rates go through Float and so depend on the decimal separator; intervals and
    // terms are whole numbers and do not.
    v.Float("Conditions", key(LoanField::InitialLoan), s.Conditions.InitialLoan);
    v.Float("Conditions", key(LoanField::NominalInterestRate), s.Conditions.NominalInterestRate);
    v.Float("Conditions", key(LoanField::Annuity), s.Conditions.Annuity);
    v.Float("Conditions", key(LoanField::InitialRepaymentRate), s.Conditions.InitialRepaymentRate);
    v.Int("Conditions", key(LoanField::RepaymentInterval), s.Conditions.RepaymentInterval);
    v.Float("Conditions", key(LoanField::AnnualExtraRepayment), s.Conditions.AnnualExtraRepayment);
    v.Int("Conditions", key(LoanField::ExtraRepaymentInterval),
          s.Conditions.ExtraRepaymentInterval);
    v.Float("Conditions", key(LoanField::InflationRate), s.Conditions.InflationRate);
    v.Int("Conditions", key(LoanField::MaxTermYears), s.Conditions.MaxTermYears);
    v.Int("Conditions", key(LoanField::MaxTermMonths), s.Conditions.MaxTermMonths);
}

// Reads each key into the record, which holds the defaults; a missing or unreadable value
// leaves the default in place.
struct Loader {
    // Only a reference: the document must outlive the pass over the keys.
    const IniDocument& lines;
    char decimalSeparator;

    // Ranges are not checked here; ParseSettingsDocument limits the conditions once all keys are
    // read.
    void Int(std::string_view section, std::string_view key, int32_t& target) const {
        if (const auto text = lines.Find(section, key)) {
            target = ParseSettingsInt(*text).value_or(target);
        }
    }
    // Colors are stored as signed integers, so the value is cast here and cast back in
    // Saver::Color.
    void Color(std::string_view section, std::string_view key, ColorRef& target) const {
        if (const auto text = lines.Find(section, key)) {
            if (const auto value = ParseSettingsInt(*text)) {
                target = static_cast<ColorRef>(*value);
            }
        }
    }
    // Any number but zero counts as true, so "2" loads as true and is written back as "1".
    void Bool(std::string_view section, std::string_view key, bool& target) const {
        if (const auto text = lines.Find(section, key)) {
            if (const auto value = ParseSettingsInt(*text)) {
                target = *value != 0;
            }
        }
    }
    void Float(std::string_view section, std::string_view key, double& target) const {
        if (const auto text = lines.Find(section, key)) {
            target = ParseFloat(TrimBlanks(*text), target, decimalSeparator);
        }
    }
    void String(std::string_view section, std::string_view key, std::string& target) const {
        if (const auto text = lines.Find(section, key)) {
            target = SettingsTextValue(*text);
        }
    }
    // Builds the entry anew from the key and the default, whatever it held before. For index 2 and
    // a file value of 00FF00AA the entry becomes "ColorC=00FF00AA"; without the key it ends in the
    // default.
    void UserColor(std::size_t i, std::string& entry) const {
        const std::string key = UserColorKey(i);
        std::string value(kDefaultUserColor);
        String("UserColors", key, value);
        entry = key + "=" + value;
    }
};

// The section may be a view because VisitKeys and the visitors pass string literals. The key is a
// copy, since UserColorKey returns a temporary that is gone after the call.
struct Entry {
    std::string_view section;
    std::string key;
    std::string value;  // Windows-1252
};

// Collects the value text of each key.
struct Saver {
    std::vector<Entry>& entries;
    char decimalSeparator;

    void Int(std::string_view section, std::string_view key, int32_t value) const {
        entries.push_back({section, std::string(key), FormatInt(value, 0)});
    }
    void Color(std::string_view section, std::string_view key, ColorRef value) const {
        Int(section, key, static_cast<int32_t>(value));
    }
    void Bool(std::string_view section, std::string_view key, bool value) const {
        entries.push_back({section, std::string(key), value ? "1" : "0"});
    }
    // A value that is no finite number could not be read back: the key keeps what the file holds.
    void Float(std::string_view section, std::string_view key, double value) const {
        if (std::isfinite(value)) {
            entries.push_back(
                {section, std::string(key), SettingsFloatText(value, decimalSeparator)});
        }
    }
    // Only the first line is kept, because a line break would end the value in the file and turn
    // the rest into a line of its own.
    void String(std::string_view section, std::string_view key, const std::string& value) const {
        entries.push_back({section, std::string(key), Utf8ToWindows1252(FirstLine(value))});
    }
    // The entry reads "ColorA=<value>": its value part starts at the eighth character.
    void UserColor(std::size_t i, const std::string& entry) const {
        // "ColorB=00FF00AA" gives "00FF00AA". An entry of seven characters or fewer, such as
        // "ColorB=", gives an empty value, and a longer value is cut to eight characters. The key
        // written comes from the index, not from the entry's text.
        const std::string value = entry.size() > 7 ? entry.substr(7, 8) : std::string();
        String("UserColors", UserColorKey(i), value);
    }
};

}  // namespace

// Uses the same "key=value" form that Loader::UserColor builds, so a default entry equals one
// loaded from a file without that key.
std::array<std::string, 16> Settings::DefaultUserColors() {
    std::array<std::string, 16> colors;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        colors[i] = UserColorKey(i) + "=" + std::string(kDefaultUserColor);
    }
    return colors;
}

// The temporary document lives until the call returns, which is long enough because the settings
// come back by value.
Settings ParseSettingsText(std::string_view bytes, char decimalSeparator,
                           const std::string& programDir) {
    return ParseSettingsDocument(IniDocument(bytes), decimalSeparator, programDir);
}

Settings ParseSettingsDocument(const IniDocument& lines, char decimalSeparator,
                               const std::string& programDir) {
    Settings settings;
    // Set before the keys are visited, so the program directory remains only when the file names
    // no working directory.
    settings.WorkingDir = programDir;
    Loader loader{lines, decimalSeparator};
    VisitKeys(settings, loader);
    // Stored conditions hold no more than their fields would let the user type.
    settings.Conditions = LimitToFieldRanges(settings.Conditions);
    return settings;
}

// Works on text alone and leaves the disk to SaveSettings. With a baseline it is a three-way
// merge: if the file has changed since the baseline, only values that differ from the baseline are
// written. With a delay loaded as 500 and since set to 800 in the file, an untouched 500 leaves
// 800 in place, while a new 300 replaces it.
std::string MergeSettingsText(std::string_view existing, const Settings& settings,
                              char decimalSeparator, std::span<const IniEdit> furtherEdits,
                              const SettingsBaseline* baseline,
                              std::span<const IniEdit> baselineEdits) {
    IniDocument lines(existing);
    // Without a baseline, or with identical bytes, no value is held back and all collected entries
    // are written.
    const bool changedOnDisk = baseline != nullptr && baseline->Bytes != existing;
    std::vector<Entry> entries;
    Saver saver{entries, decimalSeparator};
    if (settings.SaveSettingsFlag) {
        VisitKeys(settings, saver);
    } else {
        // With the switch off only the switch itself is stored; the other keys keep what the file
        // holds, and the further edits below are left out too.
        saver.Bool("General", "SaveSettings", false);
    }
    std::vector<Entry> loadedEntries;
    if (changedOnDisk) {
        // The baseline record runs through the same Saver with the same separator, so both sides
        // are compared as the text that would be written and numbers need no tolerance.
        Saver loaded{loadedEntries, decimalSeparator};
        VisitKeys(baseline->Loaded, loaded);
    }
    // While loadedEntries is empty this is false for each entry, so everything collected gets
    // written.
    const auto unchanged = [&](const Entry& entry) {
        return std::any_of(loadedEntries.begin(), loadedEntries.end(), [&](const Entry& before) {
            return before.section == entry.section && before.key == entry.key &&
                   before.value == entry.value;
        });
    };
    for (const Entry& entry : entries) {
        if (!unchanged(entry)) {
            lines.Set(entry.section, entry.key, entry.value);
        }
    }
    // Applied after the record's own keys, so an edit of the same key has the last word.
    if (settings.SaveSettingsFlag) {
        for (const IniEdit& edit : furtherEdits) {
            // Values are optional, and two absent ones compare equal: a removal that the baseline
            // edits already asked for is not repeated on a file changed since.
            const bool editUnchanged =
                changedOnDisk &&
                std::any_of(baselineEdits.begin(), baselineEdits.end(), [&](const IniEdit& before) {
                    return before.Section == edit.Section && before.Key == edit.Key &&
                           before.Value == edit.Value && before.FileBytes == edit.FileBytes;
                });
            if (editUnchanged) {
                continue;
            }
            // FileBytes marks a value already in the file's encoding, which must not be converted
            // a second time. An edit without a value removes its key.
            if (edit.Value) {
                lines.Set(edit.Section, edit.Key,
                          edit.FileBytes ? std::string(FirstLine(*edit.Value))
                                         : Utf8ToWindows1252(FirstLine(*edit.Value)));
            } else {
                lines.Remove(edit.Section, edit.Key);
            }
        }
    }
    return lines.Text();
}

// Empty bytes give the defaults, with programDir as the working directory; state is handed on so
// that the caller can tell how the reading went.
Settings LoadSettings(const std::string& path, char decimalSeparator, const std::string& programDir,
                      SettingsFileState* state) {
    return ParseSettingsText(LoadSettingsBytes(path, state), decimalSeparator, programDir);
}

// Returns an empty string on success, otherwise a message in the language of the settings. The
// file is read again right before merging, so the merge starts from its present contents and not
// from those seen at start-up.
std::string SaveSettings(const std::string& path, const Settings& settings, char decimalSeparator,
                         const SettingsEditsFor& furtherEdits, const SettingsBaseline* baseline,
                         const SettingsEditsFor& baselineEdits) {
    SettingsFileState state = SettingsFileState::kRead;
    SettingsReadFailure failure = SettingsReadFailure::kNone;
    const std::string bytes = LoadSettingsBytes(path, &state, &failure);
    // A file that exists but cannot be read is not replaced: its other contents would be lost.
    if (state == SettingsFileState::kUnreadable) {
        return failure == SettingsReadFailure::kTooLarge
                   ? SettingsTooLargeMessage(path, settings.LanguageIndex)
                   : CannotCreateFileMessage(path, settings.LanguageIndex);
    }
    // Both callbacks get the same fresh bytes, so their edits can be compared one to one in the
    // merge. A callback that is not set contributes no edits.
    const std::vector<IniEdit> edits = furtherEdits ? furtherEdits(bytes) : std::vector<IniEdit>();
    const std::vector<IniEdit> before =
        baselineEdits ? baselineEdits(bytes) : std::vector<IniEdit>();
    const std::string text =
        MergeSettingsText(bytes, settings, decimalSeparator, edits, baseline, before);
    // A file the next start would refuse is not written; the earlier one stays.
    if (text.size() > kMaxSettingsFileSize) {
        return SettingsTooLargeMessage(path, settings.LanguageIndex);
    }
    // A save stopped half-way by a kill left its temporary file beside the settings file.
    RemoveStaleTemporaryFilesBeside(path);
    // Reached only after the read and size checks, so the earlier returns leave the settings file
    // as it was.
    if (!WriteFileAtomically(path, text)) {
        return CannotCreateFileMessage(path, settings.LanguageIndex);
    }
    return {};
}

}  // namespace velunara
