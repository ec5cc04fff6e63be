#pragma once

#include <QImage>
#include <QMenu>
#include <QWidget>
#include <string>

#include "app/qt/app_state.h"
#include "graph/graph_renderer.h"

namespace velunara {

// The on-screen graph: a bitmap of the image's own size, painted as it is.
class GraphImage : public QWidget {
    Q_OBJECT
  public:
    explicit GraphImage(QWidget* parent = nullptr);

    QImage& Bitmap() { return bitmap_; }
    const QImage& Bitmap() const { return bitmap_; }
    // A white bitmap of that size (start-up, once the image is laid out).
    void ResizeBitmap(const QSize& size);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage bitmap_;
};

// The graph tab: the repayment graph as an image that fills the sheet, with a context menu that
// copies it to the clipboard.
class GraphPage : public QWidget {
    Q_OBJECT
  public:
    explicit GraphPage(AppState& state, QWidget* parent = nullptr);

    // The size the graph image has on screen; start-up measures it once.
    QSize ImageSize() const;

    // Redraws the graph of the last calculation into the image. The bitmap follows the measured
    // GraphWidth x GraphHeight.
    void DrawGraph();

    // The graph as the renderer needs it, from the state of the last calculation.
    GraphInput Input() const;

    // The graph as an SVG picture of (width + 1) x (height + 1) pixels, like the metafile.
    QByteArray RenderGraphSvg(int width, int height) const;

    // Puts the on-screen bitmap and the vector graph (EMF and SVG) on the clipboard.
    void PopupMenuImageGraphCopyOnClick();

    // Writes the graph to fileName: filterIndex 1 the on-screen bitmap as BMP, 2 the vector
    // graph as EMF; anything else writes nothing. A file that cannot be written is reported in
    // a message box and leaves nothing behind; an existing file is kept in that case.
    void SaveGraphicFile(const QString& fileName, int filterIndex);

    GraphImage* ImageGraph() const { return imageGraph_; }
    QMenu* PopupMenuImageGraph() const { return popupMenuImageGraph_; }

  private:
    void ReportCannotCreate(const QString& fileName);

    AppState& state_;
    GraphImage* imageGraph_ = nullptr;
    QMenu* popupMenuImageGraph_ = nullptr;
};

}  // namespace velunara
