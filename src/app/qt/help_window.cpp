#include "app/qt/help_window.h"

#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include "settings/language_texts.h"
#include "settings/qt/language_applier.h"
#include "settings/qt/to_qstring.h"

namespace velunara {

namespace {

// Far above the size of any help text; keeps a wrong file (a huge log, a device) out.
constexpr qint64 kMaxHelpFileSize = 4 * 1024 * 1024;

constexpr LanguageText kHelpFileUnreadable{"The help file %1 cannot be opened.",
                                           "Die Hilfedatei %1 kann nicht ge\xC3\xB6"
                                           "ffnet werden."};

}  // namespace

QString LocateHelpFile(const QString& programDir, int languageIndex) {
    return programDir + ToQString(Text(TextId::LanguageName, languageIndex)) +
           QStringLiteral(".hlp");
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
    browser_->moveCursor(QTextCursor::Start);
    browser_->verticalScrollBar()->setValue(0);
    browser_->horizontalScrollBar()->setValue(0);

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
