// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QLocale>

class QTranslator;

namespace velunara {

// The application object. An exception that escapes an event handler is shown in a message box
// with its message instead of ending the program.
class Application : public QApplication {
    Q_OBJECT
  public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the message of an exception (an empty one for anything that is no std::exception).
    static void ShowException(const QString& message);

    // Installs the toolkit's own translations for a locale, so that its dialogs, context menus
    // and standard buttons speak that language. Returns the installed translator (owned by the
    // application object), or nullptr when the toolkit has none for the locale.
    static QTranslator* InstallToolkitTranslations(const QLocale& locale);
};

}  // namespace velunara
