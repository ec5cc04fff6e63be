// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "compare/offers_section.h"
#include "engine/calculate.h"
#include "engine/text_condition_fields.h"
#include "settings/settings_messages.h"
#include "test_support.h"
#include "text/text_helpers.h"
#include "unprivileged.h"

namespace velunara {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgramDir = "/opt/velunara/";

using test_support::ReadBytes;

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Fixture(const char* name) {
    return ReadBytes(fs::path(VELUNARA_FIXTURES_DIR) / "settings" / name);
}

class SettingsFile : public test_support::TempDirTest {
  protected:
    Settings Load(char separator = '.') const {
        return LoadSettings(path_, separator, kProgramDir);
    }
    std::string Save(const Settings& s, char separator = '.') const {
        return SaveSettings(path_, s, separator);
    }
    // Loads a file holding the given lines (CR LF added).
    Settings LoadLines(const std::string& lines, char separator = '.') const {
        std::string bytes;
        for (const char c : lines) {
            if (c == '\n') {
                bytes.push_back('\r');
            }
            bytes.push_back(c);
        }
        WriteBytes(path_, bytes);
        return Load(separator);
    }

    std::string path_ = (dir_ / "VELUNARA.INI").string();
};

TEST_F(SettingsFile, WithoutAFileEverythingIsDefaultAndSavingWritesTheWholeTable) {
    const Settings s = Load();
    EXPECT_TRUE(s.SaveSettingsFlag);
    EXPECT_EQ(s.CsvSeparatorIndex, 3);
    EXPECT_EQ(s.CurrencySymbol, "€");
    EXPECT_EQ(s.WorkingDir, kProgramDir);
    EXPECT_EQ(s.UserColors[0], "ColorA=1FFFFFFF");
    EXPECT_EQ(s.UserColors[15], "ColorP=1FFFFFFF");
    EXPECT_EQ(s.Graph.ColorFrame, 0x808080u);
    EXPECT_EQ(s.Printer.FontName, "Courier New");
    EXPECT_DOUBLE_EQ(s.Conditions.Annuity, 2000);

    ASSERT_EQ(Save(s), "");
    EXPECT_EQ(ReadBytes(path_), Fixture("defaults.ini"));
}

TEST_F(SettingsFile, HandWrittenFileKeepsForeignContentInPlace) {
    WriteBytes(path_, Fixture("edited.ini"));
    const Settings s = Load();
    EXPECT_EQ(s.CurrencySymbol, "£");
    EXPECT_EQ(s.LanguageIndex, 1);                         // lower-case key
    EXPECT_EQ(s.DelayTime, 1000);                          // "$3E8"
    EXPECT_DOUBLE_EQ(s.Conditions.InitialLoan, 250000.5);  // upper-case section
    EXPECT_DOUBLE_EQ(s.Conditions.NominalInterestRate, 0.035);
    EXPECT_DOUBLE_EQ(s.Conditions.InitialRepaymentRate, 0.01);  // "0x10" is no float
    EXPECT_EQ(s.Conditions.MaxTermYears, 30);
    EXPECT_EQ(s.Graph.ColorLoan, 255u);      // "0xFF"
    EXPECT_TRUE(s.Graph.GraphBoldLoan);      // -1 is true
    EXPECT_TRUE(s.Graph.GraphBoldInterest);  // "yes" gives the default

    ASSERT_EQ(Save(s), "");
    EXPECT_EQ(ReadBytes(path_), Fixture("edited_saved.ini"));

    // Saving what was read back changes nothing more.
    ASSERT_EQ(Save(Load()), "");
    EXPECT_EQ(ReadBytes(path_), Fixture("edited_saved.ini"));
}

TEST_F(SettingsFile, ValueReadingRules) {
    // Section and key names in every mix of cases, with letters at both ends of the alphabet.
    const Settings s = LoadLines(
        "[gENERAl]\n"
        "csvSEPARATORindex=0x2\n"
        "DelayTime=12ms\n"  // malformed: default 500
        "Language=  7  \n"  // blanks around a number are fine; stored as read
        "SaveDialogFilterIndexText=-$2\n"
        "SaveDialogFilterIndexGraphic=99999999999\n"  // beyond 32 bits: default 1
        "Currency=\n"                                 // an empty string is a value
        "saveSETTINGS=0\n"
        "SaveSettings=1\n"  // the first of two equal keys counts
        "[ FormMain ]\n"    // blanks around a section name do not count
        " Left = -40\n"
        "Top=0x\n"  // a prefix without digits: default
        "[pRINTEr]\n"
        " FontName = Liberation Mono \n"  // blanks around key and value do not count
        "FONTSIZE=0X1a\n"                 // upper-case prefix, lower-case digits
        "FontColor=$FFFFFFFF\n"
        "FontBold=2\n"
        "MarginLeft=$ab\n"
        "marginright=0XFF\n"
        "[UserColors]\n"
        "ColorA=\"00FF00\"\n"  // one pair of double quotes is removed
        "ColorB=\" 1234 \"\n"  // blanks inside the quotes stay
        "ColorC=\"\"FF\"\"\n"  // only one pair
        "ColorD=\"FF\n"        // a single quote stays
        "[Conditions]\n"
        "InitialLoan=\n"
        "NominalInterestRate=\"0.07\"\n"
        "Annuity=1.5E3\n"
        "InflationRate=abc\n"
        "MaxTermMonths=1.5\n"
        "maxtermyEARs=0x1E\n");
    EXPECT_EQ(s.CsvSeparatorIndex, 2);
    EXPECT_EQ(s.DelayTime, 500);
    EXPECT_EQ(s.LanguageIndex, 7);
    EXPECT_EQ(s.SaveDialogFilterIndexText, -2);
    EXPECT_EQ(s.SaveDialogFilterIndexGraphic, 1);
    EXPECT_EQ(s.CurrencySymbol, "");
    EXPECT_FALSE(s.SaveSettingsFlag);
    EXPECT_EQ(s.Left, -40);
    EXPECT_EQ(s.Top, 32);
    EXPECT_EQ(s.Printer.FontName, "Liberation Mono");
    EXPECT_EQ(s.Printer.FontSize, 26);
    EXPECT_EQ(s.Printer.MarginLeft, 171);
    EXPECT_EQ(s.Printer.MarginRight, 255);
    EXPECT_EQ(s.UserColors[0], "ColorA=00FF00");
    EXPECT_EQ(s.UserColors[1], "ColorB= 1234 ");
    EXPECT_EQ(s.UserColors[2], "ColorC=\"FF\"");
    EXPECT_EQ(s.UserColors[3], "ColorD=\"FF");
    EXPECT_DOUBLE_EQ(s.Conditions.NominalInterestRate, 0.07);
    EXPECT_EQ(s.Printer.FontColor, -1);
    EXPECT_TRUE(s.Printer.FontBold);
    EXPECT_DOUBLE_EQ(s.Conditions.InitialLoan, 100000);
    EXPECT_DOUBLE_EQ(s.Conditions.Annuity, 1500);
    EXPECT_DOUBLE_EQ(s.Conditions.InflationRate, 0.02);
    EXPECT_EQ(s.Conditions.MaxTermMonths, 0);
    EXPECT_EQ(s.Conditions.MaxTermYears, 30);
}

// A value of two double quotes is an empty value: an empty text, and for a number the default.
// A number followed by letters is no number, hexadecimal or not: the default.
TEST_F(SettingsFile, QuotedEmptyValuesAndNumbersWithTrailingLetters) {
    const Settings s = LoadLines(
        "[General]\n"
        "Currency=\"\"\n"
        "DelayTime=\"\"\n"
        "CsvSeparatorIndex=0x1z\n"
        "Language=1x\n"
        "SaveDialogFilterIndexText=$2g\n"
        "[FormMain]\n"
        "Left=  \"\"  \n"
        "Top=12abc\n"
        "[Printer]\n"
        "FontName=\"\"\n"
        "FontSize=0x1z\n"
        "FontBold=1z\n"
        "[GraphAttributes]\n"
        "ColorLoan=0xFFz\n"
        "[Conditions]\n"
        "InitialLoan=\"\"\n"
        "Annuity=1500x\n"
        "NominalInterestRate=0.05%\n"
        "InflationRate=1e\n"
        "MaxTermYears=0x1z\n");
    const Settings defaults;
    EXPECT_EQ(s.CurrencySymbol, "");
    EXPECT_EQ(s.DelayTime, defaults.DelayTime);
    EXPECT_EQ(s.CsvSeparatorIndex, defaults.CsvSeparatorIndex);
    EXPECT_EQ(s.LanguageIndex, defaults.LanguageIndex);
    EXPECT_EQ(s.SaveDialogFilterIndexText, defaults.SaveDialogFilterIndexText);
    EXPECT_EQ(s.Left, defaults.Left);
    EXPECT_EQ(s.Top, defaults.Top);
    EXPECT_EQ(s.Printer.FontName, "");
    EXPECT_EQ(s.Printer.FontSize, defaults.Printer.FontSize);
    EXPECT_EQ(s.Printer.FontBold, defaults.Printer.FontBold);
    EXPECT_EQ(s.Graph.ColorLoan, defaults.Graph.ColorLoan);
    EXPECT_DOUBLE_EQ(s.Conditions.InitialLoan, defaults.Conditions.InitialLoan);
    EXPECT_DOUBLE_EQ(s.Conditions.Annuity, defaults.Conditions.Annuity);
    EXPECT_DOUBLE_EQ(s.Conditions.NominalInterestRate, defaults.Conditions.NominalInterestRate);
    EXPECT_DOUBLE_EQ(s.Conditions.InflationRate, defaults.Conditions.InflationRate);
    EXPECT_EQ(s.Conditions.MaxTermYears, defaults.Conditions.MaxTermYears);

    // The offers' Count likewise: without a readable Count the entries up to the eighth are read.
    const std::string offer = "Offer5=100000;0.06;2000;0.015;1;0;3;0;20;0;Five\r\n";
    for (const char* count : {"\"\"", "0x1z", "3x", "\"\"3"}) {
        SCOPED_TRACE(count);
        const std::string bytes = "[Offers]\r\nCount=" + std::string(count) + "\r\n" + offer;
        EXPECT_EQ(ReadOffersSection(bytes, 0).size(), 1u);
        // Saving one offer over it: the entry read is replaced, and Count says one.
        const std::string saved = MergeSettingsText(
            bytes, Settings{}, '.', OffersSectionEdits(ReadOffersSection(bytes, 0), '.', bytes));
        EXPECT_EQ(FindSettingsValue(saved, "Offers", "Count"), "1");
        EXPECT_FALSE(FindSettingsValue(saved, "Offers", "Offer5"));
    }
    EXPECT_EQ(ReadOffersSection("[Offers]\r\nCount=\"4\"\r\n" + offer, 0).size(), 0u);
}

// A save that was stopped half-way (the program killed while it wrote) left its temporary file
// beside the settings file: the next save removes it. Files of other names, other kinds and a
// temporary file a running save holds stay.
TEST_F(SettingsFile, SaveRemovesTheTemporaryFileOfAStoppedSaveAndNothingElse) {
    struct Entry {
        const char* name;
        const char* kind;  // "file", "held", "folder" or "link"
        bool removed;
    };
    const Entry entries[] = {
        {".velunara-0a1b2c3d", "file", true},   {".velunara-89abcdef", "held", false},
        {".velunara-0A1B2C3D", "file", false},  {".velunara-0a1b2c3", "file", false},
        {".velunara-0a1b2c3d4", "file", false}, {".velunara-0a1b2c3g", "file", false},
        {"velunara-0a1b2c3d", "file", false},   {".velunara-fedcba98", "folder", false},
        {".velunara-76543210", "link", false},
    };
    WriteBytes(dir_ / "linked.txt", "linked");
    std::vector<int> held;
    for (const Entry& entry : entries) {
        const fs::path path = dir_ / entry.name;
        const std::string kind = entry.kind;
        if (kind == "folder") {
            fs::create_directory(path);
        } else if (kind == "link") {
            fs::create_symlink("linked.txt", path);
        } else {
            WriteBytes(path, std::string(2 * 1024 * 1024, 'x'));
        }
        if (kind == "held") {
            // Locked as a running save holds its file, through a descriptor of its own.
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::flock(fd, LOCK_EX), 0);
            held.push_back(fd);
        }
    }
    EXPECT_EQ(Save(Load()), "");
    for (const int fd : held) {
        ::close(fd);
    }
    for (const Entry& entry : entries) {
        EXPECT_EQ(!fs::exists(fs::symlink_status(dir_ / entry.name)), entry.removed) << entry.name;
    }
    EXPECT_EQ(ReadBytes(dir_ / "linked.txt"), "linked");
    EXPECT_EQ(ReadBytes(path_), Fixture("defaults.ini"));
}

