// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "app/qt/page_control.h"
#include "window_fixture.h"

namespace velunara::test {
namespace {

using SettingsPageTest = WindowTest;

// The nine currency labels, joined by "|" (readable in failure messages).
std::string CurrencyLabels(TFormMain& window) {
    QStringList texts;
    for (int i = 1; i <= 9; ++i) {
        auto* label = window.findChild<QLabel*>(QStringLiteral("LabelCurrency%1").arg(i));
        texts << (label != nullptr ? label->text() : QStringLiteral("<missing>"));
    }
    return texts.join(QLatin1Char('|')).toStdString();
}

std::string Nine(const QString& text) {
    QStringList texts;
    for (int i = 0; i < 9; ++i) {
        texts << text;
    }
    return texts.join(QLatin1Char('|')).toStdString();
}

// Selects the settings tab with the mouse, as the user does (a tab made active by the program
// runs no tab change handling).
void SelectSettingsTab(TFormMain& window) {
    QTabBar* bar = window.Pages()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(3).center());
    QApplication::processEvents();
}

TEST_F(SettingsPageTest, CurrencyFollowsEveryLetterTypedOrPicked) {
    TFormMain& window = Start();
    auto* currency = Find<QComboBox>("ComboBoxCurrency");
    ASSERT_NE(currency, nullptr);
    EXPECT_EQ(CurrencyLabels(window), Nine(QString::fromUtf8("€")));

    // Selecting the tab puts the caret after the currency text.
    SelectSettingsTab(window);
    EXPECT_TRUE(currency->hasFocus());
    EXPECT_EQ(currency->lineEdit()->cursorPosition(), 1);
    EXPECT_FALSE(currency->lineEdit()->hasSelectedText());

    QTest::keyClick(currency, Qt::Key_Backspace);
    EXPECT_EQ(CurrencyLabels(window), Nine(QString()));
    EXPECT_EQ(window.State().Stored.CurrencySymbol, "");

    for (const char* expected : {"S", "SF", "SFr"}) {
        QTest::keyClick(currency, expected[strlen(expected) - 1]);
        EXPECT_EQ(CurrencyLabels(window), Nine(QString::fromLatin1(expected)));
        EXPECT_EQ(window.State().Stored.CurrencySymbol, expected);
    }

    // Picking an entry.
    currency->setCurrentIndex(1);
    EXPECT_EQ(CurrencyLabels(window), Nine(QString::fromUtf8("£")));
    EXPECT_EQ(window.State().Stored.CurrencySymbol, "\xC2\xA3");
}

TEST_F(SettingsPageTest, DelayEndsWithinRangeOnceTheFieldIsLeft) {
    TFormMain& window = Start();
    auto* delay = Find<QSpinBox>("CSpinEditDelayTime");
    auto* currency = Find<QComboBox>("ComboBoxCurrency");
    ASSERT_TRUE(delay && currency);
    SelectSettingsTab(window);

    delay->setFocus();
    delay->selectAll();
    QTest::keyClicks(delay, QStringLiteral("20"));
    currency->setFocus();  // leave the field
    QApplication::processEvents();
    EXPECT_EQ(delay->text(), QStringLiteral("100"));
    EXPECT_EQ(window.State().Stored.DelayTime, 100);
    EXPECT_EQ(window.DelayTimer()->interval(), 100);

    delay->setFocus();
    delay->selectAll();
    QTest::keyClicks(delay, QStringLiteral("4900"));
    QTest::keyClick(delay, Qt::Key_Up);
    QTest::keyClick(delay, Qt::Key_Up);
    EXPECT_EQ(delay->value(), 5000);
    EXPECT_EQ(window.State().Stored.DelayTime, 5000);
    EXPECT_EQ(window.DelayTimer()->interval(), 5000);
}

TEST_F(SettingsPageTest, StoredValuesOutOfRangeAreLimitedAtStart) {
    const struct {
        const char* stored;
        int separatorIndex;
        const char* separatorText;
        int delay;
    } cases[] = {
        {"CsvSeparatorIndex=7\nDelayTime=50\n", 3, "Semicolon", 100},
        {"CsvSeparatorIndex=-1\nDelayTime=9000\n", 0, "Space character", 5000},
        {"CsvSeparatorIndex=1\nDelayTime=abc\n", 1, "TAB character", 500},
    };
    for (const auto& c : cases) {
        WriteSettings(QStringLiteral("[General]\n") + QString::fromLatin1(c.stored));
        TFormMain& window = Start();
        EXPECT_EQ(window.State().Stored.CsvSeparatorIndex, c.separatorIndex) << c.stored;
        EXPECT_EQ(Find<QComboBox>("ComboBoxCsvSeparator")->currentText(),
                  QString::fromLatin1(c.separatorText));
        EXPECT_EQ(Find<QSpinBox>("CSpinEditDelayTime")->value(), c.delay) << c.stored;
        EXPECT_EQ(window.State().Stored.DelayTime, c.delay) << c.stored;
        EXPECT_EQ(window.DelayTimer()->interval(), c.delay) << c.stored;
        Close();
    }
}

TEST_F(SettingsPageTest, WithSavingSwitchedOffARestartShowsTheEarlierConditions) {
    WriteSettings(QStringLiteral("[General]\nCurrency=$\n[Conditions]\nInitialLoan=123456\n"));
    {
        TFormMain& window = Start();
        auto* loan = Find<QLineEdit>("EditInitialLoan");
        ASSERT_NE(loan, nullptr);
        EXPECT_EQ(loan->text().trimmed(), QStringLiteral("123456.00"));
        // A new loan, recalculated at once, a new currency, and the switch cleared.
        loan->setFocus();
        QTest::keyClick(loan, Qt::Key_Home);
        QTest::keyClick(loan, Qt::Key_9);
        QTest::keyClick(loan, Qt::Key_Return);
        EXPECT_EQ(window.State().Conditions.InitialLoan, 9123456.0);
        Find<QComboBox>("ComboBoxCurrency")->setEditText(QStringLiteral("SFr"));
        Find<QCheckBox>("CheckBoxSaveSettings")->click();
        EXPECT_FALSE(window.State().Stored.SaveSettingsFlag);
        Close();
    }
    TFormMain& window = Start();
    EXPECT_EQ(Find<QLineEdit>("EditInitialLoan")->text().trimmed(), QStringLiteral("123456.00"));
    EXPECT_EQ(Find<QComboBox>("ComboBoxCurrency")->currentText(), QStringLiteral("$"));
    EXPECT_EQ(CurrencyLabels(window), Nine(QStringLiteral("$")));
    EXPECT_FALSE(Find<QCheckBox>("CheckBoxSaveSettings")->isChecked());

    // Switched on again, the next close stores everything.
    Find<QCheckBox>("CheckBoxSaveSettings")->click();
    Find<QComboBox>("ComboBoxLanguage")->setFocus();
    QTest::keyClick(Find<QComboBox>("ComboBoxLanguage"), Qt::Key_Down);
    Close();
    const QString stored = ReadSettings();
    EXPECT_TRUE(stored.contains(QStringLiteral("SaveSettings=1\r\n")));
    EXPECT_TRUE(stored.contains(QStringLiteral("Language=1\r\n")));
    EXPECT_TRUE(stored.contains(QStringLiteral("Currency=$\r\n")));
}

}  // namespace
}  // namespace velunara::test
