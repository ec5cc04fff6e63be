#include "graph/qt/graph_page.h"

#include <QVBoxLayout>

namespace velunara {

GraphPage::GraphPage(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("TabSheetGraph"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    imageGraph_ = new QLabel(this);
    imageGraph_->setObjectName(QStringLiteral("ImageGraph"));
    imageGraph_->setAutoFillBackground(true);
    imageGraph_->setStyleSheet(QStringLiteral("background: white;"));
    layout->addWidget(imageGraph_);
}

QSize GraphPage::ImageSize() const {
    return imageGraph_->size();
}

void GraphPage::DrawGraph() {
    // The graph renderer plugs in here.
    (void)state_;
}

}  // namespace velunara
