// SPDX-License-Identifier: GPL-3.0-or-later
// The window and its settings file when the file is damaged, too large or shared with a second
// window, or when the window is closed before it was ever activated; the table's paste with
// nothing on the clipboard, and the table picked before activation.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

#include "app/qt/page_control.h"
#include "pages/compare_window.h"
#include "pages/settings_page.h"
#include "pages/table_page.h"
#include "window_fixture.h"

namespace velunara::test {
namespace {

// Keeps a window from learning that it was activated, as under a window manager that does not
// activate new windows: the parts made at activation wait until they are needed.
class SwallowActivation : public QObject {
  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        return event->type() == QEvent::ActivationChange;
    }
};

class SettingsFileWindowTest : public WindowTest {
  protected:
    // A window on the settings file, started but never told that it was activated.
    std::unique_ptr<TFormMain> StartNeverActivated() {
        auto window =
            std::make_unique<TFormMain>(ProgramLocations{SettingsPath().toStdString(), {}, {}});
        window->installEventFilter(&swallowActivation_);
        window->FormMainOnCreate();
        return window;
    }

    // Records the text of the next message box and accepts it.
    void AnswerMessage(QString* text) {
        OnNextModal<QMessageBox>([text](QMessageBox* box) {
            *text = box->text();
            box->accept();
        });
    }

  private:
    SwallowActivation swallowActivation_;
};

// Shift+Tab from the first field reaches the table; Ctrl+V with an empty clipboard pastes nothing
// and the program goes on.
TEST_F(SettingsFileWindowTest, PastingAnEmptyClipboardIntoTheTableDoesNothing) {
    TFormMain& window = Start();
    // As an empty clipboard of the X11 platform gives it: data that holds no format at all.
    QApplication::clipboard()->setMimeData(new QMimeData());
    if (QApplication::clipboard()->supportsSelection()) {
        QApplication::clipboard()->setMimeData(new QMimeData(), QClipboard::Selection);
    }
    window.Pages()->setCurrentIndex(1);
    QPlainTextEdit* memo = Find<QPlainTextEdit>("ListMemo");
    memo->setFocus(Qt::OtherFocusReason);
    const QString before = memo->toPlainText();
    QTest::keyClick(memo, Qt::Key_Right);
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::mouseClick(memo->viewport(), Qt::MiddleButton);
    EXPECT_EQ(memo->toPlainText(), before);

    // Text on the clipboard is pasted as plain text.
    QApplication::clipboard()->setText(QStringLiteral("note"));
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo->toPlainText().size(), before.size() + 4);
}

