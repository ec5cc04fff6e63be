// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/text_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "test_support.h"
#include "unprivileged.h"

namespace velunara {
namespace {

namespace fs = std::filesystem;

using test_support::ReadBytes;

TEST(TextEncoding, Utf8ToWindows1252) {
    struct Case {
        std::string utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"€", "\x80"},
        {"ä Ö ß", "\xE4 \xD6 \xDF"},
        {"„Žž“ ™ Ÿ", "\x84\x8E\x9E\x93 \x99 \x9F"},
        {"Руб", "???"},  // Cyrillic has no byte: one '?' per character
        {"a😀b", "a?b"},  // neither has a character outside the first plane
        {"a\xC3"
         "b",
         "a?b"},                // a truncated sequence
        {"\xC0\xAF", "??"},     // an overlong form is no character
        {"\xED\xA0\x80", "?"},  // nor is a surrogate
        {"\xE2\x82", "?"},      // truncated at the end
        {"\x81", "?"},          // a lone continuation byte
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.bytes) << c.utf8;
    }
}

TEST(TextEncoding, Windows1252RoundTripsThroughUtf8) {
    std::string all;
    for (int b = 1; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const std::string utf8 = Windows1252ToUtf8(all);
    EXPECT_NE(utf8.find("€"), std::string::npos);
    // Every byte comes back except the five the code page leaves undefined.
    std::string expected = all;
    for (char& c : expected) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) {
            c = '?';
        }
    }
    EXPECT_EQ(Utf8ToWindows1252(utf8), expected);
    EXPECT_EQ(Windows1252ToUtf8("\x81"), "\xEF\xBF\xBD");
}

// Overlong forms (a character written with more bytes than it needs) are no characters, and the
// control characters U+0080 to U+009F have no byte in the code page: each becomes '?', and what
// follows is read on.
TEST(TextEncoding, OverlongFormsAndTheSecondControlRangeBecomeQuestionMarks) {
    struct Case {
        std::string utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"\xC0\x80", "??"},                // NUL in two bytes: neither byte can start a character
        {"\xC1\xBF.", "??."},              // the last two-byte overlong
        {"\xE0\x80\xAFx", "?x"},           // '/' in three bytes
        {"\xE0\x9F\xBF", "?"},             // the last three-byte overlong
        {"\xF0\x80\x80\xAF", "?"},         // '/' in four bytes
        {"\xF0\x8F\xBF\xBFy", "?y"},       // the last four-byte overlong
        {"\xF4\x90\x80\x80", "?"},         // beyond U+10FFFF
        {"\xC2\xA0\xC3\xBF", "\xA0\xFF"},  // U+00A0 and U+00FF are bytes of their own
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.bytes) << c.utf8;
    }
    for (char32_t code = 0x80; code <= 0x9F; ++code) {
        const std::string utf8 = {static_cast<char>(0xC2), static_cast<char>(code)};
        EXPECT_EQ(Utf8ToWindows1252("a" + utf8 + "b"), "a?b") << static_cast<int>(code);
        // Reading never gives one of them: each byte of the range is a character or U+FFFD.
        const std::string byte(1, static_cast<char>(code));
        EXPECT_NE(Windows1252ToUtf8(byte), utf8) << static_cast<int>(code);
    }
}

class TextFiles : public test_support::TempDirTest {
  protected:
    size_t EntriesInDir() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {}));
    }
};

TEST_F(TextFiles, WritesWindows1252WithCrLfAndReplacesTheFileCompletely) {
    const fs::path path = dir_ / "out.txt";
    // A line that holds a line break of its own gets CR LF there as well.
    ASSERT_EQ(WriteTextLines(path.string(), {"Währung €", "", "Руб", "Zeile 1\nZeile 2"}, 0), "");
    EXPECT_EQ(ReadBytes(path), "W\xE4hrung \x80\r\n\r\n???\r\nZeile 1\r\nZeile 2\r\n");

    ASSERT_EQ(WriteTextLines(path.string(), {"a"}, 0), "");  // a shorter second save
    EXPECT_EQ(ReadBytes(path), "a\r\n");
    EXPECT_EQ(WriteTextLines(path.string(), {}, 0), "");
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_EQ(EntriesInDir(), 1u);  // no temporary file is left behind
}

