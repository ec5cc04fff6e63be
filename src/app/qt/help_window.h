// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTextBrowser>
#include <QWidget>

namespace velunara {

// The help file of a language: the language's English name with ".hlp" ("English.hlp",
// "German.hlp") in the first of the help folders that holds it (beside the program, then the
// installed data folder), or in the first folder when none does. All places that look for help
// ask here.
QString LocateHelpFile(const QStringList& dirs, int languageIndex);

// The message for a help file that cannot be read, naming the file, in the language.
QString HelpFileUnreadableMessage(const QString& path, int languageIndex);

// The program's help: one window beside the main window, not modal, showing a help file
// (Markdown) from its top.
class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Reads the file and shows it from its top, raised and active. A file that is missing, no
    // regular file, larger than any help file would be, or unreadable leaves the window as it
    // was and returns false.
    bool ShowFile(const QString& path);

    QTextBrowser* Browser() const { return browser_; }
    // The file shown, empty before the first one.
    const QString& FileName() const { return fileName_; }

  private:
    QTextBrowser* browser_ = nullptr;
    QString fileName_;
    bool placed_ = false;
};

}  // namespace velunara
