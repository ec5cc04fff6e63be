#include "graph/qt/graph_page.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QVBoxLayout>

#include "graph/emf/emf_canvas.h"
#include "graph/qt/qpainter_canvas.h"
#include "output/text_file.h"
#include "settings/language_texts.h"
#include "settings/qt/language_applier.h"

namespace velunara {

namespace {

// Clipboard formats of the vector graph: the metafile under the names that office programs and
// Qt's Windows clipboard mapping look for, and SVG for drawing programs.
const char* const kEmfMimeTypes[] = {"image/x-emf",
                                     "application/x-qt-windows-mime;value=\"Enhanced Metafile\""};
const char* const kSvgMimeType = "image/svg+xml";

}  // namespace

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
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(width + 1, height + 1));
    generator.setViewBox(QRect(0, 0, width + 1, height + 1));
    generator.setResolution(96);
    generator.setTitle(QApplication::applicationDisplayName());
    {
        QPainter painter(&generator);
        QPainterCanvas canvas(painter, false);
        velunara::DrawGraph(canvas, 0, 0, width, height, input_);
    }
    return svg;
}

void GraphPage::PopupMenuImageGraphCopyOnClick() {
    const std::string emf = RenderMetafile();
    auto* data = new QMimeData;
    data->setImageData(imageGraph_->Bitmap());
    if (!emf.empty()) {
        const QByteArray bytes(emf.data(), static_cast<qsizetype>(emf.size()));
        for (const char* type : kEmfMimeTypes) {
            data->setData(QString::fromLatin1(type), bytes);
        }
    }
    data->setData(QString::fromLatin1(kSvgMimeType),
                  RenderGraphSvg(graphSize_.width(), graphSize_.height()));
    QApplication::clipboard()->setMimeData(data);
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
        const std::string emf = RenderMetafile();
        if (emf.empty() || !WriteFileAtomically(fileName.toStdString(), emf)) {
            ReportCannotCreate(fileName);
        }
    }
}

std::string GraphPage::RenderMetafile() const {
    // Texts are measured as fixed-pitch cells of the graph's face, not with the fonts this
    // desktop happens to have: the metafile names that face and places every character itself,
    // so it looks the same wherever it is opened, and it is byte for byte the file the
    // command-line tool writes for the same loan.
    return RenderGraphMetafile(graphSize_.width(), graphSize_.height(), input_);
}

void GraphPage::ReportCannotCreate(const QString& fileName) {
    const QString message = QString::fromStdString(
        CannotCreateFileMessage(fileName.toStdString(), input_.LanguageIndex));
    QMessageBox::critical(this, ApplicationTitle(), message);
}

}  // namespace velunara