// Tabs count as blanks around section names, keys and values, as blanks do; inside quotes, like
// every control character from the file, they are dropped, so that none reaches an export.
TEST_F(SettingsFile, TabsAroundNamesAndValuesDoNotCount) {
    const Settings s = LoadLines(
        "[\tGeneral\t]\n"
        "\tDelayTime\t=\t700\t\n"
        "Currency\t=\t\"\tEUR\"\t\n"
        "[Printer]\n"
        "FontName\t= \tLiberation Mono\t \n"
        "\t FontSize =\t12\n"
        "[\tConditions ]\n"
        "\tInitialLoan\t=\t12345.5\t\n"
        "MaxTermYears=\t\t25\n");
    EXPECT_EQ(s.DelayTime, 700);
    EXPECT_EQ(s.CurrencySymbol, "EUR");
    EXPECT_EQ(s.Printer.FontName, "Liberation Mono");
    EXPECT_EQ(s.Printer.FontSize, 12);
    EXPECT_DOUBLE_EQ(s.Conditions.InitialLoan, 12345.5);
    EXPECT_EQ(s.Conditions.MaxTermYears, 25);
}

TEST_F(SettingsFile, WithSavingOffOnlyTheSwitchIsWritten) {
    Settings changed;
    changed.SaveSettingsFlag = false;
    changed.DelayTime = 2000;
    changed.Conditions.InitialLoan = 5;

    ASSERT_EQ(Save(changed), "");  // no file yet: only the switch
    EXPECT_EQ(ReadBytes(path_), "[General]\r\nSaveSettings=0\r\n");

    WriteBytes(path_, Fixture("defaults.ini"));
    ASSERT_EQ(Save(changed), "");
    std::string expected = Fixture("defaults.ini");
    expected.replace(expected.find("SaveSettings=1"), 14, "SaveSettings=0");
    EXPECT_EQ(ReadBytes(path_), expected);

    const Settings next = Load();
    EXPECT_FALSE(next.SaveSettingsFlag);
    EXPECT_EQ(next.DelayTime, 500);
    EXPECT_DOUBLE_EQ(next.Conditions.InitialLoan, 100000);
}

