// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/text_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace velunara {
namespace {

// Checks the helpers that pad, format and parse numbers as text, comparing whole strings and exact
// values. The formatters take a width that is only a minimum. The parsers signal failure by
// returning the fallback their caller passes, so the tables of texts use a fallback that no valid
// entry would produce.
TEST(TextHelpers, LeadingBlanksAndPadLeft) {
    EXPECT_EQ(LeadingBlanks("   12"), 3);
    EXPECT_EQ(LeadingBlanks("12"), 0);
    EXPECT_EQ(LeadingBlanks("   "), 3);
    EXPECT_EQ(LeadingBlanks(""), 0);
    EXPECT_EQ(PadLeft("12", 5), "   12");
    EXPECT_EQ(PadLeft("12345", 3), "12345");
}

// One call of FormatFixed and its result. The number of decimals is not part of a case, as the
// loop passes 2 for each; a width of 0 asks for no padding.
struct FixedCase {
    double value;
    int width;
    char separator;
    const char* expected;
};

TEST(TextHelpers, FormatFixedRoundsTheExactValueHalfAwayFromZero) {
    const FixedCase cases[] = {
        {100000, 16, '.', "       100000.00"},
        {6, 16, '.', "            6.00"},
        {0.125, 0, '.', "0.13"},  // exact tie: away from zero (printf would give 0.12)
        {-0.125, 0, '.', "-0.13"},
        {0.375, 0, '.', "0.38"},
        {-0.001, 0, '.', "0.00"},  // rounds to zero: no sign
        {-0.0, 0, '.', "0.00"},
        {1.005, 0, '.', "1.00"},  // the double lies below 1.005
        {2.675, 0, '.', "2.67"},  // likewise below the half
        {1.5, 16, ',', "            1,50"},
        {0.5, 0, '.', "0.50"},
        {999.995, 0, '.', "1000.00"},  // 999.995 as a double lies above the half
        {123456789012345.67, 0, '.', "123456789012346.00"},  // 15 significant digits only
        {12345678901234.567, 0, '.', "12345678901234.60"},
        {1e15, 0, '.', "1.00000000000000E+15"},
        {-2.5e20, 0, '.', "-2.50000000000000E+20"},
        {5e-324, 0, '.', "0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.width, 2, c.separator), c.expected) << c.value;
    }
}

TEST(TextHelpers, FormatFixedNonFiniteDoesNotCrash) {
    // The three letters are padded like digits: a width of 5 puts two blanks before them.
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 5, 2, '.'), "  INF");
    EXPECT_EQ(FormatFixed(std::nan(""), 0, 2, '.'), "NAN");
}

TEST(TextHelpers, FormatInt) {
    EXPECT_EQ(FormatInt(1, 16), std::string(15, ' ') + "1");
    EXPECT_EQ(FormatInt(20, 3), " 20");
    EXPECT_EQ(FormatInt(0, 3), "  0");
    // Four digits in a width of 3 stay whole, as cutting one would change the number.
    EXPECT_EQ(FormatInt(1234, 3), "1234");
    EXPECT_EQ(FormatInt(-5, 3), " -5");
    // The lowest int32_t has no positive counterpart in its type, so negating it before taking the
    // digits would overflow.
    EXPECT_EQ(FormatInt(std::numeric_limits<int32_t>::min(), 0), "-2147483648");
}

TEST(TextHelpers, ParseInt) {
    struct Case {
        std::string text;
        int32_t expected;  // the fallback 5 where the text is no integer
    };
    const Case cases[] = {
        {std::string(15, ' ') + "7", 7},
        {"", 5},
        {"   ", 5},
        {"-12", -12},
        {"+12", 12},
        {"12 ", 5},  // trailing blanks are not part of an integer
        {"1.0", 5},
        {"-", 5},
        {"2147483647", 2147483647},
        {"2147483648", 5},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"-2147483649", 5},
        {"99999999999999999999", 5},
    };
    for (const Case& c : cases) {
        // No accepted text in the table stands for 5, so a result of 5 can only be the fallback.
        EXPECT_EQ(ParseInt(c.text, 5), c.expected) << '"' << c.text << '"';
    }
}

TEST(TextHelpers, ParseFloat) {
    EXPECT_EQ(ParseFloat("            6.00", 1, '.'), 6.0);
    EXPECT_EQ(ParseFloat(" 1,50 ", 0, ','), 1.5);
    // With a comma as separator the point is a foreign character: the whole text is refused, and 1
    // is not read from its start.
    EXPECT_EQ(ParseFloat("1.50", 7, ','), 7.0);
    EXPECT_EQ(ParseFloat("-2.5e3", 7, '.'), -2500.0);
    EXPECT_EQ(ParseFloat(".5", 7, '.'), 0.5);
    EXPECT_EQ(ParseFloat("5.", 7, '.'), 5.0);
    // Some of these begin with a valid number, and strtod would take others whole, such as inf,
    // nan and 0x10. 1e999 is well formed but exceeds the range of a double.
    const char* rejected[] = {"", "  ", ".", "1.2.3", "1e", "1e+", "inf", "nan", "INF", "1e999",
                              "-1e999", "0x10", "1 2", "+-1", "e5",
                              // a valid number followed by more characters after its exponent
                              "1e5x", "2.5e3.0", "1e+5-", "1e5e2", "-2.5e3 4"};
    for (const char* text : rejected) {
        EXPECT_EQ(ParseFloat(text, 42.0, '.'), 42.0) << text;
    }
}

TEST(TextHelpers, DecimalSeparatorFromLocaleText) {
    EXPECT_EQ(DecimalSeparatorFromText("."), '.');
    EXPECT_EQ(DecimalSeparatorFromText(","), ',');
    // These two bytes are one character in UTF-8, which a single char cannot hold, so the point is
    // used instead.
    EXPECT_EQ(DecimalSeparatorFromText("\xD9\xAB"), '.');  // Arabic decimal separator
    EXPECT_EQ(DecimalSeparatorFromText(""), '.');
}

}  // namespace
}  // namespace velunara
