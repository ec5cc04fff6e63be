// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace velunara {

// The two kinds of condition field.
enum class FieldKind { WholeNumber, TwoDecimal };

// What a key press means to the field editor once the toolkit's key has been mapped.
enum class EditorKey {
    None,  // any other key without modifiers: consumed, no effect
    Backspace,
    Enter,
    End,
    Home,
    Left,
    Right,
    Up,
    Down,
    Delete,
    Separator,  // decimal key of the numeric pad, comma or period
    Digit,
};

// What the caller must do after the editor has handled a key.
enum class EditorAction {
    None,
    Recalculate,    // Enter: recalculate at once
    FocusPrevious,  // Up: focus the field with tag - 1 (at least 1), fromRight = distance
    FocusNext,      // Down: focus the field with tag + 1 (at most 10), fromRight = distance
};

struct EditorResult {
    std::string text;          // the field text after the key (unchanged when nothing changed)
    int caret = 0;             // the caret position after the key (0 .. width)
    bool textChanged = false;  // the text was written back
    bool editingKey = false;   // digit, Backspace or Delete: sets ChangeByTyping
    bool caretMovedBeforeEdit = false;  // the preamble moved the caret out of the leading blanks
    EditorAction action = EditorAction::None;
    int fromRight = 0;  // for FocusPrevious/FocusNext: width - caret before the key
};

// Applies one mapped key to a fixed-width field text with the calculator-style rules: digits
// enter at the caret and push the integer digits left, decimals are overwritten in place.
// `digit` is '0'..'9' for EditorKey::Digit.
EditorResult ApplyEditorKey(FieldKind kind, const std::string& text, int caret, EditorKey key,
                            char digit, char decimalSeparator);

// The caret position after the field was entered or clicked: never inside the leading blanks.
int CaretOutsideLeadingBlanks(const std::string& text, int caret);

}  // namespace velunara