TEST_F(SettingsFile, FloatsAreWrittenWithFifteenSignificantDigits) {
    struct Case {
        double value;
        char separator;
        const char* text;
    };
    const Case cases[] = {
        {0.06, '.', "0.06"},
        {100000, '.', "100000"},
        {0.1 + 0.2, '.', "0.3"},
        {1.0 / 3, '.', "0.333333333333333"},
        {-2.5, '.', "-2.5"},
        {0, '.', "0"},
        {0.00001, '.', "0.00001"},
        {0.0000015, ',', "1,5E-6"},
        {123456789012345, '.', "123456789012345"},
        {1e15, '.', "1E15"},
        {1500.25, ',', "1500,25"},
        // Rounded to 15 digits these would lie beyond the largest double: the shortest text
        // that reads back as the value instead.
        {1.7976931348623157E308, '.', "1.7976931348623157E308"},
        {-1.7976931348623157E308, ',', "-1,7976931348623157E308"},
        {1.79769313486231E308, '.', "1.79769313486231E308"},  // 15 digits do read back
    };
    for (const auto& c : cases) {
        Settings s;
        s.Conditions.InitialLoan = c.value;
        ASSERT_EQ(Save(s, c.separator), "");
        const std::string file = ReadBytes(path_);
        EXPECT_NE(file.find("\r\nInitialLoan=" + std::string(c.text) + "\r\n"), std::string::npos)
            << c.text;
        EXPECT_NEAR(ParseFloat(c.text, 0.0, c.separator), c.value, std::abs(c.value) * 1e-14)
            << c.text;
        fs::remove(path_);
    }
}