// A settings file that is there but cannot be read is said once at start, naming the file and
// why; at close the file stays and the message says the settings were not saved.
TEST_F(SettingsFileWindowTest, FileTooLargeToReadIsReportedAtStartAndKeptAtClose) {
    QByteArray bytes("[General]\r\nDelayTime=700\r\n[Offers]\r\nCount=1\r\n");
    bytes.append(QByteArray(4 * 1024 * 1024, '\n'));
    {
        QFile file(SettingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString atStart;
    AnswerMessage(&atStart);
    TFormMain& window = Start();
    EXPECT_TRUE(atStart.contains(SettingsPath())) << atStart.toStdString();
    EXPECT_TRUE(atStart.contains(QStringLiteral("larger than 4 MiB"))) << atStart.toStdString();
    EXPECT_EQ(window.State().Stored.DelayTime, 500);

    QString atClose;
    AnswerMessage(&atClose);
    Close();
    EXPECT_TRUE(atClose.contains(SettingsPath())) << atClose.toStdString();
    EXPECT_TRUE(atClose.contains(QStringLiteral("not saved"))) << atClose.toStdString();
    QFile file(SettingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}

// Two windows on one file: the one closing last takes over what the other wrote to keys it did
// not change itself, and keeps the offers the other stored.
TEST_F(SettingsFileWindowTest, TwoWindowsOnOneFileKeepEachOthersChanges) {
    WriteSettings(QStringLiteral("[General]\nDelayTime=700\nMine=kept\n"));
    TFormMain& first = Start();
    auto second =
        std::make_unique<TFormMain>(ProgramLocations{SettingsPath().toStdString(), {}, {}});
    second->FormMainOnCreate();

    // The second window changes the delay and stores an offer, and closes first.
    second->State().Stored.DelayTime = 900;
    second->ShowCompareWindow();
    second->Compare()->AddOffer(second->State().Conditions);
    second->close();
    second.reset();
    // The first changes the currency and closes last.
    first.State().Stored.CurrencySymbol = std::string(1, '$');
    Close();

    const QString text = ReadSettings();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nDelayTime=900\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nCurrency=$\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nMine=kept\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[Offers]\r\nCount=1\r\nOffer1=")));
}

// The settings page is made once the window is active. A window closed before that stores the
// settings exactly as one closed after: the values the page's controls limit (delay, separator,
// margins, orientation) are limited from start-up on, and the stored colours stay.
TEST_F(SettingsFileWindowTest, ClosingBeforeTheSettingsPageIsMadeStoresTheSame) {
    const QString stored = QStringLiteral(
        "[General]\nLanguage=1\nDelayTime=20\nCsvSeparatorIndex=9\nCurrency=SFr\n"
        "[Printer]\nPageOrientation=7\nMarginLeft=999\nMarginTop=-5\nFontUnderline=1\n"
        "[UserColors]\nColorA=FF00FF\nColorB=zz\n[GraphAttributes]\nGraphBoldLoan=0\n");

    WriteSettings(stored);
    {
        const std::unique_ptr<TFormMain> window = StartNeverActivated();
        auto* page = qobject_cast<SettingsPage*>(window->Pages()->widget(3));
        ASSERT_NE(page, nullptr);
        ASSERT_FALSE(page->HasContents());
        EXPECT_EQ(window->State().Stored.DelayTime, 100);
        window->close();
        ASSERT_FALSE(page->HasContents());
    }
    const QString closedEarly = ReadSettings();

    WriteSettings(stored);
    Start();
    ASSERT_TRUE(qobject_cast<SettingsPage*>(window_->Pages()->widget(3))->HasContents());
    Close();
    EXPECT_EQ(ReadSettings(), closedEarly);
    EXPECT_TRUE(closedEarly.contains(QStringLiteral("DelayTime=100\r\n")));
    EXPECT_TRUE(closedEarly.contains(QStringLiteral("CsvSeparatorIndex=3\r\n")));
    EXPECT_TRUE(closedEarly.contains(QStringLiteral("PageOrientation=0\r\n")));
    EXPECT_TRUE(closedEarly.contains(QStringLiteral("MarginLeft=50\r\n")));
    EXPECT_TRUE(closedEarly.contains(QStringLiteral("ColorB=zz\r\n")));
}

// Closing takes the offers from the window's state: a window closed before the comparison window
// was made does not make it, and stores the offers as one closed after, default names in the
// stored language included.
TEST_F(SettingsFileWindowTest, ClosingBeforeTheComparisonIsMadeStoresTheOffersWithoutMakingIt) {
    Start();
    window_->ShowCompareWindow();
    window_->Compare()->AddOffer(window_->State().Conditions);
    window_->Compare()->AddOffer(window_->State().Conditions);
    window_->Compare()->RenameOffer(0, QStringLiteral("Bank A"));
    window_->State().Stored.LanguageIndex = 1;  // stored as German, the offer names English
    window_->State().LanguageIndex = 1;
    Close();
    const QString stored = ReadSettings();
    ASSERT_TRUE(stored.contains(QStringLiteral(";Offer 2\r\n"))) << stored.toStdString();
    const auto restore = [&] {
        QFile file(SettingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(stored.toLatin1());
    };

    {
        const std::unique_ptr<TFormMain> window = StartNeverActivated();
        ASSERT_EQ(window->Compare(), nullptr);
        window->close();
        EXPECT_EQ(window->Compare(), nullptr);
    }
    const QString closedEarly = ReadSettings();

    restore();
    Start();
    ASSERT_NE(window_->Compare(), nullptr);
    Close();
    EXPECT_EQ(ReadSettings(), closedEarly);
    EXPECT_TRUE(closedEarly.contains(QStringLiteral(";Bank A\r\n")));
    EXPECT_TRUE(closedEarly.contains(QStringLiteral(";Angebot 2\r\n")));
}

// The table picked before the window was activated shows the calculation, in the stored
// language, with its hint, as it would have after activation.
TEST_F(SettingsFileWindowTest, TablePickedBeforeActivationShowsTheCalculation) {
    WriteSettings(QStringLiteral("[General]\nLanguage=1\n"));
    const std::unique_ptr<TFormMain> started = StartNeverActivated();
    TFormMain& window = *started;
    auto* table = qobject_cast<TablePage*>(window.Pages()->widget(1));
    ASSERT_NE(table, nullptr);
    ASSERT_FALSE(table->HasContents());

    window.Pages()->setCurrentIndex(1);
    ASSERT_TRUE(table->HasContents());
    QPlainTextEdit* memo = table->ListMemo();
    EXPECT_TRUE(memo->isVisible());
    EXPECT_EQ(memo->blockCount(), window.State().Schedule.StepCount + 1);
    EXPECT_EQ(memo->accessibleName(), QStringLiteral("Verlauf (Tabelle)"));
    EXPECT_TRUE(table->ListLabelHeadLine()->text().contains(QStringLiteral("Restschuld")))
        << table->ListLabelHeadLine()->text().toStdString();
    EXPECT_FALSE(table->BitBtnListHome()->toolTip().isEmpty());
    window.close();
}

}  // namespace
}  // namespace velunara::test
