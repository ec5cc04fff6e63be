// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <string>

#include "graph/graph_renderer.h"

namespace velunara {

// Shows that a graph has the keyboard focus: a frame of the highlight colour along the widget's
// edges, leaving the picture itself as it is.
void DrawFocusFrame(QPainter& painter, const QWidget& widget);

// Opens a graph's context menu from the keyboard: the menu key or Shift+F10 asks the widget for
// its menu at its centre, where the platform does not do so itself. Returns whether the key was
// taken.
bool OpenMenuByKey(QWidget& widget, QKeyEvent* event);

// The on-screen graph: a bitmap of the image's own size, painted as it is where a pixel of the
// window is a pixel of the screen. A drawing given goes into the bitmap when the bitmap is first
// needed (painted, copied, saved, read), so that a graph nobody looks at costs nothing (the
// bitmap's megabyte of memory included); drawings given one after another still reach the
// bitmap in their order. On a scaled screen the graph is drawn anew at the screen's
// pixel ratio, so that lines and texts stay sharp; the bitmap, which is copied and saved, keeps
// the design size. The image takes the focus; the context menu key (or Shift+F10) opens its menu.
class GraphImage : public QWidget {
    Q_OBJECT
  public:
    explicit GraphImage(QWidget* parent = nullptr);

    // The bitmap with every drawing given so far drawn into it.
    QImage& Bitmap() { return CurrentBitmap(); }
    const QImage& Bitmap() const { return CurrentBitmap(); }
    // A white bitmap of that size (start-up, once the image is laid out). Its memory is taken
    // when the bitmap is first needed.
    void ResizeBitmap(const QSize& size);
    QSize BitmapSize() const { return bitmapSize_; }
    // What the bitmap is to show, also to draw it at another pixel ratio: paints the graph in the
    // bitmap's coordinates. It is drawn over what the bitmap holds when the bitmap is needed.
    void SetDrawing(std::function<void(QPainter&)> draw);
    // Draws a drawing given but not yet drawn into the bitmap now.
    void DrawPending() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    // The bitmap, allocated white when first needed, with the pending drawing drawn into it.
    QImage& CurrentBitmap() const;

    // The bitmap is a cache of the drawings given: filled when read, also through const access.
    mutable QImage bitmap_;
    mutable bool drawingPending_ = false;
    QSize bitmapSize_;
    QImage sharp_;  // the graph at the screen's pixel ratio, when that is not 1
    std::function<void(QPainter&)> draw_;
};

// What the graph tab shows: the graph of a calculation, described in a language with the term.
struct GraphView {
    GraphInput Input;  // its schedule is copied during Sync
    int LanguageIndex = 0;
    int TermYears = 0;
    int TermMonths = 0;
};

// The graph tab: the repayment graph as an image that fills the sheet, with a context menu that
// copies it to the clipboard. The page shows the graph it was last given; copying and saving use
// that same graph.
class GraphPage : public QWidget {
    Q_OBJECT
  public:
    // Makes the sheet only. Its controls are made by BuildContents, which the window calls at its
    // first activation, after its first paint, or when the graph is first needed; until then the
    // accessors of the controls give null. Every call below but the sizes needs the controls.
    explicit GraphPage(QWidget* parent = nullptr);

    // Makes the controls of the sheet; later calls do nothing.
    void BuildContents();
    bool HasContents() const { return imageGraph_ != nullptr; }

    // The size the graph image has on screen: fixed, whatever frame the style draws around the
    // sheet.
    static QSize DesignImageSize();
    // Start-up: the size at which every later drawing is made (GraphWidth x GraphHeight).
    void SetGraphSize(const QSize& size) { graphSize_ = size; }
    QSize GraphSize() const { return graphSize_; }

    // Draws the view's graph (DrawGraph) and describes it (Describe).
    void Sync(const GraphView& view);

    // Draws `input` into the image at the graph size (nothing before that size is set) and keeps
    // it, with a copy of its schedule, for copying and saving.
    void DrawGraph(const GraphInput& input);

    // The graph last drawn.
    const GraphInput& Input() const { return input_; }

    // The image's accessible name (the tab's caption) and description (the curves and the
    // term) in a language.
    void Describe(int languageIndex, int termYears, int termMonths);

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

  signals:
    // Emitted before the graph is copied, so that the window can bring the drawing up to date
    // (a direct connection: the copy takes what is drawn once the slot returns).
    void CopyStarting();

  private:
    // The graph last drawn as an enhanced metafile at the graph size; empty on failure.
    std::string RenderMetafile() const;
    void ReportCannotCreate(const QString& fileName, int errorNumber);

    GraphInput input_;
    AmortisationSchedule schedule_;  // what input_ points at once a schedule was given
    QSize graphSize_;
    GraphImage* imageGraph_ = nullptr;
    QMenu* popupMenuImageGraph_ = nullptr;
};

}  // namespace velunara