TEST_F(SettingsFile, CommaFileReadWithPointKeepsOnlyWholeNumbers) {
    Settings s;
    s.Conditions.NominalInterestRate = 0.045;
    s.Conditions.InitialLoan = 100000;
    ASSERT_EQ(Save(s, ','), "");
    EXPECT_NE(ReadBytes(path_).find("NominalInterestRate=0,045\r\n"), std::string::npos);

    EXPECT_DOUBLE_EQ(Load(',').Conditions.NominalInterestRate, 0.045);
    const Settings point = Load('.');
    EXPECT_DOUBLE_EQ(point.Conditions.NominalInterestRate, 0.06);  // unreadable: default
    EXPECT_DOUBLE_EQ(point.Conditions.InitialLoan, 100000);
}

TEST_F(SettingsFile, StringsAndUserColours) {
    Settings s;
    s.CurrencySymbol = "Руб";                               // no Windows-1252 bytes: "???"
    s.Printer.FontName = "Sans\r\n[Printer]\nFontSize=99";  // must not add lines to the file
    s.UserColors[0] = "ColorA=00FF00";
    s.UserColors[1] = "ColorB=123456789";  // at most eight characters
    s.UserColors[2] = "short";
    ASSERT_EQ(Save(s), "");
    const std::string file = ReadBytes(path_);
    EXPECT_NE(file.find("\r\nCurrency=???\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\nFontName=Sans\r\nFontSize=12\r\n"), std::string::npos);

    const Settings back = Load();
    EXPECT_EQ(back.Printer.FontSize, 12);
    EXPECT_EQ(back.UserColors[0], "ColorA=00FF00");
    EXPECT_EQ(back.UserColors[1], "ColorB=12345678");
    EXPECT_EQ(back.UserColors[2], "ColorC=");
    EXPECT_EQ(back.UserColors[3], "ColorD=1FFFFFFF");
}

