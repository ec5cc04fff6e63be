#pragma once

// A main window on a settings file in a temporary directory, for the language and settings tests.

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>

#include "app/qt/form_main.h"

namespace velunara::testing {

class LanguageWindowTest : public ::testing::Test {
  protected:
    QString SettingsFile() const { return dir_.filePath(QStringLiteral("velunara.INI")); }

    // Writes the settings file (lines joined with CR LF) before the window starts.
    void WriteSettings(const QString& text) {
        QFile file(SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QString content = text;
        content.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        file.write(content.toLatin1());
    }

    QString ReadSettings() const {
        QFile file(SettingsFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    TFormMain& Start() {
        window_ = std::make_unique<TFormMain>(SettingsFile());
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        return *window_;
    }

    // Closes the window as the user would; the close handler writes the settings file.
    void Close() {
        window_->close();
        window_.reset();
    }

    template <typename T>
    T* Find(const char* name) const {
        T* found = window_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QString LabelText(const char* name) const {
        QLabel* label = Find<QLabel>(name);
        return label != nullptr ? label->text() : QStringLiteral("<missing>");
    }

    void TearDown() override { window_.reset(); }

    QTemporaryDir dir_;
    std::unique_ptr<TFormMain> window_;
};

}  // namespace velunara::testing