TEST_F(TextFiles, FailedWriteReportsThePathAndKeepsTheEarlierFile) {
    const fs::path earlier = dir_ / "earlier.txt";
    ASSERT_EQ(WriteTextLines(earlier.string(), {"kept"}, 0), "");

    // A directory in place of the file, and a file inside a missing directory.
    const fs::path folder = dir_ / "folder";
    fs::create_directory(folder);
    fs::create_directory(folder / "inner");
    // The system's reason follows on a second line, in the same language.
    EXPECT_EQ(WriteTextLines(folder.string(), {"x"}, 0),
              "File " + folder.string() + " cannot be created.\nIs a directory.");
    const fs::path missing = dir_ / "missing" / "out.txt";
    EXPECT_EQ(WriteTextLines(missing.string(), {"x"}, 1),
              "Datei " + missing.string() +
                  " kann nicht erstellt werden.\nDatei oder Verzeichnis nicht gefunden.");
    EXPECT_TRUE(fs::is_directory(folder / "inner"));
    EXPECT_FALSE(WriteFileAtomically("", "x"));

    EXPECT_EQ(ReadBytes(earlier), "kept\r\n");
    EXPECT_EQ(EntriesInDir(), 2u);  // earlier.txt and folder: no temporary file is left
}

// A write that fails half-way (here: the file size limit, as a full disk would) leaves the
// earlier file as it was and removes the partial temporary file.
TEST_F(TextFiles, WriteFailingHalfWayKeepsTheEarlierFile) {
    const fs::path path = dir_ / "settings.ini";
    ASSERT_TRUE(WriteFileAtomically(path.string(), "old content"));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = WriteFileAtomically(path.string(), std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(path), "old content");
    EXPECT_EQ(EntriesInDir(), 1u);
}

}  // namespace
}  // namespace velunara

