// SPDX-License-Identifier: GPL-3.0-or-later
#include "conditions/field_editor.h"

#include <algorithm>

#include "text/text_helpers.h"

namespace velunara {

namespace {

// The field text as the editor sees it. Positions are counted as in a caret: p characters stand
// left of the caret; character n (1-based) is text[n - 1].
struct FieldView {
    std::string text;
    int width = 0;  // W
    int lb = 0;     // leading blanks; the number starts at lb + 1
};

// Removes character `pos` (1-based) and pulls a blank in at the left end, so that everything left
// of the removed character moves one place right and the width stays the same.
std::string RemoveAndPullBlank(const std::string& text, int pos) {
    std::string result = text;
    result.erase(static_cast<size_t>(pos - 1), 1);
    result.insert(result.begin(), ' ');
    return result;
}

// Drops the first character (a blank) and inserts `digit` so that it stands directly left of
// caret position p; everything left of the caret moves one place left.
std::string PushDigitLeft(const std::string& text, int p, char digit) {
    std::string result = text.substr(1, static_cast<size_t>(p - 1));
    result += digit;
    result += text.substr(static_cast<size_t>(p));
    return result;
}

void SetChar(std::string& text, int pos, char c) {
    text[static_cast<size_t>(pos - 1)] = c;
}
char CharAt(const std::string& text, int pos) {
    return text[static_cast<size_t>(pos - 1)];
}

// Editing of the integer digits, which end at position `lastDigit` (W for whole numbers, s - 1
// for two-decimal fields). `deleteAlwaysMoves` is the two-decimal rule that Delete moves the
// caret even when it changes nothing (it then steps over the separator).
void EditIntegerPart(const FieldView& f, int lastDigit, bool deleteAlwaysMoves, EditorKey key,
                     char digit, std::string& text, int& p) {
    const bool single = f.lb == lastDigit - 1;
    switch (key) {
        case EditorKey::Backspace:
            if (p > f.lb) {
                if (single) {
                    SetChar(text, lastDigit, '0');
                } else {
                    text = RemoveAndPullBlank(text, p);
                }
            }
            break;
        case EditorKey::Delete:
            if (p < lastDigit) {
                if (single) {
                    SetChar(text, lastDigit, '0');
                } else {
                    text = RemoveAndPullBlank(text, p + 1);
                }
                p = p + 1;
            } else if (deleteAlwaysMoves) {
                p = p + 1;
            }
            break;
        case EditorKey::Digit:
            if (f.lb == 0 || (p == f.lb && digit == '0')) {
                break;  // the field is full, or a leading zero
            }
            if (single && CharAt(text, lastDigit) == '0') {
                SetChar(text, lastDigit, digit);
                if (p == f.lb) {
                    p = p + 1;
                }
            } else {
                text = PushDigitLeft(text, p, digit);
            }
            break;
        default:
            break;
    }
}

// Editing of the two decimals, which are overwritten in place.
void EditDecimals(const FieldView& f, int s, EditorKey key, char digit, std::string& text, int& p) {
    switch (key) {
        case EditorKey::Backspace:
            if (p > s) {
                SetChar(text, p, '0');
            }
            p = p - 1;
            break;
        case EditorKey::Delete:
            if (p < f.width) {
                SetChar(text, p + 1, '0');
                p = p + 1;
            }
            break;
        case EditorKey::Digit:
            if (p < f.width) {
                SetChar(text, p + 1, digit);
                p = p + 1;
            }
            break;
        default:
            break;
    }
}

}  // namespace

EditorResult ApplyEditorKey(FieldKind kind, const std::string& text, int caret, EditorKey key,
                            char digit, char decimalSeparator) {
    EditorResult result;
    result.text = text;

    FieldView f;
    f.text = text;
    f.width = static_cast<int>(text.size());
    f.lb = LeadingBlanks(text);
    int p = std::clamp(caret, 0, f.width);
    result.caret = p;

    if (key == EditorKey::Digit && (digit < '0' || digit > '9')) {
        key = EditorKey::None;
    }
    if (key == EditorKey::Separator && kind == FieldKind::WholeNumber) {
        key = EditorKey::None;
    }
    if (key == EditorKey::None) {
        return result;  // consumed without any effect, not even on the caret
    }

    // Preamble: the caret never works inside the leading blanks.
    if (p < f.lb) {
        p = f.lb;
        result.caretMovedBeforeEdit = true;
    }
    result.caret = p;

    // The separator position s (1-based) of a two-decimal field. A text without separator (only
    // possible for a value that came from outside the editor) is edited as if the separator stood
    // just beyond the right end, so all of it counts as integer digits.
    int s = f.width + 1;
    if (kind == FieldKind::TwoDecimal) {
        const size_t pos = text.find(decimalSeparator);
        if (pos != std::string::npos) {
            s = static_cast<int>(pos) + 1;
        }
    }

    std::string edited = text;
    switch (key) {
        case EditorKey::Enter:
            result.action = EditorAction::Recalculate;
            break;
        case EditorKey::Left:
            if (p > f.lb) {
                p = p - 1;
            }
            break;
        case EditorKey::Right:
            if (p < f.width) {
                p = p + 1;
            }
            break;
        case EditorKey::Home:
            p = f.lb;
            break;
        case EditorKey::End:
            p = f.width;
            break;
        case EditorKey::Separator:
            if (s <= f.width) {
                p = s;
            }
            break;
        case EditorKey::Up:
        case EditorKey::Down:
            result.action =
                key == EditorKey::Up ? EditorAction::FocusPrevious : EditorAction::FocusNext;
            result.fromRight = f.width - p;
            break;
        case EditorKey::Backspace:
        case EditorKey::Delete:
        case EditorKey::Digit:
            result.editingKey = true;
            if (kind == FieldKind::WholeNumber) {
                EditIntegerPart(f, f.width, false, key, digit, edited, p);
            } else if (p < s) {
                EditIntegerPart(f, s - 1, s <= f.width, key, digit, edited, p);
            } else {
                EditDecimals(f, s, key, digit, edited, p);
            }
            break;
        case EditorKey::None:
            break;
    }

    if (edited != text) {
        result.text = std::move(edited);
        result.textChanged = true;
    }
    result.caret = std::clamp(p, 0, f.width);
    return result;
}

int CaretOutsideLeadingBlanks(const std::string& text, int caret) {
    const int width = static_cast<int>(text.size());
    return std::clamp(std::max(caret, LeadingBlanks(text)), 0, width);
}

}  // namespace velunara
