#include "files/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "files/text_file.h"
#include "text/text_helpers.h"

namespace velunara {

namespace {

using LineKind = IniDocument::LineKind;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Section and key names match without regard to (ASCII) case.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

IniDocument::Line ClassifyLine(std::string raw) {
    IniDocument::Line line;
    line.raw = std::move(raw);
    const std::string_view text = Trim(line.raw);
    if (text.empty() || text.front() == ';' || text.front() == '#') {
        return line;  // blank line or comment
    }
    if (text.front() == '[') {
        const auto close = text.rfind(']');
        if (close != std::string_view::npos) {
            line.kind = LineKind::kSection;
            line.name = Lower(Trim(text.substr(1, close - 1)));
        }
        return line;
    }
    const auto equals = line.raw.find('=');
    if (equals != std::string::npos) {
        const std::string_view key = Trim(std::string_view(line.raw).substr(0, equals));
        if (!key.empty()) {
            line.kind = LineKind::kKey;
            line.name = Lower(key);
            line.valueStart = equals + 1;
        }
    }
    return line;
}

std::vector<IniDocument::Line> ParseIni(std::string_view bytes) {
    std::vector<IniDocument::Line> lines;
    while (!bytes.empty()) {
        const auto end = bytes.find('\n');
        std::string_view text = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        if (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
        }
        lines.push_back(ClassifyLine(std::string(text)));
    }
    return lines;
}

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Index of the first header of the section, or kNone.
std::size_t FindSection(const std::vector<IniDocument::Line>& lines, std::string_view lowerName) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == LineKind::kSection && lines[i].name == lowerName) {
            return i;
        }
    }
    return kNone;
}

// Index one past the last line of the section whose header is at `header`.
std::size_t SectionEnd(const std::vector<IniDocument::Line>& lines, std::size_t header) {
    std::size_t i = header + 1;
    while (i < lines.size() && lines[i].kind != LineKind::kSection) {
        ++i;
    }
    return i;
}

// Index of the first line of the key within the section at `header`, or kNone.
std::size_t FindKey(const std::vector<IniDocument::Line>& lines, std::size_t header,
                    std::string_view lowerKey) {
    const std::size_t end = SectionEnd(lines, header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (lines[i].kind == LineKind::kKey && lines[i].name == lowerKey) {
            return i;
        }
    }
    return kNone;
}

// Removes every line of the key within the section; the section header stays.
void RemoveKey(std::vector<IniDocument::Line>& lines, std::string_view section,
               std::string_view key) {
    const std::size_t header = FindSection(lines, Lower(section));
    if (header == kNone) {
        return;
    }
    for (std::size_t index = FindKey(lines, header, Lower(key)); index != kNone;
         index = FindKey(lines, header, Lower(key))) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

// The value as the private-profile reader returns it: without the blanks around it and without
// one pair of double quotes around the whole value.
std::string_view ValueText(std::string_view raw) {
    std::string_view value = Trim(raw);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

std::optional<std::string_view> FindValue(const std::vector<IniDocument::Line>& lines,
                                          std::string_view section, std::string_view key) {
    const std::size_t header = FindSection(lines, Lower(section));
    if (header == kNone) {
        return std::nullopt;
    }
    const std::size_t index = FindKey(lines, header, Lower(key));
    if (index == kNone) {
        return std::nullopt;
    }
    return ValueText(std::string_view(lines[index].raw).substr(lines[index].valueStart));
}

// Sets section/key to value (Windows-1252 bytes): a present key is replaced where it stands, a
// new key goes after the last key of its section, a new section at the end of the file.
void SetValue(std::vector<IniDocument::Line>& lines, std::string_view section, std::string_view key,
              std::string_view value) {
    std::string text(key);
    text.push_back('=');
    text.append(value);
    std::size_t header = FindSection(lines, Lower(section));
    if (header == kNone) {
        std::string sectionLine("[");
        sectionLine.append(section);
        sectionLine.push_back(']');
        lines.push_back(ClassifyLine(std::move(sectionLine)));
        lines.push_back(ClassifyLine(std::move(text)));
        return;
    }
    const std::size_t present = FindKey(lines, header, Lower(key));
    if (present != kNone) {
        lines[present] = ClassifyLine(std::move(text));
        return;
    }
    std::size_t insertAt = header + 1;
    const std::size_t end = SectionEnd(lines, header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (lines[i].kind == LineKind::kKey) {
            insertAt = i + 1;
        }
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                 ClassifyLine(std::move(text)));
}

enum class ReadResult { kRead, kMissing, kFailed };

// A settings file is a few kilobytes; anything beyond this is no settings file.
constexpr std::size_t kMaxSettingsFileSize = 4 * 1024 * 1024;

// Reads the whole file, which must be a regular file of at most kMaxSettingsFileSize bytes.
// Anything else (a device, a pipe, a directory, a file without end) counts as unreadable. The
// file is opened without waiting, so that a pipe without a writer cannot stop the program.
ReadResult ReadFileBytes(const std::string& path, std::string& bytes) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? ReadResult::kMissing : ReadResult::kFailed;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<uintmax_t>(status.st_size) > kMaxSettingsFileSize) {
        ::close(fd);
        return ReadResult::kFailed;
    }
    std::array<char, 8192> buffer{};
    for (;;) {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count == 0) {
            break;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(fd);
            bytes.clear();
            return ReadResult::kFailed;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(count));
        if (bytes.size() > kMaxSettingsFileSize) {
            // A file that grows while it is read, or one that tells no size (/proc).
            ::close(fd);
            bytes.clear();
            return ReadResult::kFailed;
        }
    }
    ::close(fd);
    return ReadResult::kRead;
}

}  // namespace

