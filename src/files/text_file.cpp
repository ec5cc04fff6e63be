// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <random>
#include <string_view>

#include "text/language_texts.h"
#include "text/system_error_text.h"

namespace velunara {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Code points of the bytes 0x80..0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr std::array<char32_t, 32> kHighControlRange = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80..0x87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 0x88..0x8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90..0x97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 0x98..0x9F
};

// The byte for a code point, or '?' when the code page has none.
char EncodeCodePoint(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (std::size_t i = 0; i < kHighControlRange.size(); ++i) {
        if (kHighControlRange[i] != 0 && kHighControlRange[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Decodes the UTF-8 sequence at text[pos]. Returns the code point and advances pos; an invalid
// or truncated sequence yields U+FFFD and advances past its longest valid prefix (at least one
// byte), so that one bad sequence becomes one replacement.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    ++pos;
    if (lead < 0x80) {
        return lead;
    }
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return kReplacementCharacter;
    }
    for (int i = 1; i < length; ++i) {
        if (pos >= text.size() || !IsContinuation(static_cast<unsigned char>(text[pos]))) {
            return kReplacementCharacter;
        }
        value = (value << 6) | (static_cast<unsigned char>(text[pos]) & 0x3F);
        ++pos;
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return kReplacementCharacter;
    }
    return value;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Keeps the reason of a failure (errno) while the failed attempt is cleaned up.
class KeptErrno {
  public:
    KeptErrno() : saved_(errno) {}
    ~KeptErrno() { errno = saved_; }
    KeptErrno(const KeptErrno&) = delete;
    KeptErrno& operator=(const KeptErrno&) = delete;

  private:
    int saved_;
};

// Writes all of data to fd, retrying after interruptions and short writes.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The path a chain of symbolic links ends in; the path itself when it is no link. The end may
// not exist (a dangling link): the file is then created there. Empty for a loop of links.
std::string FollowLinks(const std::string& path) {
    std::string current = path;
    // The kernel's own limit for links followed while resolving one path.
    constexpr int kMaxLinks = 40;
    for (int followed = 0; followed <= kMaxLinks; ++followed) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return current;
        }
        std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1,
                           '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
            return {};
        }
        target.resize(static_cast<std::size_t>(length));
        if (target.empty()) {
            return {};
        }
        current = target.front() == '/' ? target : DirectoryOf(current) + "/" + target;
    }
    return {};
}

// Whether the user may write the existing file at path in place. The system administrator
// passes every permission check of the kernel; a file whose mode grants nobody write access has
// been made read-only on purpose, so it counts as not writable for the administrator too.
bool MayWriteInPlace(const std::string& path, const struct stat& status) {
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        return false;
    }
    if (::geteuid() == 0 && (status.st_mode & 0222) == 0) {
        errno = EACCES;
        return false;
    }
    return true;
}

// Temporary files are named this prefix and eight lower-case hex digits.
constexpr std::string_view kTemporaryPrefix = ".velunara-";
constexpr std::size_t kTemporaryDigits = 8;

bool IsTemporaryName(std::string_view name) {
    return name.size() == kTemporaryPrefix.size() + kTemporaryDigits &&
           name.starts_with(kTemporaryPrefix) &&
           name.find_first_not_of("0123456789abcdef", kTemporaryPrefix.size()) ==
               std::string_view::npos;
}