TEST_F(SettingsFile, UnwritableTargetReportsTheFileAndKeepsIt) {
    WriteBytes(path_, Fixture("edited.ini"));
    Settings s;
    s.LanguageIndex = 1;

    const std::string missing = (dir_ / "missing" / "VELUNARA.INI").string();
    EXPECT_EQ(SaveSettings(missing, s, '.'), "Datei " + missing + " kann nicht erstellt werden.");
    const std::string folder = dir_.string();  // a directory cannot be read or replaced
    s.LanguageIndex = 0;
    EXPECT_EQ(SaveSettings(folder, s, '.'), "File " + folder + " cannot be created.");
    EXPECT_EQ(ReadBytes(path_), Fixture("edited.ini"));

    // Reading a directory or a missing file gives the defaults.
    EXPECT_EQ(LoadSettings(folder, '.', kProgramDir).DelayTime, 500);
}

// A settings path that exists but cannot be read gives the defaults, and saving neither replaces
// nor removes what stands there: its content would be lost.
TEST_F(SettingsFile, PathThatCannotBeReadIsNeitherReadNorReplaced) {
    const fs::path loop = dir_ / "loop.ini";  // a link to itself
    fs::create_symlink(loop.filename(), loop);
    const fs::path folder = dir_ / "folder.ini";
    fs::create_directory(folder);
    WriteBytes(folder / "inside", "kept");
    Settings s;
    s.DelayTime = 2000;
    for (const fs::path& path : {loop, folder}) {
        SCOPED_TRACE(path.filename().string());
        EXPECT_EQ(LoadSettings(path.string(), '.', kProgramDir).DelayTime, 500);
        EXPECT_EQ(SaveSettings(path.string(), s, '.'),
                  "File " + path.string() + " cannot be created.");
    }
    EXPECT_TRUE(fs::is_symlink(loop));
    EXPECT_EQ(fs::read_symlink(loop), loop.filename());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(ReadBytes(folder / "inside"), "kept");
}

