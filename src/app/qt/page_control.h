// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>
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

// Counts the user's input events being handled, so that a page change can tell whether the user
// made it (a click, a key or the wheel on the tab bar, Ctrl+Tab, a mnemonic) or the program did.
class UserInputScope {
  public:
    UserInputScope(int& depth, const QEvent* event) : depth_(depth), counts_(IsUserInput(event)) {
        if (counts_) {
            ++depth_;
        }
    }
    ~UserInputScope() {
        if (counts_) {
            --depth_;
        }
    }
    UserInputScope(const UserInputScope&) = delete;
    UserInputScope& operator=(const UserInputScope&) = delete;

    static bool IsUserInput(const QEvent* event) {
        return event->isInputEvent() || event->type() == QEvent::Shortcut;
    }

  private:
    int& depth_;
    bool counts_;
};

// The tab bar of the main window: every tab has the same fixed size.
class FixedTabBar : public QTabBar {
    Q_OBJECT
  public:
    static constexpr int kTabWidth = 131;
    static constexpr int kTabHeight = 26;

    // userInputDepth: the page control's count of user input being handled.
    FixedTabBar(int& userInputDepth, QWidget* parent = nullptr)
        : QTabBar(parent), userInputDepth_(userInputDepth) {
        setExpanding(false);
        setUsesScrollButtons(false);
        setElideMode(Qt::ElideRight);
        auto* style = new TabBarStyle();
        style->setParent(this);
        setStyle(style);
    }

  protected:
    bool event(QEvent* event) override {
        const UserInputScope scope(userInputDepth_, event);
        return QTabBar::event(event);
    }
    QSize tabSizeHint(int /*index*/) const override { return {kTabWidth, kTabHeight}; }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

  private:
    int& userInputDepth_;
};

// The four pages of the main window. PageSelectedByUser follows a change of the active page that
// the user made; a page made active by the program reports only currentChanged.
class PageControl : public QTabWidget {
    Q_OBJECT
  public:
    explicit PageControl(QWidget* parent = nullptr) : QTabWidget(parent) {
        setObjectName(QStringLiteral("PageControl"));
        setTabBar(new FixedTabBar(userInputDepth_, this));
        connect(this, &QTabWidget::currentChanged, this, [this](int index) {
            if (userInputDepth_ > 0) {
                emit PageSelectedByUser(index);
            }
        });
    }

  signals:
    void PageSelectedByUser(int index);

  protected:
    // Ctrl+Tab, Ctrl+Page Up/Down reach the page control from the focused control.
    bool event(QEvent* event) override {
        const UserInputScope scope(userInputDepth_, event);
        return QTabWidget::event(event);
    }

  private:
    int userInputDepth_ = 0;
};

}  // namespace velunara
