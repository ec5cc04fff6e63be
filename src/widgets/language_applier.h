// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <span>

#include "text/language_texts.h"

class QWidget;

namespace velunara {

// Puts every row of the caption table into language `languageIndex` (0 English, 1 German, any
// other value English) on the controls found by objectName under `root` (root itself included):
// label and button texts, group box titles, tab texts of tab pages, tooltips for hints, combo box
// entries and radio group buttons for items, action texts, the main window's caption and the
// application title. Rows whose control does not exist are skipped, so controls added later get
// their texts as soon as they carry their names.
void ApplyCaptions(QWidget* root, int languageIndex);
// The same for the rows of another caption table.
void ApplyCaptions(QWidget* root, int languageIndex, std::span<const CaptionRow> rows);

// Puts the toolkit's own texts (its file dialogs, standard buttons, context menus) into a
// language: replaces the toolkit translation installed here before by the one of `locale`, or
// by none where the toolkit has none (its texts are English). Returns whether one was installed.
bool UseToolkitLanguage(const QLocale& locale);
// The same for the program's language (0 English, 1 German).
bool UseToolkitLanguage(int languageIndex);

// The application title, the caption of every message box of the program. Follows the language.
QString ApplicationTitle();

}  // namespace velunara
