#include "output/text_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <iterator>
#include <string>

#include "test_support.h"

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
    EXPECT_EQ(WriteTextLines(folder.string(), {"x"}, 0),
              "File " + folder.string() + " cannot be created.");
    const fs::path missing = dir_ / "missing" / "out.txt";
    EXPECT_EQ(WriteTextLines(missing.string(), {"x"}, 1),
              "Datei " + missing.string() + " kann nicht erstellt werden.");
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
