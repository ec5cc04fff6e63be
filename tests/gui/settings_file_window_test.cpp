// The window and its settings file when the file is damaged, too large or shared with a second
// window, and the table's paste with nothing on the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

#include "app/qt/page_control.h"
#include "compare/qt/compare_window.h"
#include "engine/qt/table_page.h"
#include "window_fixture.h"

namespace velunara::test {
namespace {

class SettingsFileWindowTest : public WindowTest {
  protected:
    // Records the text of the next message box and accepts it.
    void AnswerMessage(QString* text) {
        OnNextModal<QMessageBox>([text](QMessageBox* box) {
            *text = box->text();
            box->accept();
        });
    }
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

}  // namespace
}  // namespace velunara::test