TEST_F(SettingsFile, FileWithoutReadPermissionIsNeitherReadNorReplaced) {
    if (!test_support::RunsWithoutPrivileges()) {
        return;
    }
    const std::string content = "[General]\r\nDelayTime=1000\r\n";
    WriteBytes(path_, content);
    fs::permissions(path_, fs::perms::none);
    ASSERT_FALSE(std::ifstream(path_).is_open()) << "file permissions are ignored";
    Settings s;
    s.DelayTime = 2000;
    SettingsFileState state = SettingsFileState::kRead;
    EXPECT_EQ(LoadSettings(path_, '.', kProgramDir, &state).DelayTime, 500);
    EXPECT_EQ(state, SettingsFileState::kUnreadable);  // not missing: it is there
    EXPECT_EQ(Save(s), "File " + path_ + " cannot be created.");
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadBytes(path_), content);
}

// Only a regular file of a sane size is read; anything else counts as unreadable, gives the
// defaults and is neither waited for nor replaced by a save.
TEST_F(SettingsFile, OnlyARegularFileOfSaneSizeIsRead) {
    const std::string settings = "[General]\r\nDelayTime=900\r\n";
    WriteBytes(path_, settings);
    const fs::path fifo = dir_ / "fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path huge = dir_ / "huge.ini";  // sparse: takes no room on the disk
    WriteBytes(huge, settings);
    fs::resize_file(huge, 64u * 1024 * 1024);
    const fs::path linkToFifo = dir_ / "link.ini";
    fs::create_symlink(fifo, linkToFifo);
    // The largest file read (4 MiB) and one byte more.
    constexpr uintmax_t kLargest = 4u * 1024 * 1024;
    const fs::path largest = dir_ / "largest.ini";
    WriteBytes(largest, settings);
    fs::resize_file(largest, kLargest);
    const fs::path oneByteMore = dir_ / "one_byte_more.ini";
    WriteBytes(oneByteMore, settings);
    fs::resize_file(oneByteMore, kLargest + 1);

    struct Case {
        fs::path path;
        SettingsFileState state;
        int delay;
    };
    const Case cases[] = {
        {path_, SettingsFileState::kRead, 900},
        {dir_ / "none.ini", SettingsFileState::kMissing, 500},
        {dir_, SettingsFileState::kUnreadable, 500},
        {fifo, SettingsFileState::kUnreadable, 500},
        {linkToFifo, SettingsFileState::kUnreadable, 500},
        {huge, SettingsFileState::kUnreadable, 500},
        {largest, SettingsFileState::kRead, 900},
        {oneByteMore, SettingsFileState::kUnreadable, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        SettingsFileState state = SettingsFileState::kRead;
        EXPECT_EQ(LoadSettings(c.path.string(), '.', kProgramDir, &state).DelayTime, c.delay);
        EXPECT_EQ(state, c.state);
    }

    for (const fs::path& unreadable : {fifo, linkToFifo}) {
        EXPECT_EQ(SaveSettings(unreadable.string(), Settings(), '.'),
                  "File " + unreadable.string() + " cannot be created.");
    }
    EXPECT_EQ(SaveSettings(huge.string(), Settings(), '.'),
              "The settings were not saved: the settings file " + huge.string() +
                  " is or would become larger than 4 MiB, more than the program reads. It was "
                  "left unchanged.");
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_symlink(linkToFifo));
    EXPECT_EQ(fs::file_size(huge), 64u * 1024 * 1024);
}

// A settings file the user made read-only stays as it was, also for the administrator.
TEST_F(SettingsFile, ReadOnlyFileIsNotReplaced) {
    WriteBytes(path_, Fixture("edited.ini"));
    fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(Save(Settings()), "File " + path_ + " cannot be created.");
    EXPECT_EQ(ReadBytes(path_), Fixture("edited.ini"));
}

