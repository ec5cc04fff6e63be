#pragma once

#include <QTabBar>
#include <QTabWidget>

namespace velunara {

// The tab bar of the main window: every tab has the same fixed size.
class FixedTabBar : public QTabBar {
    Q_OBJECT
  public:
    static constexpr int kTabWidth = 131;
    static constexpr int kTabHeight = 26;

    explicit FixedTabBar(QWidget* parent = nullptr) : QTabBar(parent) {
        setExpanding(false);
        setUsesScrollButtons(false);
        setElideMode(Qt::ElideRight);
    }

  protected:
    QSize tabSizeHint(int /*index*/) const override { return {kTabWidth, kTabHeight}; }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
};

// The four pages of the main window.
class PageControl : public QTabWidget {
    Q_OBJECT
  public:
    explicit PageControl(QWidget* parent = nullptr) : QTabWidget(parent) {
        setObjectName(QStringLiteral("PageControl"));
        setTabBar(new FixedTabBar(this));
    }
};

}  // namespace velunara