// Creates a new file beside path with a short name nobody else uses, so that a target name near
// the file system's length limit still works. The mode 0666 lets the umask decide the
// permissions, as for any newly created file. The file is locked (flock) for as long as the
// writer holds it open: a lock that can be taken tells a file left by a stopped program from one
// being written. A file removed as left behind between its creation and its lock is made anew.
int CreateTemporaryBeside(const std::string& path, std::string& temporaryPath) {
    std::random_device device;
    std::mt19937_64 generator(device());
    const std::string directory = DirectoryOf(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::array<char, kTemporaryDigits + 1> suffix{};
        const uint64_t number = generator();
        for (std::size_t i = 0; i < kTemporaryDigits; ++i) {
            suffix[i] = "0123456789abcdef"[(number >> (4 * i)) & 0xF];
        }
        temporaryPath = directory + "/" + std::string(kTemporaryPrefix) + suffix.data();
        const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno != EEXIST) {
                return fd;
            }
            continue;
        }
        // A file system without locks still takes the write; what it leaves is then kept.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat created {};
        if (::fstat(fd, &created) == 0 && created.st_nlink > 0) {
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

// Opens the file `name` of the directory to lock it, without following a link and without
// waiting for a pipe; -1 when it cannot be opened.
int OpenToLock(int directory, const char* name) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = ::openat(directory, name, O_RDONLY | kFlags);
    return fd >= 0 ? fd : ::openat(directory, name, O_WRONLY | kFlags);
}

// Writes into the existing file itself: for targets that are no regular file (a device, a pipe,
// a terminal), which must never be replaced, and for a file whose owner a replacement could not
// keep. A pipe without a reader is refused at once instead of waiting for one.
bool WriteInPlace(const std::string& path, std::string_view content, bool regular) {
    const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (regular ? O_TRUNC : O_NONBLOCK);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        return false;
    }
    bool ok = true;
    if (!regular) {
        // Back to blocking writes, so that a full pipe is waited for rather than cut short.
        const int fileFlags = ::fcntl(fd, F_GETFL);
        ok = fileFlags >= 0 && ::fcntl(fd, F_SETFL, fileFlags & ~O_NONBLOCK) == 0;
    }
    ok = ok && WriteAll(fd, content) && (!regular || ::fsync(fd) == 0);
    if (!ok) {
        const KeptErrno kept;
        ::close(fd);
        return false;
    }
    return ::close(fd) == 0;
}

// Replaces the regular file (or creates the missing file) at path by a complete new one.
// `existing` describes the file being replaced, nullptr when there is none. Returns false when
// the owner of the earlier file cannot be kept, before anything has changed.
enum class ReplaceResult { kDone, kFailed, kOwnerNotKept };

ReplaceResult ReplaceFile(const std::string& path, std::string_view content,
                          const struct stat* existing) {
    std::string temporaryPath;
    const int fd = CreateTemporaryBeside(path, temporaryPath);
    if (fd < 0) {
        return ReplaceResult::kFailed;
    }
    bool ok = true;
    if (existing != nullptr) {
        // The replacement keeps the owner, group and permissions of the file it replaces (the
        // mode after the owner: changing the owner clears the set-user-ID bits).
        struct stat created {};
        ok = ::fstat(fd, &created) == 0;
        if (ok && (created.st_uid != existing->st_uid || created.st_gid != existing->st_gid) &&
            ::fchown(fd, existing->st_uid, existing->st_gid) != 0) {
            const KeptErrno kept;
            ::close(fd);
            ::unlink(temporaryPath.c_str());
            return ReplaceResult::kOwnerNotKept;
        }
        ok = ok && ::fchmod(fd, existing->st_mode & 07777) == 0;
    }
    ok = ok && WriteAll(fd, content);
    // Writing clears the set-user-ID and set-group-ID bits of a file written without the
    // administrator's rights: the mode is set once more after the content.
    if (ok && existing != nullptr && (existing->st_mode & 07000) != 0) {
        ok = ::fchmod(fd, existing->st_mode & 07777) == 0;
    }
    ok = ok && ::fsync(fd) == 0;
    // Renamed while still open and locked, so that no one takes it for a file left behind.
    if (ok) {
        ok = ::rename(temporaryPath.c_str(), path.c_str()) == 0;
    }
    if (!ok) {
        const KeptErrno kept;
        ::unlink(temporaryPath.c_str());
        ::close(fd);
        return ReplaceResult::kFailed;
    }
    // The file is complete and flushed in its place: closing it can no longer lose it.
    ::close(fd);
    // Make the rename itself durable; the file is already complete, so a failure here is not
    // reported.
    const int directory = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    return ReplaceResult::kDone;
}

}  // namespace

