// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velunara {

// UTF-8 to Windows-1252; a character the code page cannot hold becomes '?'.
std::string Utf8ToWindows1252(std::string_view utf8);
// Windows-1252 to UTF-8 (the five undefined bytes map to U+FFFD).
std::string Windows1252ToUtf8(std::string_view bytes);

// Writes `content` as the file at path. A regular file (or a missing one) is replaced
// atomically: written to a temporary file in the same directory, flushed, then renamed over the
// target, keeping the owner, group and permissions of the file it replaces. A symbolic link is
// followed, also one whose target does not exist yet. A target that is no regular file (a device,
// a pipe, a terminal) is written in place and never replaced; a pipe without a reader is refused.
// A file the user may not write in place is refused and stays as it was, also for the system
// administrator when its mode grants nobody write access. Someone else's writable file whose
// owner a replacement could not keep is written in place. On failure the earlier file is
// untouched and no temporary file is left. Returns true on success; on failure *errorNumber (when
// given) holds the system's reason as an errno value, otherwise 0.
bool WriteFileAtomically(const std::string& path, std::string_view content,
                         int* errorNumber = nullptr);

// Removes the temporary files that writes into the folder of the file at path (after its links)
// left behind when they were stopped, a program killed while saving: regular files named
// ".velunara-" and eight lower-case hex digits that no running write holds. A write holds its
// temporary file locked until it is renamed into place, so a file being written is never taken
// for one left behind; anything else in the folder is left alone.
void RemoveStaleTemporaryFilesBeside(const std::string& path);

// The bytes of a text file of these lines: Windows-1252 with CR LF after every line.
std::string EncodeTextLines(const std::vector<std::string>& lines);

// Writes EncodeTextLines(lines) with WriteFileAtomically. On failure returns the
// message "File %1 cannot be created." in the language, with %1 replaced by path, and on a
// second line the system's reason (SystemErrorText); "" on success.
std::string WriteTextLines(const std::string& path, const std::vector<std::string>& lines,
                           int languageIndex);

}  // namespace velunara
