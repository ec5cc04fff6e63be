#pragma once

#include <QLabel>
#include <QWidget>

#include "app/qt/app_state.h"

namespace velunara {

// The graph tab: the repayment graph as an image that fills the sheet.
class GraphPage : public QWidget {
    Q_OBJECT
  public:
    explicit GraphPage(AppState& state, QWidget* parent = nullptr);

    // The size the graph image has on screen; start-up measures it once.
    QSize ImageSize() const;

    // Redraws the graph of the last calculation into the image.
    void DrawGraph();

  private:
    AppState& state_;
    QLabel* imageGraph_ = nullptr;
};

}  // namespace velunara
