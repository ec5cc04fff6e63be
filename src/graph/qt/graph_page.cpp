#include "graph/qt/graph_page.h"

#include <QAction>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QSaveFile>
#include <QVBoxLayout>

#include "graph/emf/emf_canvas.h"
#include "graph/qt/graph_clipboard.h"
#include "graph/qt/qpainter_canvas.h"
#include "output/text_file.h"
#include "settings/language_texts.h"
#include "settings/qt/language_applier.h"

namespace velunara {

GraphImage::GraphImage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ImageGraph"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void GraphImage::ResizeBitmap(const QSize& size) {
    bitmap_ = QImage(size, QImage::Format_RGB32);
    bitmap_.fill(Qt::white);
    update();
}

void GraphImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    painter.drawImage(0, 0, bitmap_);
}

GraphPage::GraphPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheetGraph"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The graph image has the size of a tab sheet's client area at the window's design size,
    // whatever frame the style draws around the sheet; every drawing scales from it.
    imageGraph_ = new GraphImage(this);
    imageGraph_->setFixedSize(kDesignGraphWidth, kDesignGraphHeight);
    layout->addWidget(imageGraph_, 0, Qt::AlignCenter);

    popupMenuImageGraph_ = new QMenu(this);
    popupMenuImageGraph_->setObjectName(QStringLiteral("PopupMenuImageGraph"));
    auto* copy = popupMenuImageGraph_->addAction(QString());
    copy->setObjectName(QStringLiteral("PopupMenuImageGraphCopy"));
    connect(copy, &QAction::triggered, this, [this] { PopupMenuImageGraphCopyOnClick(); });
    connect(imageGraph_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        popupMenuImageGraph_->popup(imageGraph_->mapToGlobal(at));
    });
}

QSize GraphPage::ImageSize() const {
    return imageGraph_->size();
}

void GraphPage::DrawGraph(const GraphInput& input) {
    input_ = input;
    if (graphSize_.isEmpty()) {
        return;  // not measured yet
    }
    if (imageGraph_->Bitmap().size() != graphSize_) {
        imageGraph_->ResizeBitmap(graphSize_);
    }
    {
        QPainter painter(&imageGraph_->Bitmap());
        QPainterCanvas canvas(painter, true);
        velunara::DrawGraph(canvas, 0, 0, graphSize_.width(), graphSize_.height(), input_);
    }
    imageGraph_->update();
}

QByteArray GraphPage::RenderGraphSvg(int width, int height) const {
    return RenderSvg(width, height, [&](GraphCanvas& canvas) {
        velunara::DrawGraph(canvas, 0, 0, width, height, input_);
    });
}

void GraphPage::PopupMenuImageGraphCopyOnClick() {
    PutGraphicOnClipboard(
        imageGraph_->Bitmap(),
        RenderGraphMetafile(graphSize_.width(), graphSize_.height(), input_, ScreenTextWidth),
        RenderGraphSvg(graphSize_.width(), graphSize_.height()));
}

void GraphPage::SaveGraphicFile(const QString& fileName, int filterIndex) {
    if (filterIndex == 1) {
        // The screen image unchanged, written beside the target and renamed over it.
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || !imageGraph_->Bitmap().save(&file, "BMP") ||
            !file.commit()) {
            file.cancelWriting();
            ReportCannotCreate(fileName);
        }
    } else if (filterIndex == 2) {
        const std::string emf =
            RenderGraphMetafile(graphSize_.width(), graphSize_.height(), input_, ScreenTextWidth);
        if (emf.empty() || !WriteFileAtomically(fileName.toStdString(), emf)) {
            ReportCannotCreate(fileName);
        }
    }
}

void GraphPage::ReportCannotCreate(const QString& fileName) {
    const QString message = QString::fromStdString(
        CannotCreateFileMessage(fileName.toStdString(), input_.LanguageIndex));
    QMessageBox::critical(this, ApplicationTitle(), message);
}

}  // namespace velunara
