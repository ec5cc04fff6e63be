#pragma once

#include <QImage>
#include <QMenu>
#include <QWidget>
#include <string>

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
// copies it to the clipboard. The page shows the graph it was last given; copying and saving use
// that same graph.
class GraphPage : public QWidget {
    Q_OBJECT
  public:
    explicit GraphPage(QWidget* parent = nullptr);

    // The size the graph image has on screen.
    QSize ImageSize() const;
    // Start-up: the size at which every later drawing is made (GraphWidth x GraphHeight).
    void SetGraphSize(const QSize& size) { graphSize_ = size; }
    QSize GraphSize() const { return graphSize_; }

    // Draws `input` into the image at the graph size (nothing before that size is set) and keeps
    // it for copying and saving. The schedule it points at must stay alive until the next call.
    void DrawGraph(const GraphInput& input);

    // The graph last drawn.
    const GraphInput& Input() const { return input_; }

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
    // The graph last drawn as an enhanced metafile at the graph size; empty on failure.
    std::string RenderMetafile() const;
    void ReportCannotCreate(const QString& fileName);

    GraphInput input_;
    QSize graphSize_;
    GraphImage* imageGraph_ = nullptr;
    QMenu* popupMenuImageGraph_ = nullptr;
};

}  // namespace velunara
