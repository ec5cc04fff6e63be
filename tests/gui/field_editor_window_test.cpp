// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator-style editor driven through real key events on the window's fields.
#include <QClipboard>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <sstream>

#include "text/text_helpers.h"
#include "window_fixture.h"

namespace velunara::test {
namespace {

// Sends one key by name: a digit, "Sep" (period), "Comma", "KP5"/"KPSep" (numeric pad), or one
// of the editing and caret keys.
void Press(QWidget* target, const std::string& name) {
    static const std::map<std::string, Qt::Key> kKeys = {
        {"BS", Qt::Key_Backspace}, {"Del", Qt::Key_Delete},  {"Home", Qt::Key_Home},
        {"End", Qt::Key_End},      {"Left", Qt::Key_Left},   {"Right", Qt::Key_Right},
        {"Up", Qt::Key_Up},        {"Down", Qt::Key_Down},   {"Enter", Qt::Key_Return},
        {"Sep", Qt::Key_Period},   {"Comma", Qt::Key_Comma}, {"Minus", Qt::Key_Minus},
        {"A", Qt::Key_A},          {"Space", Qt::Key_Space},
    };
    // Only a lone digit takes this branch. Qt numbers Key_0 to Key_9 in sequence, so "7" becomes
    // Key_0 + 7.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        QTest::keyClick(target, static_cast<Qt::Key>(Qt::Key_0 + (name[0] - '0')));
    } else if (name.rfind("KP", 0) == 0) {
        // The rest has to be "Sep" or start with a digit: "KP4" leaves "4", which gives Key_0 + 4.
        // The keypad modifier alone tells it from the main key.
        const std::string rest = name.substr(2);
        const Qt::Key key =
            rest == "Sep" ? Qt::Key_Period : static_cast<Qt::Key>(Qt::Key_0 + (rest[0] - '0'));
        QTest::keyClick(target, key, Qt::KeypadModifier);
    } else {
        // A name missing from the table makes at() throw, so a misspelt row fails instead of
        // silently pressing nothing.
        QTest::keyClick(target, kKeys.at(name));
    }
}

// Names are split at whitespace, and every key goes to the same widget, even if an earlier key has
// moved the focus.
void PressAll(QWidget* target, const std::string& keys) {
    std::istringstream stream(keys);
    std::string name;
    while (stream >> name) {
        Press(target, name);
    }
}

// Fills up with blanks on the left: "142" at width 16 gets 13 of them. A number longer than the
// width comes back uncut.
QString Padded(const std::string& number, int width) {
    return QString::fromStdString(number).rightJustified(width, QLatin1Char(' '));
}

struct KeyCase {
    const char* name;
    int tag;
    const char* start;  // the number part; the field holds it right-aligned
    // Counted back from the end of the text: 0 is behind the last character, and 16 in a field 16
    // wide is position 0.
    int caretFromRight;
    const char* keys;
    const char* expected;
    // Counted like caretFromRight. Typing 7 before "12" gives "712" with 2 here, position 14 of
    // 16, just behind the new digit.
    int expectedFromRight;
};

// The editing rules themselves are covered by the editor's own table; these rows check that real
// key events reach it with their meaning: the numeric pad, comma and period, keys without a
// meaning, each editing and caret key, and a digit typed with the caret in the leading blanks.
// Whole numbers (tag 5: 16 wide) and two decimals (tag 1: 16 wide).
const KeyCase kKeyCases[] = {
    {"KeypadDigits", 5, "1", 0, "KP4 KP2", "142", 0},
    {"CaretInBlanksMovesToNumber", 5, "12", 16, "7", "712", 2},
    {"IgnoredKeys", 5, "12", 0, "A Minus Space Sep Comma", "12", 0},
    {"LeftStopsAtNumberRightAtEnd", 5, "12", 0, "Left Left Left Right", "12", 1},
    {"SeparatorThenDecimalsOverwrite", 1, "2000.00", 3, "Sep 7 5", "2000.75", 0},
    {"CommaAndKeypadAreSeparators", 1, "2000.00", 8, "Comma 1 Home KPSep 2", "2000.20", 1},
    {"DecimalBackspaceTwice", 1, "2000.75", 0, "BS BS", "2000.00", 2},
    {"DeleteLeftOfFirstDigit", 1, "37.00", 4, "Home Del", "7.00", 4},
    {"EndAndHome", 1, "12.34", 0, "Home End", "12.34", 0},
};

using FieldKeyTest = StartedWindowTest;

TEST_F(FieldKeyTest, KeyEventsGiveTextAndCaret) {
    window_->DelayTimer()->setInterval(60000);  // no recalculation while the keys arrive
    for (const KeyCase& c : kKeyCases) {
        // All rows run in one test, so the trace is what names the row in a failure message.
        SCOPED_TRACE(c.name);
        ConditionField* field = Field(c.tag);
        const int width = field->FieldWidth();
        field->setFocus(Qt::OtherFocusReason);
        field->setText(Padded(c.start, width));
        // The caret is set last, because taking the focus and replacing the text can both move it.
        field->setCursorPosition(width - c.caretFromRight);

        PressAll(field, c.keys);

        // The comparison takes in the leading blanks, so a number that lost its right alignment
        // fails too.
        EXPECT_EQ(field->text(), Padded(c.expected, width));
        EXPECT_EQ(field->text().size(), width);
        EXPECT_EQ(field->cursorPosition(), width - c.expectedFromRight);
        EXPECT_TRUE(field->hasFocus());
    }
}

using FieldEditorTest = StartedWindowTest;

TEST_F(FieldEditorTest, ModifiersPasteCutUndoAndInputMethodsChangeNothing) {
    ConditionField* field = Field(kTagInitialLoan);
    field->setFocus(Qt::OtherFocusReason);
    field->setCursorPosition(13);  // just left of the separator
    const QString before = field->text();
    // With text waiting on the clipboard, a paste that got through would show in the field.
    QGuiApplication::clipboard()->setText(QStringLiteral("987"));

    QTest::keyClick(field, Qt::Key_5, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_5, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_5, Qt::AltModifier);
    QTest::keyClick(field, Qt::Key_Backspace, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    // Selecting everything first gives the cut on the next line something to remove; without a
    // selection it would prove nothing.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    // Input methods deliver text as an event of their own and not as key presses, so key handling
    // alone would not stop it.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("42"));
    QCoreApplication::sendEvent(field, &commit);

    EXPECT_EQ(field->text(), before);
    // An idle timer shows that none of these inputs has scheduled a recalculation.
    EXPECT_FALSE(window_->DelayTimer()->isActive());
}

TEST_F(FieldEditorTest, CtrlCCopiesTheSelection) {
    ConditionField* field = Field(kTagInitialLoan);
    field->setFocus(Qt::OtherFocusReason);
    // Emptied first, so that text left from earlier cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), field->text());
}

TEST_F(FieldEditorTest, TabAndBacktabFollowTheTagsAndLandOnTheNumber) {
    Field(kTagInitialLoan)->setFocus(Qt::OtherFocusReason);
    for (int tag = 2; tag <= 10; ++tag) {
        // The key goes to whichever widget has the focus now, so each pass starts where the last
        // one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ConditionField* field = Field(tag);
        // Stops at the first wrong field, since every later step would start from the wrong place.
        ASSERT_TRUE(field->hasFocus()) << "tag " << tag;
        EXPECT_FALSE(field->hasSelectedText());
        // With the default "6.00" in a field 16 wide the caret belongs at 12, in front of the 6.
        EXPECT_EQ(field->cursorPosition(), LeadingBlanks(field->text().toStdString()));
    }
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, with Shift still set.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(Field(kTagMaxTermYears)->hasFocus());
}

struct UpDownCase {
    const char* name;
    int fromTag;
    int caretFromRight;
    const char* key;
    int toTag;
    // A position from the left, unlike caretFromRight. From 4 in tag 8, the three characters of
    // tag 9 would give -1, so 0 is expected; from 2 in tag 9, tag 10 would give 1, a blank before
    // its "0", so 2 is expected.
    int expectedCaret;
};

// Default fields: tag 1 "100000.00", tag 2 "6.00", tag 8 "2.00", tag 9 "100", tag 10 "0".
const UpDownCase kUpDownCases[] = {
    {"DownKeepsDistanceFromRight", 1, 3, "Down", 2, 13},
    {"UpKeepsDistanceFromRight", 2, 4, "Up", 1, 12},
    {"UpInFirstFieldStays", 1, 5, "Up", 1, 11},
    {"DownInLastFieldStays", 10, 0, "Down", 10, 3},
    {"DownIntoShortFieldKeepsDistance", 8, 1, "Down", 9, 2},
    {"FarFromRightLandsOnFirstDigit", 8, 4, "Down", 9, 0},
    {"IntoLeadingBlanksLandsOnDigit", 9, 2, "Down", 10, 2},
};

// GoogleTest finds this through the parameter's namespace and prints the row's name instead of its
// raw bytes.
void PrintTo(const UpDownCase& c, std::ostream* os) {
    *os << c.name;
}

// Each row is a test with its own fixture object, whereas the rows of kKeyCases follow one another
// in a single window.
class FieldUpDownTest : public StartedWindowTest,
                        public ::testing::WithParamInterface<UpDownCase> {};

TEST_P(FieldUpDownTest, CaretKeepsItsDistanceFromTheRightEnd) {
    const UpDownCase& c = GetParam();
    ConditionField* from = Field(c.fromTag);
    from->setFocus(Qt::OtherFocusReason);
    from->setCursorPosition(from->FieldWidth() - c.caretFromRight);
    Press(from, c.key);
    ConditionField* to = Field(c.toTag);
    EXPECT_TRUE(to->hasFocus());
    EXPECT_EQ(to->cursorPosition(), c.expectedCaret);
}

// The row names become part of the test names, so they must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Window, FieldUpDownTest, ::testing::ValuesIn(kUpDownCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FieldEditorTest, ProgramWriteKeepsCaretAndEqualTextIsNoChange) {
    ConditionField* field = Field(kTagAnnuity);
    field->setFocus(Qt::OtherFocusReason);
    field->setCursorPosition(10);
    // Connected after the setup, so that only the two writes below are counted.
    QSignalSpy changes(field, &QLineEdit::textChanged);

    Page().WriteConditionField(kTagAnnuity, field->text().toStdString());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(window_->DelayTimer()->isActive());

    Page().WriteConditionField(kTagAnnuity, "         1234.00");
    // Exactly one signal: clearing the field and then filling it would give two.
    EXPECT_EQ(changes.count(), 1);
    // The new text has nine blanks, so position 10 now lies between the 1 and the 2.
    EXPECT_EQ(field->cursorPosition(), 10);
}

}  // namespace
}  // namespace velunara::test
