// SPDX-License-Identifier: GPL-3.0-or-later
// Entry of the widget tests: one application object for all of them, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    // Without a display (also when the test runner only lists the tests) the widgets are drawn
    // off screen; a platform chosen in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The toolkit's dialogs keep their state (the file dialog's recent folders, the colour
    // dialog's custom colours) in the user's configuration folder; the tests give them a folder
    // of their own instead.
    QTemporaryDir configHome;
    if (configHome.isValid()) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
