// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/language_applier.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QList>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTranslator>
#include <QWidget>

#include "text/language_texts.h"

namespace velunara {

namespace {

// The object with this name: root itself or one of its descendants.
QObject* FindByName(QWidget* root, const QString& name) {
    if (root->objectName() == name) {
        return root;
    }
    return root->findChild<QObject*>(name);
}

// The tab widget that shows `page` as one of its tabs, and the tab's index.
bool FindTab(QWidget* page, QTabWidget*& tabs, int& index) {
    for (QWidget* w = page->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* t = qobject_cast<QTabWidget*>(w)) {
            const int i = t->indexOf(page);
            if (i >= 0) {
                tabs = t;
                index = i;
                return true;
            }
        }
    }
    return false;
}

void SetCaption(QObject* target, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(target)) {
        action->setText(text);
        return;
    }
    auto* widget = qobject_cast<QWidget*>(target);
    if (widget == nullptr) {
        return;
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(text);
    } else if (widget->isWindow()) {
        widget->setWindowTitle(text);
    } else {
        QTabWidget* tabs = nullptr;
        int index = -1;
        if (FindTab(widget, tabs, index)) {
            tabs->setTabText(index, text);
        }
    }
}

// Entry k of a combo box, or button k of a radio group (a group box holding radio buttons, in
// the order of their creation). The number of entries never changes here.
void SetItem(QObject* target, int item, const QString& text) {
    if (item < 0) {
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(target)) {
        if (item < combo->count()) {
            combo->setItemText(item, text);
        }
    } else if (auto* group = qobject_cast<QGroupBox*>(target)) {
        const QList<QRadioButton*> buttons = group->findChildren<QRadioButton*>();
        if (item < buttons.size()) {
            buttons[item]->setText(text);
        }
    }
}

}  // namespace

void ApplyCaptions(QWidget* root, int languageIndex) {
    ApplyCaptions(root, languageIndex, CaptionTable());
}

void ApplyCaptions(QWidget* root, int languageIndex, std::span<const CaptionRow> rows) {
    if (root == nullptr) {
        return;
    }
    for (const CaptionRow& row : rows) {
        const QString text = QString::fromUtf8(row.text[languageIndex]);
        if (row.property == CaptionProperty::Title) {
            // The display name is also what the platform appends to window titles that do not
            // already end with it; the window caption " <title>" does, so nothing is appended.
            QGuiApplication::setApplicationDisplayName(text);
            continue;
        }
        QObject* target = FindByName(root, QString::fromUtf8(row.control));
        if (target == nullptr) {
            continue;
        }
        switch (row.property) {
            case CaptionProperty::Caption:
                SetCaption(target, text);
                break;
            case CaptionProperty::Hint:
                if (auto* widget = qobject_cast<QWidget*>(target)) {
                    widget->setToolTip(text);
                }
                break;
            case CaptionProperty::Item:
                SetItem(target, row.item, text);
                break;
            case CaptionProperty::Title:
                break;
        }
    }
}

bool UseToolkitLanguage(const QLocale& locale) {
    static QPointer<QTranslator> installed;
    if (installed != nullptr) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    installed = translator;
    return true;
}

bool UseToolkitLanguage(int languageIndex) {
    return UseToolkitLanguage(
        QLocale(NormalizeLanguage(languageIndex) == 1 ? QLocale::German : QLocale::English));
}

QString ApplicationTitle() {
    return QGuiApplication::applicationDisplayName();
}

}  // namespace velunara
