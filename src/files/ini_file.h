#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velunara {

// The file as a list of lines. Lines keep their bytes (Windows-1252) exactly as read, so that
// everything this program does not write survives a save unchanged. Section and key names match
// without regard to (ASCII) case; values are read as the private-profile format reads them:
// blanks around names and values do not count, and one pair of double quotes around a value is
// removed.
class IniDocument {
  public:
    explicit IniDocument(std::string_view bytes);

    // The value of section/key (Windows-1252), or nullopt when the key is absent.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
    // Sets section/key to value (Windows-1252 bytes): a present key is replaced where it stands, a
    // new key goes after the last key of its section, a new section at the end of the file.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of the key within the section; the section header stays.
    void Remove(std::string_view section, std::string_view key);
    // The lines, each ended by CR LF.
    std::string Text() const;

    enum class LineKind { kOther, kSection, kKey };
    struct Line {
        std::string raw;  // the line without its line end
        LineKind kind = LineKind::kOther;
        std::string name;            // section or key name in lower case, for matching
        std::size_t valueStart = 0;  // keys: offset of the value, right after the '='
    };

  private:
    std::vector<Line> lines_;
};

// What reading a settings file found at a path.
enum class SettingsFileState {
    kRead,
    kMissing,
    // Anything that is not a regular file of at most a few MiB that could be read whole: a
    // device, a pipe, a directory, a file without permission or without end.
    kUnreadable,
};

// The bytes of the settings file at path; empty when the file is missing or unreadable (state
// tells which).
std::string LoadSettingsBytes(const std::string& path, SettingsFileState* state = nullptr);

// One change of a key of the settings file: the value (UTF-8, only its first line is stored)
// set, or the key removed when Value is empty.
struct IniEdit {
    std::string Section;
    std::string Key;
    std::optional<std::string> Value;
};

// The value of section/key in the bytes of a settings file as IniDocument reads values, as
// UTF-8; nullopt when the key is absent.
std::optional<std::string> FindSettingsValue(std::string_view bytes, std::string_view section,
                                             std::string_view key);

// A float as the settings file writes it (15 significant digits, the decimal separator).
std::string SettingsFloatText(double value, char decimalSeparator);

// A decimal integer, or a hexadecimal one after "0x" or "$" (up to 32 bits, taken as a signed
// 32-bit value so that "$FFFFFFFF" is -1); an optional sign in front of either.
std::optional<int32_t> ParseSettingsInt(std::string_view text);

// The text without the blanks and tabs around it.
std::string_view TrimBlanks(std::string_view text);

// A string value must stay on its line: a line break would start new keys or sections in the
// file, so only the text before the first one is stored.
std::string_view FirstLine(std::string_view text);

}  // namespace velunara
