#include <QFileInfo>
#include <exception>

#include "app/qt/application.h"
#include "app/qt/form_main.h"

int main(int argc, char** argv) {
    velunara::Application app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/velunara.svg")));
    try {
        // The settings file lies beside the executable: its path with the extension replaced
        // by ".INI" (on Linux, where the executable has none, "velunara.INI").
        const QFileInfo executable(QCoreApplication::applicationFilePath());
        const QString settingsFile = executable.absolutePath() + QLatin1Char('/') +
                                     executable.completeBaseName() + QStringLiteral(".INI");
        velunara::TFormMain window(settingsFile);
        window.FormMainOnCreate();  // shows the window
        QApplication::exec();
    } catch (const std::exception& exception) {
        velunara::Application::ShowException(QString::fromUtf8(exception.what()));
    } catch (...) {
        velunara::Application::ShowException(QString());
    }
    return 0;
}