std::string Utf8ToWindows1252(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        bytes.push_back(EncodeCodePoint(DecodeUtf8(utf8, pos)));
    }
    return bytes;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string utf8;
    utf8.reserve(bytes.size() + bytes.size() / 2);
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (b >= 0x80 && b <= 0x9F) {
            const char32_t c = kHighControlRange[b - 0x80];
            AppendUtf8(utf8, c != 0 ? c : kReplacementCharacter);
        } else {
            AppendUtf8(utf8, b);
        }
    }
    return utf8;
}

namespace {

// WriteFileAtomically; on failure errno holds the reason.
bool WriteFile(const std::string& path, std::string_view content) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    if (path.back() == '/') {
        errno = EISDIR;
        return false;
    }
    // A link is followed, also one that points to no file yet, so that the link stays.
    const std::string resolved = FollowLinks(path);
    if (resolved.empty()) {
        errno = ELOOP;
        return false;
    }
    struct stat target {};
    if (::stat(resolved.c_str(), &target) != 0) {
        return errno == ENOENT && ReplaceFile(resolved, content, nullptr) == ReplaceResult::kDone;
    }
    if (S_ISDIR(target.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (!S_ISREG(target.st_mode)) {
        return WriteInPlace(resolved, content, false);
    }
    if (!MayWriteInPlace(resolved, target)) {
        return false;
    }
    switch (ReplaceFile(resolved, content, &target)) {
        case ReplaceResult::kDone:
            return true;
        case ReplaceResult::kOwnerNotKept:
            // Someone else's file that this user may write: written in place keeps its owner.
            return WriteInPlace(resolved, content, true);
        case ReplaceResult::kFailed:
            break;
    }
    return false;
}

}  // namespace

void RemoveStaleTemporaryFilesBeside(const std::string& path) {
    const KeptErrno kept;
    const std::string resolved = FollowLinks(path);
    if (resolved.empty()) {
        return;
    }
    DIR* directory = ::opendir(DirectoryOf(resolved).c_str());
    if (directory == nullptr) {
        return;
    }
    const int directoryFd = ::dirfd(directory);
    while (const dirent* entry = ::readdir(directory)) {
        if (!IsTemporaryName(entry->d_name)) {
            continue;
        }
        const int fd = OpenToLock(directoryFd, entry->d_name);
        if (fd < 0) {
            continue;
        }
        // Only a regular file that no writer holds, and still the one under that name.
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(directoryFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            ::unlinkat(directoryFd, entry->d_name, 0);
        }
        ::close(fd);
    }
    ::closedir(directory);
}

bool WriteFileAtomically(const std::string& path, std::string_view content, int* errorNumber) {
    errno = 0;
    const bool written = WriteFile(path, content);
    if (errorNumber != nullptr) {
        // A failure without a reason of the system's still gets one.
        *errorNumber = written ? 0 : (errno != 0 ? errno : EIO);
    }
    return written;
}

std::string EncodeTextLines(const std::vector<std::string>& lines) {
    std::string content;
    for (const std::string& line : lines) {
        // Every line break becomes CR LF, also one inside a line.
        for (const char c : Utf8ToWindows1252(line)) {
            if (c == '\n') {
                content.push_back('\r');
            }
            content.push_back(c);
        }
        content.append("\r\n");
    }
    return content;
}

std::string WriteTextLines(const std::string& path, const std::vector<std::string>& lines,
                           int languageIndex) {
    int error = 0;
    if (WriteFileAtomically(path, EncodeTextLines(lines), &error)) {
        return {};
    }
    return CannotCreateFileWithReason(path, error, languageIndex);
}

}  // namespace velunara
