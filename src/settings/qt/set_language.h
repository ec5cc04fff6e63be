#pragma once

#include <QString>

class QWidget;

namespace velunara {

class TFormMain;

// Puts the whole window into language `languageIndex` (0 English, 1 German): captions, tab texts,
// hints, entries, the application title and window caption, the command hints of the active tab,
// the colour and line width hints, the help file, the unit labels, the CSV separator selection,
// and the graph when a schedule is there. Nothing is recalculated.
void SetLanguage(TFormMain& form, int languageIndex);

// The hints of the command buttons for the active page (0..3) in a language. On the settings
// page the save, save-as and print buttons keep their last hints.
void UpdateCommandHints(QWidget* root, int page, int languageIndex);

// The help file of the current language: program directory + "English"/"German" + ".hlp".
QString HelpFile();

}  // namespace velunara