std::optional<int32_t> ParseSettingsInt(std::string_view text) {
    text = Trim(text);
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    std::size_t prefix = 0;
    if (digits.starts_with('$')) {
        prefix = 1;
    } else if (digits.starts_with("0x") || digits.starts_with("0X")) {
        prefix = 2;
    }
    if (prefix == 0) {
        // ParseInt reports failure only through its fallback: a text is a valid integer exactly
        // when two different fallbacks give the same result.
        const int32_t value = ParseInt(text, 0);
        if (value != ParseInt(text, 1)) {
            return std::nullopt;
        }
        return value;
    }
    digits.remove_prefix(prefix);
    uint32_t value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size()) {
        return std::nullopt;
    }
    if (negative) {
        value = 0U - value;
    }
    return static_cast<int32_t>(value);
}

namespace {

// The number text of the digits d1 d2 ... (no trailing zeros) times 10^exponent, with the
// decimal separator; scientific notation below 0.00001 and from 15 integer digits up.
std::string LayOutFloat(bool negative, const std::string& digits, int exponent,
                        char decimalSeparator) {
    std::string text = negative ? "-" : "";
    const auto digitCount = static_cast<int>(digits.size());
    if (exponent < -5 || exponent >= 15) {
        text.push_back(digits[0]);
        if (digitCount > 1) {
            text.push_back(decimalSeparator);
            text.append(digits, 1);
        }
        text.push_back('E');
        text.append(std::to_string(exponent));
    } else if (exponent >= 0) {
        const int integerDigits = exponent + 1;
        if (digitCount <= integerDigits) {
            text.append(digits);
            text.append(static_cast<std::size_t>(integerDigits - digitCount), '0');
        } else {
            text.append(digits, 0, static_cast<std::size_t>(integerDigits));
            text.push_back(decimalSeparator);
            text.append(digits, static_cast<std::size_t>(integerDigits));
        }
    } else {
        text.push_back('0');
        text.push_back(decimalSeparator);
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text.append(digits);
    }
    return text;
}

// The text of a positive finite value with 15 significant digits, or, without `precision`, with
// the fewest digits that read back as the same value.
std::string FloatText(double value, std::optional<int> precision, char decimalSeparator) {
    std::array<char, 40> buffer{};
    const double magnitude = std::fabs(value);
    const auto result = precision
                            ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                            std::chars_format::scientific, *precision)
                            : std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                            std::chars_format::scientific);
    const std::string_view scientific(buffer.data(),
                                      static_cast<std::size_t>(result.ptr - buffer.data()));
    const auto e = scientific.find('e');
    std::string digits;
    for (const char c : scientific.substr(0, e)) {
        if (c != '.') {
            digits.push_back(c);
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    std::string_view exponentText = scientific.substr(e + 1);
    if (exponentText.starts_with('+')) {
        exponentText.remove_prefix(1);
    }
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    return LayOutFloat(value < 0, digits, exponent, decimalSeparator);
}

// The value rounded to 15 significant digits, without trailing zeros, with the decimal
// separator. Near the largest double the rounded text can lie beyond it and would read back as
// no number; such a value is written with the fewest digits that read back as itself.
std::string FormatSettingsFloat(double value, char decimalSeparator) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "INF" : "-INF";
    }
    if (value == 0.0) {
        return "0";
    }
    const std::string rounded = FloatText(value, 14, decimalSeparator);
    const double readBack =
        ParseFloat(rounded, std::numeric_limits<double>::quiet_NaN(), decimalSeparator);
    if (std::isfinite(readBack)) {
        return rounded;
    }
    return FloatText(value, std::nullopt, decimalSeparator);
}

}  // namespace

std::string_view FirstLine(std::string_view text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

IniDocument::IniDocument(std::string_view bytes) : lines_(ParseIni(bytes)) {}

std::optional<std::string_view> IniDocument::Find(std::string_view section,
                                                  std::string_view key) const {
    return FindValue(lines_, section, key);
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    SetValue(lines_, section, key, value);
}

void IniDocument::Remove(std::string_view section, std::string_view key) {
    RemoveKey(lines_, section, key);
}

std::string IniDocument::Text() const {
    std::string content;
    for (const Line& line : lines_) {
        content.append(line.raw);
        content.append("\r\n");
    }
    return content;
}

std::string_view TrimBlanks(std::string_view text) {
    return Trim(text);
}

std::string LoadSettingsBytes(const std::string& path, SettingsFileState* state) {
    std::string bytes;
    const ReadResult read = ReadFileBytes(path, bytes);
    if (state != nullptr) {
        *state = read == ReadResult::kRead      ? SettingsFileState::kRead
                 : read == ReadResult::kMissing ? SettingsFileState::kMissing
                                                : SettingsFileState::kUnreadable;
    }
    if (read != ReadResult::kRead) {
        bytes.clear();
    }
    return bytes;
}

std::optional<std::string> FindSettingsValue(std::string_view bytes, std::string_view section,
                                             std::string_view key) {
    const IniDocument document(bytes);
    if (const auto value = document.Find(section, key)) {
        return Windows1252ToUtf8(*value);
    }
    return std::nullopt;
}

std::string SettingsFloatText(double value, char decimalSeparator) {
    return FormatSettingsFloat(value, decimalSeparator);
}

}  // namespace velunara
