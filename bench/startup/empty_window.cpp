// SPDX-License-Identifier: GPL-3.0-or-later
// The baselines of what starting a Qt widget program costs here: an empty main window, and (built
// with VELUNARA_BASELINE_TEXT) the same window showing one line of text, which adds what the first
// text costs: the font database and the first glyphs.
#include <QApplication>
#include <QMainWindow>
#ifdef VELUNARA_BASELINE_TEXT
#include <QLabel>
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
#ifdef VELUNARA_BASELINE_TEXT
    window.setCentralWidget(new QLabel(QStringLiteral("100000.00")));
#endif
    window.show();
    return QApplication::exec();
}
