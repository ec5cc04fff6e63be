#pragma once

#include <QProxyStyle>
#include <QTabBar>
#include <QTabWidget>

namespace velunara {

// Narrow side padding of the tab captions, so that the longest caption fits its fixed tab.
class TabBarStyle : public QProxyStyle {
    Q_OBJECT
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override {
        if (metric == PM_TabBarTabHSpace) {
            return 6;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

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
        auto* style = new TabBarStyle();
        style->setParent(this);
        setStyle(style);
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
