// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ini_file.h"

#include <gtest/gtest.h>

#include <string>

namespace velunara {
namespace {

// Every way a line can end reads the same: LF, CR LF and a lone CR. A value never runs on into
// the keys after it.
TEST(IniDocument, LoneCarriageReturnEndsALineAsLineFeedDoes) {
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(end));
        const IniDocument document("[General]" + end + "Currency=\x80" + end + "DelayTime=700" +
                                   end + "[Other]" + end + "Key=1");
        EXPECT_EQ(document.Find("General", "Currency"), "\x80");
        EXPECT_EQ(document.Find("General", "DelayTime"), "700");
        EXPECT_EQ(document.Find("Other", "Key"), "1");
        EXPECT_EQ(document.Text(),
                  "[General]\r\nCurrency=\x80\r\nDelayTime=700\r\n[Other]\r\nKey=1\r\n");
    }
    // A CR right before a LF is one line end; two CRs end two lines.
    EXPECT_EQ(IniDocument("a=1\r\r\nb=2\n\n").Text(), "a=1\r\n\r\nb=2\r\n\r\n");
}

// What a change does to the lines around it: the only place the file changes.
TEST(IniDocument, ChangesKeepEveryOtherLineInPlace) {
    const std::string file =
        "; comment\r\n"
        "[General]\r\n"
        "  Currency = \"$\" \r\n"
        "Language=1\r\n"
        "language=2\r\n"
        "\r\n"
        "; end of general\r\n"
        "[Empty]\r\n"
        "[general]\r\n"
        "Language=3\r\n";
    IniDocument document(file);
    // Only the first block of a section and the first line of a key count; blanks and one pair
    // of quotes around a value do not.
    EXPECT_EQ(document.Find("GENERAL", "currency"), "$");
    EXPECT_EQ(document.Find("General", "Language"), "1");
    EXPECT_EQ(document.Find("General", "Missing"), std::nullopt);
    EXPECT_EQ(document.Find("Missing", "Language"), std::nullopt);

    document.Set("General", "Currency", "EUR");   // replaced where it stands
    document.Set("General", "DelayTime", "500");  // after the section's last key
    document.Set("Empty", "Key", "x");            // right after the header
    document.Set("New", "A", "1");                // a new section at the end
    document.Set("New", "B", "2");
    document.Remove("General", "Language");  // both lines of the first block
    document.Set("General", "Top", "3");     // after the keys set before it
    EXPECT_EQ(document.Find("General", "Currency"), "EUR");
    EXPECT_EQ(document.Find("General", "Language"), std::nullopt);
    EXPECT_EQ(document.Find("New", "B"), "2");
    EXPECT_EQ(document.Text(),
              "; comment\r\n"
              "[General]\r\n"
              "Currency=EUR\r\n"
              "DelayTime=500\r\n"
              "Top=3\r\n"
              "\r\n"
              "; end of general\r\n"
              "[Empty]\r\n"
              "Key=x\r\n"
              "[general]\r\n"
              "Language=3\r\n"
              "[New]\r\n"
              "A=1\r\n"
              "B=2\r\n");

    // A key removed and set again is a new key; set twice, it keeps its place.
    IniDocument again("[S]\r\nA=1\r\nB=2\r\n");
    again.Remove("S", "A");
    again.Set("S", "A", "3");
    again.Set("S", "B", "4");
    again.Set("S", "B", "5");
    EXPECT_EQ(again.Text(), "[S]\r\nB=5\r\nA=3\r\n");
    EXPECT_EQ(IniDocument("").Text(), "");
}

TEST(IniDocument, TextValuesLeaveControlCharactersBehind) {
    EXPECT_EQ(SettingsTextValue("\x80\x01 \t\x1B[2J\x7F"), "\xE2\x82\xAC [2J");
    EXPECT_EQ(SettingsTextValue("Courier New"), "Courier New");
}

}  // namespace
}  // namespace velunara
