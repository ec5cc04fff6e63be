// SPDX-License-Identifier: GPL-3.0-or-later
#include "conditions/field_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "text/text_helpers.h"

namespace velunara {
namespace {

constexpr auto W = FieldKind::WholeNumber;
constexpr auto F = FieldKind::TwoDecimal;

// One key sequence typed into a field. Texts are the number part only (the field holds it
// right-aligned in `width`); carets are counted from the right end so that the rows read like the
// field looks. Keys: digits, B Backspace, D Delete, H Home, E End, L Left, R Right, S Separator,
// x a key without meaning (letter, minus, blank).
struct KeyCase {
    const char* name;
    FieldKind kind;
    int width;
    const char* start;
    int startFromRight;
    const char* keys;
    const char* expected;
    int expectedFromRight;
    char separator = '.';
};

EditorKey KeyFor(char c) {
    switch (c) {
        case 'B':
            return EditorKey::Backspace;
        case 'D':
            return EditorKey::Delete;
        case 'H':
            return EditorKey::Home;
        case 'E':
            return EditorKey::End;
        case 'L':
            return EditorKey::Left;
        case 'R':
            return EditorKey::Right;
        case 'S':
            return EditorKey::Separator;
        case 'x':
            return EditorKey::None;
        default:
            return EditorKey::Digit;
    }
}

const KeyCase kKeyCases[] = {
    // Whole number, width 16, holding 1 with the caret at the right end.
    {"int16 digits push left", W, 16, "1", 0, "20", "120", 0},
    {"int16 backspace pulls blank", W, 16, "120", 0, "B", "12", 0},
    {"int16 backspace to one digit", W, 16, "12", 0, "B", "1", 0},
    {"int16 lone digit becomes zero", W, 16, "1", 0, "B", "0", 0},
    {"int16 lone zero stays zero", W, 16, "0", 0, "BB", "0", 0},
    {"int16 digit replaces lone zero", W, 16, "0", 0, "5", "5", 0},
    {"int16 no leading zero", W, 16, "5", 0, "H0", "5", 1},
    {"int16 delete lone digit", W, 16, "5", 1, "D", "0", 0},
    {"int16 digit at lone zero from left", W, 16, "0", 1, "7", "7", 0},
    {"int16 delete at right end", W, 16, "12", 0, "D", "12", 0},
    {"int16 delete in the middle", W, 16, "123", 2, "D", "13", 1},
    {"int16 backspace at first digit", W, 16, "123", 3, "B", "123", 3},
    {"int16 left stops at first digit", W, 16, "12", 1, "LLLL", "12", 2},
    {"int16 right stops at end, end", W, 16, "12", 2, "RRR", "12", 0},
    {"int16 end", W, 16, "12", 2, "E", "12", 0},
    {"int16 meaningless keys", W, 16, "12", 0, "xS", "12", 0},
    {"int16 caret in blanks moves to first digit", W, 16, "12", 10, "L", "12", 2},
    // Every digit takes effect, also in the middle of the number.
    {"int16 digits 9 and 8 in the middle", W, 16, "123", 1, "98", "12983", 1},
    {"int16 digits 4 and 6 at the front", W, 16, "1", 1, "46", "461", 1},
    // Whole number, width 3.
    {"int3 full ignores digits", W, 3, "100", 0, "9", "100", 0},
    {"int3 backspace on full field", W, 3, "100", 0, "B", "10", 0},
    {"int3 home then digit", W, 3, "10", 0, "H5", "510", 2},
    {"int3 fills up to width", W, 3, "1", 0, "23", "123", 0},
    {"int3 lone zero", W, 3, "0", 0, "B", "0", 0},
    // Two decimals, width 16, holding 2000.00 with the caret just left of the separator.
    {"float digit before separator", F, 16, "2000.00", 3, "5", "20005.00", 3},
    {"float backspace before separator", F, 16, "20005.00", 3, "B", "2000.00", 3},
    {"float separator key", F, 16, "2000.00", 3, "S", "2000.00", 2},
    {"float decimals overwrite", F, 16, "2000.00", 2, "75", "2000.75", 0},
    {"float decimal at end ignored", F, 16, "2000.75", 0, "9", "2000.75", 0},
    {"float backspace in decimals", F, 16, "2000.75", 0, "B", "2000.70", 1},
    {"float backspace second decimal", F, 16, "2000.70", 1, "B", "2000.00", 2},
    {"float backspace after separator", F, 16, "2000.00", 2, "B", "2000.00", 3},
    {"float backspace crosses to integer", F, 16, "2000.00", 2, "BB", "200.00", 3},
    {"float delete before separator", F, 16, "2000.00", 3, "D", "2000.00", 2},
    {"float delete in decimals", F, 16, "2000.75", 2, "D", "2000.05", 1},
    {"float delete at end", F, 16, "2000.75", 0, "D", "2000.75", 0},
    {"float delete in integer part", F, 16, "2345.00", 6, "D", "245.00", 5},
    {"float digit in the middle of integer part", F, 16, "2345.00", 5, "9", "23945.00", 5},
    {"float decimals 8 and 6", F, 16, "2000.00", 2, "86", "2000.86", 0},
    {"float single replaces zero with 9", F, 16, "0.00", 3, "9", "9.00", 3},
    // Two decimals holding one digit before the separator.
    {"float single backspace", F, 16, "6.00", 3, "B", "0.00", 3},
    {"float single replaces zero", F, 16, "0.00", 3, "7", "7.00", 3},
    {"float single no leading zero", F, 16, "7.00", 3, "H0", "7.00", 4},
    {"float single home digit", F, 16, "7.00", 3, "H3", "37.00", 4},
    {"float delete leading digit", F, 16, "37.00", 5, "D", "7.00", 4},
    {"float single delete", F, 16, "6.00", 4, "D", "0.00", 3},
    {"float single zero from left", F, 16, "0.00", 4, "5", "5.00", 3},
    {"float full ignores digits", F, 16, "1234567890123.00", 3, "9", "1234567890123.00", 3},
    // Comma as the decimal separator.
    {"comma separator key", F, 16, "2000,00", 3, "S12", "2000,12", 0, ','},
    {"comma backspace crosses", F, 16, "2000,00", 2, "B5", "20005,00", 3, ','},
    {"comma single", F, 16, "6,00", 3, "B7", "7,00", 3, ','},
};

TEST(FieldEditor, KeySequences) {
    for (const KeyCase& c : kKeyCases) {
        std::string text = PadLeft(c.start, c.width);
        ASSERT_EQ(static_cast<int>(text.size()), c.width) << c.name;
        int caret = c.width - c.startFromRight;
        for (const char* k = c.keys; *k != '\0'; ++k) {
            const EditorResult r = ApplyEditorKey(c.kind, text, caret, KeyFor(*k), *k, c.separator);
            EXPECT_EQ(r.textChanged, r.text != text) << c.name;
            text = r.text;
            caret = r.caret;
        }
        EXPECT_EQ(text, PadLeft(c.expected, c.width)) << c.name;
        EXPECT_EQ(c.width - caret, c.expectedFromRight) << c.name;
    }
}

TEST(FieldEditor, ReportsActionsAndFlags) {
    const std::string loan = PadLeft("2000.00", 16);

    const EditorResult enter = ApplyEditorKey(F, loan, 16, EditorKey::Enter, 0, '.');
    EXPECT_EQ(enter.action, EditorAction::Recalculate);
    EXPECT_FALSE(enter.textChanged);
    EXPECT_FALSE(enter.editingKey);

    // Up and Down keep the distance from the right end; a caret in the blanks counts from the
    // first digit, where the preamble puts it.
    const EditorResult up = ApplyEditorKey(F, loan, 14, EditorKey::Up, 0, '.');
    EXPECT_EQ(up.action, EditorAction::FocusPrevious);
    EXPECT_EQ(up.fromRight, 2);
    const EditorResult down = ApplyEditorKey(F, loan, 0, EditorKey::Down, 0, '.');
    EXPECT_EQ(down.action, EditorAction::FocusNext);
    EXPECT_EQ(down.fromRight, 7);
    EXPECT_TRUE(down.caretMovedBeforeEdit);
    EXPECT_EQ(down.caret, 9);

    // Editing keys are reported even when they change nothing.
    const EditorResult ignored = ApplyEditorKey(F, loan, 16, EditorKey::Digit, '4', '.');
    EXPECT_TRUE(ignored.editingKey);
    EXPECT_FALSE(ignored.textChanged);
    EXPECT_EQ(ignored.text, loan);

    // A key without meaning does not even move the caret out of the blanks.
    const EditorResult none = ApplyEditorKey(F, loan, 0, EditorKey::None, 0, '.');
    EXPECT_EQ(none.caret, 0);
    EXPECT_FALSE(none.caretMovedBeforeEdit);
    EXPECT_EQ(none.action, EditorAction::None);
}

TEST(FieldEditor, OddTextsDoNotBreakTheEditor) {
    // Texts that only a stored value can produce: negative, too long, no separator, empty.
    const struct {
        FieldKind kind;
        std::string text;
    } odd[] = {
        {F, "           -5.00"},
        {F, "12345678901234567.00"},
        {F, "        1.00E+20"},
        {F, "            1234"},
        {W, ""},
        {F, "    "},
        {W, "  -"},
    };
    const EditorKey keys[] = {EditorKey::Backspace, EditorKey::Delete, EditorKey::Digit,
                              EditorKey::Separator, EditorKey::Home,   EditorKey::End,
                              EditorKey::Left,      EditorKey::Right,  EditorKey::Up};
    for (const auto& o : odd) {
        const int width = static_cast<int>(o.text.size());
        for (int caret = -1; caret <= width + 1; ++caret) {
            for (EditorKey key : keys) {
                const EditorResult r = ApplyEditorKey(o.kind, o.text, caret, key, '7', '.');
                EXPECT_EQ(r.text.size(), o.text.size()) << o.text;
                EXPECT_GE(r.caret, 0);
                EXPECT_LE(r.caret, width);
            }
        }
    }
    // Without a separator the digits are edited as integer digits.
    EXPECT_EQ(ApplyEditorKey(F, "            1234", 16, EditorKey::Digit, '5', '.').text,
              "           12345");
}

TEST(FieldEditor, CaretOutsideLeadingBlanks) {
    EXPECT_EQ(CaretOutsideLeadingBlanks("   12", 0), 3);
    EXPECT_EQ(CaretOutsideLeadingBlanks("   12", 4), 4);
    EXPECT_EQ(CaretOutsideLeadingBlanks("   12", 9), 5);
    EXPECT_EQ(CaretOutsideLeadingBlanks("", 3), 0);
}

}  // namespace
}  // namespace velunara
