// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/condition_field.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>

namespace velunara {

EditorKey MapEditorKey(int qtKey, FieldKind kind, char* digit) {
    *digit = '\0';
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        *digit = static_cast<char>('0' + (qtKey - Qt::Key_0));
        return EditorKey::Digit;
    }
    switch (qtKey) {
        case Qt::Key_Backspace:
            return EditorKey::Backspace;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return EditorKey::Enter;
        case Qt::Key_End:
            return EditorKey::End;
        case Qt::Key_Home:
            return EditorKey::Home;
        case Qt::Key_Left:
            return EditorKey::Left;
        case Qt::Key_Right:
            return EditorKey::Right;
        case Qt::Key_Up:
            return EditorKey::Up;
        case Qt::Key_Down:
            return EditorKey::Down;
        case Qt::Key_Delete:
            return EditorKey::Delete;
        case Qt::Key_Comma:
        case Qt::Key_Period:
            // Comma, period and the decimal key of the numeric pad.
            return kind == FieldKind::TwoDecimal ? EditorKey::Separator : EditorKey::None;
        default:
            return EditorKey::None;
    }
}

ConditionField::ConditionField(int tag, FieldKind kind, int fieldWidth, QWidget* parent)
    : QLineEdit(parent), tag_(tag), kind_(kind), fieldWidth_(fieldWidth) {
    setProperty("Tag", tag);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAcceptDrops(false);
    setDragEnabled(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setFocusPolicy(Qt::StrongFocus);
}

int ConditionField::EditorCaret() const {
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

bool ConditionField::event(QEvent* event) {
    // The line edit claims editing shortcuts (paste, undo, ...) for itself; claim only those it
    // is still allowed to act on, so that the window's own shortcuts keep working.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const auto modifiers = keyEvent->modifiers() & ~Qt::KeypadModifier;
        char digit = '\0';
        const bool editorKey = modifiers == Qt::NoModifier &&
                               MapEditorKey(keyEvent->key(), kind_, &digit) != EditorKey::None;
        if (editorKey || keyEvent->matches(QKeySequence::Copy) ||
            keyEvent->matches(QKeySequence::SelectAll)) {
            event->accept();
            return true;
        }
        event->ignore();
        return false;
    }
    return QLineEdit::event(event);
}

void ConditionField::keyPressEvent(QKeyEvent* event) {
    // The numeric pad sets its own modifier flag; it is no modifier key here.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // The menu key and Shift+F10 open the context menu at the caret, as a right click does.
    if ((event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
        (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        event->accept();
        const QPoint at = cursorRect().bottomLeft();
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
        contextMenuEvent(&menuEvent);
        return;
    }
    if (modifiers != Qt::NoModifier || QApplication::mouseButtons() != Qt::NoButton) {
        PlatformKey(event);
        return;
    }
    event->accept();
    char digit = '\0';
    const EditorKey key = MapEditorKey(event->key(), kind_, &digit);
    if (key == EditorKey::None) {
        return;  // consumed without effect
    }
    emit EditorKeyPressed(this, key, digit);
}

void ConditionField::PlatformKey(QKeyEvent* event) {
    static const QKeySequence::StandardKey kAllowed[] = {
        QKeySequence::Copy,
        QKeySequence::SelectAll,
        QKeySequence::SelectNextChar,
        QKeySequence::SelectPreviousChar,
        QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord,
        QKeySequence::SelectStartOfLine,
        QKeySequence::SelectEndOfLine,
        QKeySequence::SelectStartOfDocument,
        QKeySequence::SelectEndOfDocument,
        QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousWord,
        QKeySequence::MoveToStartOfDocument,
        QKeySequence::MoveToEndOfDocument,
    };
    for (const auto sequence : kAllowed) {
        if (event->matches(sequence)) {
            QLineEdit::keyPressEvent(event);
            return;
        }
    }
    event->ignore();
}

void ConditionField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason) {
        // Arriving by keyboard or by program, the caret starts at the left end (the editor then
        // moves it out of the leading blanks). A click places it itself; returning to the
        // window keeps it where it was.
        setCursorPosition(0);
    }
    emit Entered(this);
}

void ConditionField::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        event->accept();  // no paste of the selection clipboard
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void ConditionField::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        emit Clicked(this);
    }
}

void ConditionField::inputMethodEvent(QInputMethodEvent* event) {
    event->ignore();
}

void ConditionField::contextMenuEvent(QContextMenuEvent* event) {
    // The platform's menu, reduced to the commands that leave the text alone.
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        const QString name = action->objectName();
        if (name != QLatin1String("edit-copy") && name != QLatin1String("select-all")) {
            menu->removeAction(action);
        }
    }
    // The commands of the page the field is on follow, so that a field's menu, opened by mouse
    // or keyboard, reaches them too.
    for (const QWidget* page = parentWidget(); page != nullptr; page = page->parentWidget()) {
        if (page->contextMenuPolicy() == Qt::ActionsContextMenu && !page->actions().isEmpty()) {
            menu->addSeparator();
            menu->addActions(page->actions());
            break;
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void ConditionField::dragEnterEvent(QDragEnterEvent* event) {
    event->ignore();
}

void ConditionField::dropEvent(QDropEvent* event) {
    event->ignore();
}

}  // namespace velunara
