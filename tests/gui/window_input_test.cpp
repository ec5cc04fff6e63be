// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard details of the settings and table pages, the decimal separator rule shared with the
// command-line tool, and settings files the window must neither hang on nor replace.
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "app/qt/page_control.h"
#include "text/decimal_separator.h"
#include "text/text_helpers.h"
#include "window_fixture.h"

namespace velunara::test {
namespace {

class WindowInputTest : public WindowTest {
  protected:
    // Closes the window and accepts the message box it shows; returns the box's text.
    QString CloseAndAcceptTheMessage() {
        QString shown;
        OnNextModal<QMessageBox>([&shown](QMessageBox* box) {
            shown = box->text();
            box->accept();
        });
        Close();
        return shown;
    }
};

// The core's table of separators must say what the toolkit says for every locale it knows, under
// the name a user would set: language and territory, with and without a codeset.
TEST(DecimalSeparatorTable, AgreesWithTheToolkitForEveryLocale) {
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    ASSERT_GT(locales.size(), 100);
    for (const QLocale& locale : locales) {
        const QString language = QLocale::languageToCode(locale.language());
        const QString territory = QLocale::territoryToCode(locale.territory());
        for (const QString& name :
             {language, language + QLatin1Char('_') + territory,
              language + QLatin1Char('_') + territory + QStringLiteral(".UTF-8")}) {
            const char expected =
                DecimalSeparatorFromText(QLocale(name).decimalPoint().toStdString());
            EXPECT_EQ(DecimalSeparatorForLocale(name.toStdString()), expected)
                << name.toStdString();
        }
    }
}

// Restores one environment variable when the test ends.
class EnvironmentVariable {
  public:
    EnvironmentVariable(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), saved_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~EnvironmentVariable() {
        if (had_) {
            qputenv(name_, saved_);
        } else {
            qunsetenv(name_);
        }
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

  private:
    const char* name_;
    bool had_;
    QByteArray saved_;
};

TEST_F(WindowInputTest, LocaleThatIsNotInstalledStillGivesItsDecimalSeparator) {
    // Not generated on the test machines, so the C library could not load it.
    const EnvironmentVariable locale("LC_ALL", "de_DE.UTF-8");
    TFormMain& window = Start();
    EXPECT_EQ(window.State().DecimalSeparator, ',');
    EXPECT_EQ(Find<QLineEdit>("EditInitialLoan")->text().trimmed(), QStringLiteral("100000,00"));
}

TEST_F(WindowInputTest, TypedDelayBeyondTheLimitsIsLimitedWhenTheBoxIsLeft) {
    TFormMain& window = Start();
    window.Pages()->setCurrentIndex(3);
    QApplication::processEvents();
    auto* delay = Find<QSpinBox>("CSpinEditDelayTime");
    ASSERT_NE(delay, nullptr);

    const struct {
        const char* typed;
        const char* shownWhileTyping;
        int limited;
    } cases[] = {
        {"6000", "6000", 5000},  // the fourth digit is not refused
        {"9999", "9999", 5000}, {"2500", "2500", 2500},
        {"20", "20", 100},      {"", "", 100},  // no number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        delay->setFocus(Qt::TabFocusReason);
        QTest::keyClick(delay, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(delay, Qt::Key_Delete);
        QTest::keyClicks(delay, QString::fromLatin1(c.typed));
        EXPECT_EQ(delay->text(), QString::fromLatin1(c.shownWhileTyping));
        QTest::keyClick(delay, Qt::Key_Tab);  // leave the box
        EXPECT_FALSE(delay->hasFocus());
        EXPECT_EQ(delay->text(), QString::number(c.limited));
        EXPECT_EQ(window.State().Stored.DelayTime, c.limited);
        EXPECT_EQ(window.DelayTimer()->interval(), c.limited);
    }
}

TEST_F(WindowInputTest, TabLeavesTheTableWithoutTypingIntoIt) {
    TFormMain& window = Start();
    window.Pages()->setCurrentIndex(1);
    QApplication::processEvents();
    auto* memo = Find<QPlainTextEdit>("ListMemo");
    ASSERT_NE(memo, nullptr);
    memo->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(memo->hasFocus());
    const QString before = memo->toPlainText();

    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_FALSE(memo->hasFocus());
    EXPECT_EQ(memo->toPlainText(), before);

    memo->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(memo, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(memo->hasFocus());
    EXPECT_EQ(memo->toPlainText(), before);
}

TEST_F(WindowInputTest, ReadOnlySettingsFileIsReportedAndKeptAtClose) {
    WriteSettings(QStringLiteral("[General]\nDelayTime=700\n"));
    const QByteArray before = ReadSettings().toLatin1();
    // Read-only for everybody, in a folder the user may write: also the administrator keeps it.
    ASSERT_TRUE(QFile::setPermissions(SettingsPath(),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    TFormMain& window = Start();
    EXPECT_EQ(window.State().Stored.DelayTime, 700);

    EXPECT_TRUE(CloseAndAcceptTheMessage().contains(SettingsPath()));
    EXPECT_EQ(ReadSettings().toLatin1(), before);
    struct stat status {};
    ASSERT_EQ(::stat(SettingsPath().toLocal8Bit().constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0444u);
}

TEST_F(WindowInputTest, SettingsFileThatIsNoRegularFileGivesDefaultsAndIsKept) {
    // A pipe nobody writes to would never end; it must not keep the window from opening.
    ASSERT_EQ(::mkfifo(SettingsPath().toLocal8Bit().constData(), 0600), 0);
    // Said once at start: which file, and why it is not read.
    QString atStart;
    OnNextModal<QMessageBox>([&atStart](QMessageBox* box) {
        atStart = box->text();
        box->accept();
    });
    TFormMain& window = Start();
    EXPECT_TRUE(atStart.contains(SettingsPath())) << atStart.toStdString();
    EXPECT_TRUE(atStart.contains(QStringLiteral("not a regular file"))) << atStart.toStdString();
    EXPECT_EQ(window.State().Stored.DelayTime, 500);
    EXPECT_EQ(Find<QLineEdit>("EditInitialLoan")->text().trimmed(), QStringLiteral("100000.00"));

    EXPECT_TRUE(CloseAndAcceptTheMessage().contains(SettingsPath()));
    struct stat status {};
    ASSERT_EQ(::lstat(SettingsPath().toLocal8Bit().constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

}  // namespace
}  // namespace velunara::test
