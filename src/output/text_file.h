#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velunara {

// UTF-8 to Windows-1252; a character the code page cannot hold becomes '?'.
std::string Utf8ToWindows1252(std::string_view utf8);
// Windows-1252 to UTF-8 (the five undefined bytes map to U+FFFD).
std::string Windows1252ToUtf8(std::string_view bytes);

// Replaces the file at path with `content` atomically: written to a temporary file in the same
// directory, flushed, then renamed over the target. On failure the earlier file is untouched and
// no temporary file is left. Returns true on success.
bool WriteFileAtomically(const std::string& path, std::string_view content);

// Writes lines as Windows-1252 with CR LF after every line, atomically. On failure returns the
// message "File %1 cannot be created." in the language, with %1 replaced by path; "" on success.
std::string WriteTextLines(const std::string& path, const std::vector<std::string>& lines,
                           int languageIndex);

}  // namespace velunara
