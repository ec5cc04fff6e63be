// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/help_window.h"

#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "files/program_locations.h"
#include "text/language_texts.h"
#include "widgets/language_applier.h"

namespace velunara {

namespace {

// Far above the size of any help text; keeps a wrong file (a huge log, a device) out.
constexpr qint64 kMaxHelpFileSize = 4 * 1024 * 1024;

constexpr LanguageText kHelpFileUnreadable{"The help file %1 cannot be opened.",
                                           "Die Hilfedatei %1 kann nicht ge\xC3\xB6"
                                           "ffnet werden."};

// Tables of the help with single thin rules and some room in the cells, instead of the double
// borders the Markdown reader gives them.
void TidyTables(QTextFrame* frame) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            QTextTableFormat format = table->format();
            format.setBorder(1);
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setBorderBrush(QColor(0xB0, 0xB0, 0xB0));
            format.setCellSpacing(0);
            format.setCellPadding(4);
            format.setMargin(0);
            // As wide as the page, so that the cells wrap instead of the page scrolling sideways.
            format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            table->setFormat(format);
        }
        TidyTables(child);
    }
}

}  // namespace

QString LocateHelpFile(const QStringList& dirs, int languageIndex) {
    std::vector<std::string> folders;
    for (const QString& dir : dirs) {
        folders.push_back(dir.toStdString());
    }
    return QString::fromStdString(
        FindFileInDirs(folders, std::string(Text(TextId::LanguageName, languageIndex)) + ".hlp"));
}

QString HelpFileUnreadableMessage(const QString& path, int languageIndex) {
    return QString::fromUtf8(kHelpFileUnreadable[languageIndex]).arg(path);
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    // A sans face of the desktop at a reading size, not the main window's small fixed font.
    setFont(QFont());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenExternalLinks(true);
    browser_->document()->setDocumentMargin(12);
    // Text and tables wrap at the window's width; the page never scrolls sideways.
    browser_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(browser_);
}

bool HelpWindow::ShowFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxHelpFileSize) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray content = file.read(kMaxHelpFileSize + 1);
    if (file.error() != QFileDevice::NoError || content.size() > kMaxHelpFileSize) {
        return false;
    }

    fileName_ = path;
    browser_->setSearchPaths({info.absolutePath()});
    browser_->setMarkdown(QString::fromUtf8(content));
    TidyTables(browser_->document()->rootFrame());
    browser_->moveCursor(QTextCursor::Start);
    browser_->verticalScrollBar()->setValue(0);

    setWindowTitle(ApplicationTitle());
    if (!placed_) {
        // Room for the widest table of the help beside the main window's size.
        resize(760, 640);
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
    return true;
}

}  // namespace velunara
