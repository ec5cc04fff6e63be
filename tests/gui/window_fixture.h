#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/qt/form_main.h"
#include "conditions/qt/conditions_page.h"

namespace velunara::test {

// A main window on a settings file in a fresh temporary directory, shown and active.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        OpenWindow();
    }

    void TearDown() override {
        if (window_) {
            window_->hide();
            window_.reset();
        }
    }

    QString SettingsPath() const { return dir_.filePath(QStringLiteral("velunara.INI")); }

    void OpenWindow() {
        window_ = std::make_unique<TFormMain>(SettingsPath());
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    ConditionsPage& Page() const { return *window_->Conditions(); }
    ConditionField* Field(int tag) const { return Page().Field(tag); }
    QString FieldText(const char* name) const {
        auto* edit = window_->findChild<QLineEdit*>(QString::fromLatin1(name));
        return edit != nullptr ? edit->text() : QStringLiteral("<missing>");
    }

    QTemporaryDir dir_;
    std::unique_ptr<TFormMain> window_;
};

}  // namespace velunara::test