// Values of the file are limited to what their fields hold, as typed values are: no negative
// rate, nothing wider than a field, so that nothing derived from them overflows.
TEST_F(SettingsFile, StoredConditionsAreLimitedToTheirFields) {
    const Settings s = LoadLines(
        "[Conditions]\n"
        "InitialLoan=1E20\n"
        "NominalInterestRate=-5\n"
        "Annuity=-1\n"
        "InitialRepaymentRate=1.7976931348623157E308\n"
        "RepaymentInterval=-3\n"
        "AnnualExtraRepayment=12345678901234.5\n"
        "ExtraRepaymentInterval=2147483647\n"
        "InflationRate=1E20\n"
        "MaxTermYears=5000\n"
        "MaxTermMonths=-1\n");
    const LoanConditions& c = s.Conditions;
    EXPECT_DOUBLE_EQ(c.InitialLoan, 9999999999999.99);
    EXPECT_DOUBLE_EQ(c.NominalInterestRate, 0.0);
    EXPECT_DOUBLE_EQ(c.Annuity, 0.0);
    EXPECT_DOUBLE_EQ(c.InitialRepaymentRate, 99999999999.9999);  // 9999999999999.99 %
    EXPECT_EQ(c.RepaymentInterval, 0);
    EXPECT_DOUBLE_EQ(c.AnnualExtraRepayment, 9999999999999.99);
    EXPECT_EQ(c.ExtraRepaymentInterval, 2147483647);  // the field's own limit comes later
    EXPECT_DOUBLE_EQ(c.InflationRate, 99999999999.9999);
    EXPECT_EQ(c.MaxTermYears, 999);
    EXPECT_EQ(c.MaxTermMonths, 0);
    // Values inside the limits stay exactly as stored.
    EXPECT_DOUBLE_EQ(
        LoadLines("[Conditions]\nNominalInterestRate=0.0375\n").Conditions.NominalInterestRate,
        0.0375);
}

// A value the file cannot read back is never written: the largest rate gave an infinite annuity,
// and the next start lost the rate.
TEST_F(SettingsFile, NoInfiniteOrNotANumberValueIsWritten) {
    Settings s;
    s.Conditions.Annuity = std::numeric_limits<double>::infinity();
    s.Conditions.InflationRate = std::numeric_limits<double>::quiet_NaN();
    ASSERT_EQ(Save(s), "");
    const std::string file = ReadBytes(path_);
    EXPECT_EQ(file.find("INF"), std::string::npos);
    EXPECT_EQ(file.find("NAN"), std::string::npos);
    for (const double value :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_TRUE(std::isfinite(ParseFloat(SettingsFloatText(value, ','), NAN, ',')))
            << SettingsFloatText(value, ',');
    }

    // The whole way round: the largest rate in the file is limited on reading, what is derived
    // from it stays finite, and the next start reads what was saved.
    LoadLines("[Conditions]\nNominalInterestRate=1.7976931348623157E308\n");
    Settings loaded = Load();
    TextConditionFields fields(loaded.Conditions, '.');
    ReadConditionFields(fields, true, '.', loaded.Conditions);
    ASSERT_EQ(Save(loaded), "");
    EXPECT_EQ(ReadBytes(path_).find("INF"), std::string::npos);
    EXPECT_DOUBLE_EQ(Load().Conditions.NominalInterestRate, loaded.Conditions.NominalInterestRate);
    EXPECT_DOUBLE_EQ(Load().Conditions.Annuity, loaded.Conditions.Annuity);
    EXPECT_GT(loaded.Conditions.NominalInterestRate, 1.0);
}

// A lone CR ends a line: the currency does not swallow the keys after it, and no control
// character of the file reaches a value.
TEST_F(SettingsFile, LoneCarriageReturnAndControlCharacters) {
    WriteBytes(path_,
               "[General]\r\nCurrency=\x80\rDelayTime=700\r\nWorkingDir=/home/\x1B[2Jx\t/\r\n"
               "[Printer]\rFontName=Sans\x07\r");
    const Settings s = Load();
    EXPECT_EQ(s.CurrencySymbol, "\xE2\x82\xAC");
    EXPECT_EQ(s.DelayTime, 700);
    EXPECT_EQ(s.WorkingDir, "/home/[2Jx/");
    EXPECT_EQ(s.Printer.FontName, "Sans");
    // Saved, each of those lines ends in CR LF.
    ASSERT_EQ(Save(s), "");
    const std::string file = ReadBytes(path_);
    EXPECT_NE(file.find("[General]\r\nCurrency=\x80\r\nDelayTime=700\r\n"), std::string::npos);
    EXPECT_EQ(file.find_first_of(std::string("\x07\x1B\t", 3)), std::string::npos);
}

