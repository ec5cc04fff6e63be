#include <exception>

#include "app/qt/application.h"
#include "app/qt/form_main.h"
#include "app/qt/program_files.h"

int main(int argc, char** argv) {
    velunara::Application app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/velunara.svg")));
    // Lets the desktop match the window to its desktop entry (and so to its icon) on Wayland too.
    QGuiApplication::setDesktopFileName(QStringLiteral("velunara"));
    try {
        // Beside the executable where its folder can be written, otherwise in the user's folders.
        velunara::TFormMain window(velunara::LocateProgramFiles());
        window.FormMainOnCreate();  // shows the window
        QApplication::exec();
    } catch (const std::exception& exception) {
        velunara::Application::ShowException(QString::fromUtf8(exception.what()));
    } catch (...) {
        velunara::Application::ShowException(QString());
    }
    return 0;
}