namespace velunara {
namespace {

class TextFileReplace : public test_support::TempDirTest {};

// A replaced file keeps its set-user-ID, set-group-ID and sticky bits. Writing the content clears
// the set-ID bits of a file written without the administrator's rights, so this runs as such a
// user.
TEST_F(TextFileReplace, KeepsTheSetIdAndStickyBitsOfTheFileItReplaces) {
    if (!test_support::RunsWithoutPrivileges()) {
        return;
    }
    for (const mode_t mode : {04755, 02755, 01644, 06750, 07777}) {
        SCOPED_TRACE(mode);
        const fs::path target = dir_ / ("mode" + std::to_string(mode));
        ASSERT_TRUE(WriteFileAtomically(target.string(), "old"));
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        struct stat before {};
        ASSERT_EQ(::stat(target.c_str(), &before), 0);
        ASSERT_EQ(before.st_mode & 07777, mode);
        ASSERT_TRUE(WriteFileAtomically(target.string(), std::string(70000, 'n')));
        struct stat after {};
        ASSERT_EQ(::stat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, mode);
        EXPECT_NE(after.st_ino, before.st_ino);  // replaced, not written in place
        EXPECT_EQ(ReadBytes(target), std::string(70000, 'n'));
    }
}

// A write holds its temporary file until it is in place, so removing the temporary files that
// stopped writes left behind never takes one that is being written: saves in one process while
// another keeps removing left files all succeed.
TEST_F(TextFileReplace, RemovingLeftTemporaryFilesNeverDisturbsAWriteInProgress) {
    const fs::path target = dir_ / "settings.ini";
    const std::string content(512 * 1024, 'x');
    ASSERT_TRUE(WriteFileAtomically(target.string(), "old"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failures = 0;
        for (int i = 0; i < 40; ++i) {
            failures += WriteFileAtomically(target.string(), content) ? 0 : 1;
        }
        ::_exit(failures == 0 ? 0 : 1);
    }
    int status = 0;
    int sweeps = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        RemoveStaleTemporaryFilesBeside(target.string());
        ++sweeps;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_GT(sweeps, 40);
    EXPECT_EQ(ReadBytes(target), content);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1);
}

TEST_F(TextFileReplace, KeepsPermissionsAndFollowsALink) {
    const fs::path target = dir_ / "real.ini";
    const fs::path link = dir_ / "link.ini";
    ASSERT_TRUE(WriteFileAtomically(target.string(), "old"));
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(target, link);

    ASSERT_TRUE(WriteFileAtomically(link.string(), "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace velunara

namespace velunara {
namespace {

// What a write leaves on disk and what the caller hears, for every kind of target. Each case
// gets a directory of its own; nothing outside the test's directory is touched.
class FileWriterCases : public test_support::TempDirTest {};

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct WriterCase {
    const char* name;
    // Prepares the target in `dir` and returns the path to write; empty to skip the case here.
    std::function<std::string(const fs::path& dir, std::string& skipReason)> prepare;
    bool written;
    // Checks what is on disk afterwards.
    std::function<void(const fs::path& dir, const std::string& target)> check;
};

constexpr uid_t kSomeoneElse = 65534;  // the unprivileged "nobody" account

struct stat StatOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

TEST_F(FileWriterCases, WhatEndsUpOnDiskAndWhatTheCallerHears) {
    const std::string content = "new\r\n";
    int pipeReader = -1;

    const std::vector<WriterCase> cases = {
        {"regular file: replaced, keeps its mode",
         [](const fs::path& dir, std::string&) {
             const fs::path target = dir / "out.txt";
             WriteText(target, "old");
             ::chmod(target.c_str(), 0640);
             return target.string();
         },
         true,
         [&](const fs::path& dir, const std::string&) {
             EXPECT_EQ(ReadBytes(dir / "out.txt"), content);
             EXPECT_EQ(StatOf(dir / "out.txt").st_mode & 07777, 0640u);
         }},
        {"missing file: created",
         [](const fs::path& dir, std::string&) { return (dir / "new.txt").string(); }, true,
         [&](const fs::path& dir, const std::string&) {
             EXPECT_EQ(ReadBytes(dir / "new.txt"), content);
         }},
        {"read-only file: refused and kept, also for the administrator",
         [](const fs::path& dir, std::string&) {
             const fs::path target = dir / "locked.txt";
             WriteText(target, "old");
             ::chmod(target.c_str(), 0444);
             return target.string();
         },
         false,
         [](const fs::path& dir, const std::string&) {
             EXPECT_EQ(ReadBytes(dir / "locked.txt"), "old");
             EXPECT_EQ(StatOf(dir / "locked.txt").st_mode & 07777, 0444u);
         }},
        {"someone else's file in a writable folder",
         [](const fs::path& dir, std::string& skip) {
             const fs::path target = dir / "theirs.txt";
             WriteText(target, "old");
             ::chmod(target.c_str(), 0644);
             if (::chown(target.c_str(), kSomeoneElse, kSomeoneElse) != 0) {
                 skip = "only the administrator can give a file to someone else";
                 return std::string();
             }
             return target.string();
         },
         // The administrator may write it in place, so it is replaced with owner and mode kept.
         true,
         [&](const fs::path& dir, const std::string&) {
             EXPECT_EQ(ReadBytes(dir / "theirs.txt"), content);
             const struct stat status = StatOf(dir / "theirs.txt");
             EXPECT_EQ(status.st_uid, kSomeoneElse);
             EXPECT_EQ(status.st_gid, kSomeoneElse);
             EXPECT_EQ(status.st_mode & 07777, 0644u);
         }},
        {"pipe with a reader: written in place",
         [&](const fs::path& dir, std::string&) {
             const fs::path target = dir / "pipe";
             EXPECT_EQ(::mkfifo(target.c_str(), 0600), 0);
             // The reading end, as another program would hold it; opening it does not wait.
             pipeReader = ::open(target.c_str(), O_RDONLY | O_NONBLOCK);
             EXPECT_GE(pipeReader, 0);
             return target.string();
         },
         true,
         [&](const fs::path& dir, const std::string&) {
             std::array<char, 64> buffer{};
             const ssize_t count = ::read(pipeReader, buffer.data(), buffer.size());
             ::close(pipeReader);
             EXPECT_EQ(std::string(buffer.data(), count > 0 ? static_cast<size_t>(count) : 0),
                       content);
             EXPECT_TRUE(S_ISFIFO(StatOf(dir / "pipe").st_mode));
         }},
        {"pipe without a reader: refused at once, not replaced",
         [](const fs::path& dir, std::string&) {
             const fs::path target = dir / "pipe";
             EXPECT_EQ(::mkfifo(target.c_str(), 0600), 0);
             return target.string();
         },
         false,
         [](const fs::path& dir, const std::string&) {
             EXPECT_TRUE(S_ISFIFO(StatOf(dir / "pipe").st_mode));
         }},
        {"character device: written in place, never replaced",
         [](const fs::path& dir, std::string& skip) {
             // The null device, made in this test's own directory.
             const fs::path target = dir / "null";
             if (::mknod(target.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
                 skip = "device files cannot be made here";
                 return std::string();
             }
             const int fd = ::open(target.c_str(), O_WRONLY);
             if (fd < 0) {
                 skip = "device files cannot be opened on this file system";
                 return std::string();
             }
             ::close(fd);
             return target.string();
         },
         true,
         [](const fs::path& dir, const std::string&) {
             EXPECT_TRUE(S_ISCHR(StatOf(dir / "null").st_mode));
         }},
        {"symbolic link: the file it points to is replaced, the link stays",
         [](const fs::path& dir, std::string&) {
             WriteText(dir / "real.txt", "old");
             fs::create_symlink("real.txt", dir / "link.txt");
             return (dir / "link.txt").string();
         },
         true,
         [&](const fs::path& dir, const std::string&) {
             EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
             EXPECT_EQ(ReadBytes(dir / "real.txt"), content);
         }},
        {"dangling symbolic link: the file is created where it points",
         [](const fs::path& dir, std::string&) {
             fs::create_directory(dir / "sub");
             fs::create_symlink("sub/later.txt", dir / "link.txt");
             return (dir / "link.txt").string();
         },
         true,
         [&](const fs::path& dir, const std::string&) {
             EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
             EXPECT_EQ(ReadBytes(dir / "sub" / "later.txt"), content);
         }},
        {"name of 250 bytes: created and replaced",
         [](const fs::path& dir, std::string&) {
             const fs::path target = dir / (std::string(246, 'n') + ".txt");
             WriteText(target, "old");
             return target.string();
         },
         true,
         [&](const fs::path&, const std::string& target) {
             EXPECT_EQ(ReadBytes(target), content);
         }},
    };

    int caseNumber = 0;
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = dir_ / std::to_string(++caseNumber);
        fs::create_directory(dir);
        std::string skipReason;
        const std::string target = c.prepare(dir, skipReason);
        if (target.empty()) {
            std::cout << "[ SKIPPED  ] " << c.name << ": " << skipReason << "\n";
            continue;
        }
        const std::string message = WriteTextLines(target, {"new"}, 0);
        // A failure names the file, then the system's reason on a line of its own.
        EXPECT_EQ(message.substr(0, message.find('\n')),
                  c.written ? "" : "File " + target + " cannot be created.");
        EXPECT_EQ(message.find('\n') != std::string::npos, !c.written);
        c.check(dir, target);
        // Nothing but what the case made: no temporary file is left.
        size_t entries = 0;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            entries += entry.path().filename().string().starts_with(".") ? 100 : 1;
        }
        EXPECT_LT(entries, 100u);
    }
}

}  // namespace
}  // namespace velunara
