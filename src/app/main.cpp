// SPDX-License-Identifier: GPL-3.0-or-later
#include <exception>

#include "app/qt/application.h"
#include "app/qt/form_main.h"
#include "app/qt/program_files.h"
#include "widgets/resource_image.h"

namespace {

// The window icon from its pictures rendered at the usual sizes, read without parsing an SVG.
QIcon WindowIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        const QImage picture =
            velunara::ReadResourceImage(QStringLiteral(":/icons/%1.png").arg(size), "PNG");
        if (!picture.isNull()) {
            icon.addPixmap(QPixmap::fromImage(picture));
        }
    }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    velunara::Application app(argc, argv);
    QApplication::setWindowIcon(WindowIcon());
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
