// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/graph_page.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cerrno>

#include "files/text_file.h"
#include "graph/emf/emf_canvas.h"
#include "graph/graph_input.h"
#include "text/language_texts.h"
#include "text/system_error_text.h"
#include "widgets/graph_clipboard.h"
#include "widgets/language_applier.h"
#include "widgets/qpainter_canvas.h"

namespace velunara {

void DrawFocusFrame(QPainter& painter, const QWidget& widget) {
    // The style's focus rectangle fills the whole area with a tint in some styles; a frame of
    // two pixels keeps the graph readable.
    constexpr int kFrame = 2;
    const QColor color = widget.palette().color(QPalette::Highlight);
    const QRect r = widget.rect();
    painter.fillRect(QRect(r.left(), r.top(), r.width(), kFrame), color);
    painter.fillRect(QRect(r.left(), r.bottom() + 1 - kFrame, r.width(), kFrame), color);
    painter.fillRect(QRect(r.left(), r.top(), kFrame, r.height()), color);
    painter.fillRect(QRect(r.right() + 1 - kFrame, r.top(), kFrame, r.height()), color);
}

bool OpenMenuByKey(QWidget& widget, QKeyEvent* event) {
    const bool menuKey = event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (!menuKey && !shiftF10) {
        return false;
    }
    emit widget.customContextMenuRequested(widget.rect().center());
    event->accept();
    return true;
}

GraphImage::GraphImage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ImageGraph"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setFocusPolicy(Qt::StrongFocus);
}

void GraphImage::ResizeBitmap(const QSize& size) {
    bitmapSize_ = size;
    bitmap_ = QImage();
    sharp_ = QImage();
    update();
}

void GraphImage::SetDrawing(std::function<void(QPainter&)> draw) {
    DrawPending();  // an earlier drawing stays under this one, as if drawn at once
    draw_ = std::move(draw);
    drawingPending_ = static_cast<bool>(draw_);
    sharp_ = QImage();
    update();
}

QImage& GraphImage::CurrentBitmap() const {
    if (bitmap_.isNull() && bitmapSize_.isValid()) {
        bitmap_ = QImage(bitmapSize_, QImage::Format_RGB32);
        bitmap_.fill(Qt::white);
    }
    DrawPending();
    return bitmap_;
}

void GraphImage::DrawPending() const {
    if (!drawingPending_) {
        return;
    }
    drawingPending_ = false;
    QImage& bitmap = CurrentBitmap();
    if (!bitmap.isNull()) {
        QPainter painter(&bitmap);
        draw_(painter);
    }
}

void GraphImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    // The ratio of what is really painted on (the painter's device is this widget even where the
    // painting goes elsewhere): the window's backing store, or an image the widget renders to.
    const QPaintDevice* target =
        painter.paintEngine() != nullptr ? painter.paintEngine()->paintDevice() : nullptr;
    const qreal ratio = target != nullptr ? target->devicePixelRatioF() : devicePixelRatioF();
    if (ratio != 1.0 && draw_ && !bitmapSize_.isEmpty()) {
        if (sharp_.isNull() || sharp_.devicePixelRatio() != ratio) {
            sharp_ = QImage(bitmapSize_ * ratio, QImage::Format_RGB32);
            sharp_.setDevicePixelRatio(ratio);
            sharp_.fill(Qt::white);
            QPainter sharpPainter(&sharp_);
            draw_(sharpPainter);
        }
        painter.drawImage(0, 0, sharp_);
    } else {
        painter.drawImage(0, 0, Bitmap());
    }
    if (hasFocus()) {
        DrawFocusFrame(painter, *this);
    }
}

void GraphImage::keyPressEvent(QKeyEvent* event) {
    // The page opens its menu only once.
    if (!OpenMenuByKey(*this, event)) {
        QWidget::keyPressEvent(event);
    }
}

void GraphImage::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void GraphImage::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

GraphPage::GraphPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheetGraph"));
}

