// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

#include "conditions/field_editor.h"

namespace velunara {

// One of the ten condition fields: a fixed-width, right-aligned number text that only the
// calculator-style editor changes. The platform's own editing (typing, paste, cut, undo, drag and
// drop, input methods, middle-click paste) is shut off; selecting and copying still work.
class ConditionField : public QLineEdit {
    Q_OBJECT
  public:
    ConditionField(int tag, FieldKind kind, int fieldWidth, QWidget* parent = nullptr);

    int Tag() const { return tag_; }
    FieldKind Kind() const { return kind_; }
    // The width of the field's text in characters.
    int FieldWidth() const { return fieldWidth_; }

    // The caret position as the editor sees it: the start of a selection, if any.
    int EditorCaret() const;

  signals:
    // A key without modifiers, mapped to its meaning. `digit` is '0'..'9' for EditorKey::Digit.
    void EditorKeyPressed(ConditionField* field, EditorKey key, char digit);
    // The field received the input focus.
    void Entered(ConditionField* field);
    // A mouse click in the field has placed the caret.
    void Clicked(ConditionField* field);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // A key with a modifier held: only selecting, moving the caret and copying are allowed.
    void PlatformKey(QKeyEvent* event);

    int tag_;
    FieldKind kind_;
    int fieldWidth_;
};

// The meaning of a key for a field kind; EditorKey::None for keys without one.
EditorKey MapEditorKey(int qtKey, FieldKind kind, char* digit);

}  // namespace velunara
