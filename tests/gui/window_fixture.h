// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one fixture of the window tests: a main window on a settings file in a fresh temporary
// directory, with helpers to find controls and to answer modal dialogs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/qt/form_main.h"
#include "pages/conditions_page.h"

namespace velunara::test {

// The window is started by Start(), so that a test can write the settings file first.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    void TearDown() override {
        EXPECT_EQ(pendingModals_, 0) << "an expected modal dialog never opened";
        modalContext_.reset();  // a dialog helper that never ran must not fire in a later test
        if (window_) {
            window_->hide();
            window_.reset();
        }
    }

    QString SettingsPath() const { return dir_.filePath(QStringLiteral("velunara.INI")); }

    // Writes the settings file (lines joined with CR LF) before the window starts.
    void WriteSettings(const QString& text) {
        QFile file(SettingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString content = text;
        content.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        file.write(content.toLatin1());
    }

    QString ReadSettings() const {
        QFile file(SettingsPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    // Creates the window, runs its start-up sequence and waits until it is active.
    TFormMain& Start() { return Start(ProgramLocations{SettingsPath().toStdString(), {}, {}}); }
    TFormMain& Start(const ProgramLocations& locations) {
        window_ = std::make_unique<TFormMain>(locations);
        window_->FormMainOnCreate();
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

    QString FieldText(const char* name) const {
        auto* edit = window_->findChild<QLineEdit*>(QString::fromLatin1(name));
        return edit != nullptr ? edit->text() : QStringLiteral("<missing>");
    }

    QString LabelText(const char* name) const {
        auto* label = window_->findChild<QLabel*>(QString::fromLatin1(name));
        return label != nullptr ? label->text() : QStringLiteral("<missing>");
    }

    ConditionsPage& Page() const { return *window_->Conditions(); }
    ConditionField* Field(int tag) const { return Page().Field(tag); }

    // Runs `act` on the next modal dialog of type T as soon as it is open: a timer looks for it
    // inside the dialog's own event loop, so that answers to several dialogs one after the other
    // (a file dialog, then the message it leads to) can be set up at once. A test fails when the
    // dialog does not open within a few seconds, or not at all before the test ends.
    template <typename T>
    void OnNextModal(std::function<void(T*)> act) {
        if (!modalContext_) {
            modalContext_ = std::make_unique<QObject>();
        }
        ++pendingModals_;
        auto* poll = new QTimer(modalContext_.get());
        poll->setInterval(5);
        auto triesLeft = std::make_shared<int>(1000);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, triesLeft, act] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible()) {
                if (--*triesLeft == 0) {
                    poll->deleteLater();
                    --pendingModals_;
                    ADD_FAILURE() << "no modal dialog of the expected type opened";
                }
                return;
            }
            poll->stop();
            poll->deleteLater();
            --pendingModals_;
            act(dialog);
        });
        poll->start();
    }

    QTemporaryDir dir_;
    std::unique_ptr<TFormMain> window_;

  private:
    std::unique_ptr<QObject> modalContext_;
    int pendingModals_ = 0;
};

// The same window, started in SetUp on a settings file that does not exist yet.
class StartedWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        Start();
    }
};

}  // namespace velunara::test