void GraphPage::BuildContents() {
    if (HasContents()) {
        return;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The graph image has the size of a tab sheet's client area at the window's design size,
    // whatever frame the style draws around the sheet; every drawing scales from it.
    imageGraph_ = new GraphImage(this);
    imageGraph_->setFixedSize(DesignImageSize());
    layout->addWidget(imageGraph_, 0, Qt::AlignCenter);

    popupMenuImageGraph_ = new QMenu(this);
    popupMenuImageGraph_->setObjectName(QStringLiteral("PopupMenuImageGraph"));
    auto* copy = popupMenuImageGraph_->addAction(QString());
    copy->setObjectName(QStringLiteral("PopupMenuImageGraphCopy"));
    connect(copy, &QAction::triggered, this, [this] { PopupMenuImageGraphCopyOnClick(); });
    connect(imageGraph_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (!popupMenuImageGraph_->isVisible()) {
            popupMenuImageGraph_->popup(imageGraph_->mapToGlobal(at));
        }
    });
    // Controls made inside a sheet already on screen show only when told to.
    if (isVisible()) {
        imageGraph_->show();
    }
}

QSize GraphPage::DesignImageSize() {
    return {kDesignGraphWidth, kDesignGraphHeight};
}

void GraphPage::Sync(const GraphView& view) {
    DrawGraph(view.Input);
    Describe(view.LanguageIndex, view.TermYears, view.TermMonths);
}

void GraphPage::DrawGraph(const GraphInput& input) {
    // A drawing not yet in the bitmap reads input_ and schedule_: it goes in before they change.
    // The copy of the schedule keeps this drawing right when the caller's schedule changes
    // before the bitmap is needed.
    imageGraph_->DrawPending();
    input_ = input;
    if (input.Schedule != nullptr) {
        schedule_ = *input.Schedule;
        input_.Schedule = &schedule_;
    }
    if (graphSize_.isEmpty()) {
        return;  // not measured yet
    }
    if (imageGraph_->BitmapSize() != graphSize_) {
        imageGraph_->ResizeBitmap(graphSize_);
    }
    imageGraph_->SetDrawing([this](QPainter& painter) {
        QPainterCanvas canvas(painter, true);
        velunara::DrawGraph(canvas, 0, 0, graphSize_.width(), graphSize_.height(), input_);
    });
}

void GraphPage::Describe(int languageIndex, int termYears, int termMonths) {
    imageGraph_->setAccessibleName(QString::fromUtf8(CaptionOf("TabSheetGraph", languageIndex)));
    imageGraph_->setAccessibleDescription(
        QString::fromStdString(GraphDescription(languageIndex, termYears, termMonths)));
}

QByteArray GraphPage::RenderGraphSvg(int width, int height) const {
    return RenderSvg(width, height, [&](GraphCanvas& canvas) {
        velunara::DrawGraph(canvas, 0, 0, width, height, input_);
    });
}

void GraphPage::PopupMenuImageGraphCopyOnClick() {
    emit CopyStarting();
    PutGraphicOnClipboard(ImageGraph()->Bitmap(), RenderMetafile(),
                          RenderGraphSvg(graphSize_.width(), graphSize_.height()));
}

void GraphPage::SaveGraphicFile(const QString& fileName, int filterIndex) {
    std::string bytes;
    if (filterIndex == 1) {
        // The screen image unchanged.
        bytes = BitmapFileBytes(ImageGraph()->Bitmap());
    } else if (filterIndex == 2) {
        bytes = RenderMetafile();
    } else {
        return;
    }
    int error = 0;
    if (bytes.empty()) {
        error = EIO;
    } else if (WriteFileAtomically(fileName.toStdString(), bytes, &error)) {
        return;
    }
    ReportCannotCreate(fileName, error);
}

std::string GraphPage::RenderMetafile() const {
    // Texts are measured as fixed-pitch cells of the graph's face, not with the fonts this
    // desktop happens to have: the metafile names that face and places every character itself,
    // so it looks the same wherever it is opened, and it is byte for byte the file the
    // command-line tool writes for the same loan.
    return RenderGraphMetafile(graphSize_.width(), graphSize_.height(), input_);
}

void GraphPage::ReportCannotCreate(const QString& fileName, int errorNumber) {
    const QString message = QString::fromStdString(
        CannotCreateFileWithReason(fileName.toStdString(), errorNumber, input_.LanguageIndex));
    QMessageBox::critical(this, ApplicationTitle(), message);
}

}  // namespace velunara
