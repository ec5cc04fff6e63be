// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/table_page.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "engine/table_lines.h"
#include "text/command_hints.h"
#include "text/control_names.h"
#include "text/language_texts.h"
#include "widgets/resource_image.h"
#include "widgets/to_qstring.h"

namespace velunara {

namespace {

// The sheet size the memo's anchors refer to, and the memo's place on it.
constexpr int kDesignPanelWidth = 624;
constexpr int kDesignPanelHeight = 412;
constexpr int kMemoLeft = 1;
constexpr int kMemoTop = 28;
constexpr int kMemoWidth = 618;
constexpr int kMemoHeight = 379;
constexpr int kHomeButtonTop = 1;
constexpr int kHomeButtonHeight = 24;

// Sky blue (red 166, green 202, blue 240).
const QColor kSkyBlue(166, 202, 240);

}  // namespace

ListPanel::ListPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("ListPanel"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kSkyBlue);
    setPalette(pal);

    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setBold(true);
    font.setPixelSize(17);
    setFont(font);
}

void ListPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // The memo is anchored on all sides: its margins to the panel edges stay as designed.
    auto* memo = findChild<QPlainTextEdit*>(QStringLiteral("ListMemo"));
    if (memo != nullptr) {
        const int rightMargin = kDesignPanelWidth - (kMemoLeft + kMemoWidth);
        const int bottomMargin = kDesignPanelHeight - (kMemoTop + kMemoHeight);
        memo->setGeometry(kMemoLeft, kMemoTop, width() - kMemoLeft - rightMargin,
                          height() - kMemoTop - bottomMargin);
    }
    if (auto* page = qobject_cast<TablePage*>(parentWidget())) {
        page->PlaceHomeButton();
    }
}

bool ListMemoEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source != nullptr && source->hasText();
}

void ListMemoEdit::insertFromMimeData(const QMimeData* source) {
    if (source != nullptr && source->hasText() && !isReadOnly()) {
        insertPlainText(source->text());
    }
}

void ListMemoEdit::PasteText(int mode) {
    if (isReadOnly()) {
        return;
    }
    const QMimeData* data =
        QGuiApplication::clipboard()->mimeData(static_cast<QClipboard::Mode>(mode));
    if (data != nullptr && data->hasText()) {
        insertPlainText(data->text());
    }
}

void ListMemoEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        PasteText(QClipboard::Clipboard);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ListMemoEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        PasteText(QClipboard::Selection);
        event->accept();
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(event);
}

TablePage::TablePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheetTable"));
}

void TablePage::BuildContents() {
    if (HasContents()) {
        return;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    panel_ = new ListPanel(this);
    layout->addWidget(panel_);

    headLine_ = new QLabel(panel_);
    headLine_->setObjectName(QString::fromLatin1(names::ListLabelHeadLine));
    headLine_->setGeometry(1, 4, kMemoWidth - 1, 19);
    headLine_->setTextFormat(Qt::PlainText);

    auto* bevel = new QFrame(panel_);
    bevel->setObjectName(QStringLiteral("ListBevelHeadLine"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(1, 23, kMemoWidth, 2);

    listMemo_ = new ListMemoEdit(panel_);
    listMemo_->setObjectName(QStringLiteral("ListMemo"));
    listMemo_->setFrameShape(QFrame::NoFrame);
    listMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    listMemo_->setWordWrapMode(QTextOption::NoWrap);
    // Only a vertical scroll bar; the caret still scrolls a longer line into view.
    listMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    listMemo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listMemo_->document()->setDocumentMargin(1);
    // The table is no text to type tabs into: Tab moves on, as in every other control.
    listMemo_->setTabChangesFocus(true);
    listMemo_->setGeometry(kMemoLeft, kMemoTop, kMemoWidth, kMemoHeight);
    QPalette memoPalette = listMemo_->palette();
    memoPalette.setColor(QPalette::Base, Qt::white);
    memoPalette.setColor(QPalette::Text, Qt::black);
    listMemo_->setPalette(memoPalette);

    homeButton_ = new QToolButton(panel_);
    homeButton_->setObjectName(QString::fromLatin1(names::BitBtnListHome));
    homeButton_->setIcon(GlyphIcon(QStringLiteral(":/glyphs/list_home.xpm")));
    homeButton_->setAutoRaise(false);
    homeButton_->setFocusPolicy(Qt::NoFocus);
    connect(homeButton_, &QToolButton::clicked, this, [this] { BitBtnListHomeOnClick(); });
    PlaceHomeButton();
    homeButton_->raise();
    // Controls made inside a sheet already on screen show only when told to.
    if (isVisible()) {
        panel_->show();
    }
}

void TablePage::BitBtnListHomeOnClick() {
    QTextCursor cursor = listMemo_->textCursor();
    cursor.setPosition(0);
    listMemo_->setTextCursor(cursor);
    listMemo_->setFocus(Qt::OtherFocusReason);
}

void TablePage::Sync(const TableView& view) {
    if (view.Calculation != shownCalculation_ && view.Conditions != nullptr &&
        view.Schedule != nullptr) {
        // All lines at once: appending them one by one gets slower with every line.
        listMemo_->setPlainText(QString::fromStdString(
            BuildTableText(*view.Conditions, *view.Schedule, view.DecimalSeparator)));
        shownCalculation_ = view.Calculation;
    }
    const int language = view.LanguageIndex;
    listMemo_->setAccessibleName(QString::fromUtf8(CaptionOf("TabSheetTable", language)));
    listMemo_->setAccessibleDescription(
        QString::fromUtf8(CaptionOf(names::ListLabelHeadLine, language)).simplified());
    // The hint as tool tip (and so as accessible description, shortcut included), without its
    // shortcut as the button's accessible name, as the window's command buttons have it.
    homeButton_->setToolTip(ToQString(view.HomeHint));
    homeButton_->setAccessibleName(ToQString(WithoutShortcut(view.HomeHint)));
}

void TablePage::PlaceHomeButton() {
    if (homeButton_ == nullptr) {
        return;  // placed once it is made
    }
    const int scrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, listMemo_);
    const QRect memo = listMemo_->geometry();
    homeButton_->setGeometry(memo.left() + memo.width() - scrollBarWidth, kHomeButtonTop,
                             scrollBarWidth, kHomeButtonHeight);
}

}  // namespace velunara