// A file the reader would refuse is never written: one just under the limit, with LF line ends
// that become CR LF, stays as it was, and the message says so.
TEST_F(SettingsFile, FileThatWouldOutgrowTheReadLimitIsNotWritten) {
    std::string bytes = "[General]\nDelayTime=700\n[Notes]\n";
    while (bytes.size() + 4 <= kMaxSettingsFileSize) {
        bytes += "n=\n";
    }
    WriteBytes(path_, bytes);
    EXPECT_EQ(Load().DelayTime, 700);
    Settings s;
    s.LanguageIndex = 1;
    EXPECT_EQ(Save(s), SettingsTooLargeMessage(path_, 1));
    EXPECT_EQ(ReadBytes(path_), bytes);
    EXPECT_NE(SettingsTooLargeMessage(path_, 1).find(path_), std::string::npos);
    EXPECT_NE(SettingsTooLargeMessage(path_, 1), SettingsTooLargeMessage(path_, 0));

    // A small file is saved as before.
    WriteBytes(path_, "[Notes]\nn=\n");
    EXPECT_EQ(Save(s), "");
}

TEST(SettingsMessages, UnreadableFileIsNamedWithItsReasonInBothLanguages) {
    EXPECT_EQ(SettingsUnreadableMessage("/a/v.INI", SettingsReadFailure::kTooLarge, 0),
              "The settings file /a/v.INI cannot be read: it is larger than 4 MiB.\n"
              "The program starts with its default settings and leaves the file unchanged.");
    EXPECT_EQ(SettingsUnreadableMessage("/a/v.INI", SettingsReadFailure::kNoAccess, 1),
              "Die Einstellungsdatei /a/v.INI kann nicht gelesen werden: der Zugriff wird "
              "verweigert.\nDas Programm beginnt mit den Standardeinstellungen und lässt die "
              "Datei unverändert.");
    EXPECT_NE(SettingsUnreadableMessage("/a", SettingsReadFailure::kNotAFile, 0),
              SettingsUnreadableMessage("/a", SettingsReadFailure::kReadError, 0));
}

// Two programs on one file: at close a key this one did not change keeps what the other wrote
// meanwhile; what this one changed is written; foreign lines stay.
TEST_F(SettingsFile, FileChangedOnDiskKeepsTheKeysThisProgramDidNotChange) {
    const std::string atStart = "[General]\r\nDelayTime=700\r\nCurrency=$\r\n";
    WriteBytes(path_, atStart);
    SettingsBaseline baseline{atStart, Load()};
    Settings mine = baseline.Loaded;
    mine.CurrencySymbol = "EUR";

    // The other window wrote its delay and a line of its own.
    WriteBytes(path_, "[General]\r\nDelayTime=900\r\nCurrency=$\r\nTheirs=1\r\n");
    ASSERT_EQ(SaveSettings(path_, mine, '.', {}, &baseline), "");
    const Settings after = Load();
    EXPECT_EQ(after.DelayTime, 900);
    EXPECT_EQ(after.CurrencySymbol, "EUR");
    EXPECT_NE(ReadBytes(path_).find("\r\nTheirs=1\r\n"), std::string::npos);

    // Unchanged on disk: everything this program holds is written, as before.
    WriteBytes(path_, atStart);
    mine.DelayTime = 700;
    ASSERT_EQ(SaveSettings(path_, mine, '.', {}, &baseline), "");
    EXPECT_EQ(ReadBytes(path_), MergeSettingsText(atStart, mine, '.'));

    // Further edits equal to those of the start are not written either.
    const std::string changed = "[Offers]\r\nCount=5\r\n";
    WriteBytes(path_, changed);
    const auto edits = [](std::string count) {
        return [count](std::string_view) {
            return std::vector<IniEdit>{{"Offers", "Count", count}};
        };
    };
    ASSERT_EQ(SaveSettings(path_, mine, '.', edits("1"), &baseline, edits("1")), "");
    EXPECT_EQ(FindSettingsValue(ReadBytes(path_), "Offers", "Count"), "5");
    ASSERT_EQ(SaveSettings(path_, mine, '.', edits("2"), &baseline, edits("1")), "");
    EXPECT_EQ(FindSettingsValue(ReadBytes(path_), "Offers", "Count"), "2");
}

}  // namespace
}  // namespace velunara
