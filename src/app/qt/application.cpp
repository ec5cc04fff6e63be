// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/application.h"

#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <exception>

#include "widgets/language_applier.h"

namespace velunara {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // The name of the user's configuration folder, whatever the executable is called.
    setApplicationName(QStringLiteral("velunara"));
    // The colour dialog, the context menus of the text fields and the buttons of message boxes
    // come from the toolkit; like the platform's own dialogs they follow the desktop's language.
    // Until the window sets the chosen language.
    UseToolkitLanguage(QLocale::system());
}

QTranslator* Application::InstallToolkitTranslations(const QLocale& locale) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& exception) {
        ShowException(QString::fromUtf8(exception.what()));
    } catch (...) {
        ShowException(QString());
    }
    return false;
}

void Application::ShowException(const QString& message) {
    QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), message);
}

}  // namespace velunara
