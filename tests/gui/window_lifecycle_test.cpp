// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, delayed recalculation and close of the main window.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include "app/qt/application.h"
#include "unprivileged.h"
#include "window_fixture.h"

namespace velunara::test {
namespace {

QString Number(const char* number, int width = 16) {
    return QString::fromLatin1(number).rightJustified(width, QLatin1Char(' '));
}

using StartupTest = StartedWindowTest;

TEST_F(StartupTest, WithoutSettingsFileShowsDefaultsAndComputedResults) {
    const AppState& state = window_->State();
    // The annuity is derived from the default repayment rate, not taken from the stored 2000.
    EXPECT_EQ(FieldText("EditAnnuity"), Number("1500.00"));
    EXPECT_EQ(FieldText("EditInitialLoan"), Number("100000.00"));
    EXPECT_EQ(FieldText("EditNominalInterestRate"), Number("6.00"));
    EXPECT_EQ(FieldText("EditInitialRepaymentRate"), Number("1.00"));
    EXPECT_EQ(FieldText("EditMaxTermYears"), Number("100", 3));
    EXPECT_EQ(FieldText("EditMaxTermMonths"), Number("0", 3));
    EXPECT_EQ(FieldText("EditAnnualPayment"), Number("18000.00"));
    EXPECT_EQ(FieldText("EditRemainingLoan"), Number("0.00"));
    EXPECT_EQ(FieldText("EditTermYears"), Number("6", 3));
    EXPECT_EQ(FieldText("EditTermMonths"), Number("10", 3));

    // The table: the start line and one line per step.
    auto* memo = window_->findChild<QPlainTextEdit*>(QStringLiteral("ListMemo"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->document()->blockCount(), state.Schedule.StepCount + 1);
    EXPECT_EQ(memo->document()->firstBlock().text(), QStringLiteral("   0     0       100000.00"));

    EXPECT_TRUE(state.ScheduleReady);
    EXPECT_TRUE(state.StartupComplete);
    EXPECT_EQ(window_->findChild<QTabWidget*>(QStringLiteral("PageControl"))->currentIndex(), 0);
    EXPECT_TRUE(Field(kTagInitialLoan)->hasFocus());
    EXPECT_EQ(Field(kTagInitialLoan)->cursorPosition(), 7);  // just left of the first digit
    EXPECT_FALSE(window_->findChild<QToolButton*>(QStringLiteral("BitBtnSave"))->isEnabled());
    EXPECT_TRUE(window_->findChild<QToolButton*>(QStringLiteral("BitBtnSaveAs"))->isEnabled());
    EXPECT_FALSE(window_->DelayTimer()->isActive());
    EXPECT_EQ(window_->DelayTimer()->interval(), 500);
    EXPECT_EQ(window_->size(), QSize(632, 448));
    EXPECT_GT(state.GraphWidth, 0);
    EXPECT_GT(state.GraphHeight, 0);
}

// A stored value wider than its field is limited to the largest the field holds, as a typed one
// would be; the field shows the value the calculation uses.
TEST_F(StartupTest, StoredValueTooWideForItsFieldIsLimitedToTheField) {
    window_->close();
    window_.reset();
    QFile file(SettingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Conditions]\r\nAnnualExtraRepayment=123456789012345\r\n");
    file.close();
    Start();
    EXPECT_EQ(FieldText("EditAnnualExtraRepayment"), QStringLiteral("9999999999999.99"));
    EXPECT_EQ(window_->State().Conditions.AnnualExtraRepayment, 9999999999999.99);
}

// Typing in the fields with a short delay. The waits end as soon as what they wait for has
// happened; their bounds are generous, so that a busy machine only makes them slower.
class DelayTest : public StartedWindowTest {
  protected:
    static constexpr int kDelay = 1000;
    static constexpr int kPatience = 20000;

    void SetUp() override {
        StartedWindowTest::SetUp();
        window_->State().Stored.DelayTime = kDelay;
        window_->DelayTimer()->setInterval(kDelay);
        calculated_ = std::make_unique<QSignalSpy>(window_.get(), &TFormMain::Calculated);
    }

    // Focus the initial loan with the caret just left of the separator.
    ConditionField* InitialLoanBeforeSeparator() {
        ConditionField* field = Field(kTagInitialLoan);
        field->setFocus(Qt::OtherFocusReason);
        field->setCursorPosition(13);
        return field;
    }

    std::unique_ptr<QSignalSpy> calculated_;
};

TEST_F(DelayTest, TypingRestartsTheDelayAndTheRunFollowsTheLastKey) {
    // A longer delay here, so that the first key's delay cannot run out while the test waits
    // for a part of it to pass.
    constexpr int kLongDelay = 2 * kDelay;
    window_->DelayTimer()->setInterval(kLongDelay);
    QTimer* timer = window_->DelayTimer();
    ConditionField* field = InitialLoanBeforeSeparator();
    QTest::keyClick(field, Qt::Key_1);
    EXPECT_TRUE(timer->isActive());
    // Let a quarter of the delay pass.
    QTRY_VERIFY_WITH_TIMEOUT(timer->remainingTime() <= kLongDelay * 3 / 4, kPatience);
    ASSERT_EQ(calculated_->count(), 0);

    // The full delay counts again from the second key: whatever time the key and this check
    // take, the timer has at least the full delay minus that time left (less the timer's own
    // coarseness), more than the quarter that had already passed.
    QElapsedTimer sinceSecondKey;
    sinceSecondKey.start();
    QTest::keyClick(field, Qt::Key_0);
    const int remaining = timer->remainingTime();
    const auto taken = static_cast<int>(sinceSecondKey.elapsed());
    EXPECT_GE(remaining, kLongDelay - taken - kLongDelay / 10) << "after " << taken << " ms";
    EXPECT_EQ(FieldText("EditAnnuity"), Number("1500.00"));

    QTRY_COMPARE_WITH_TIMEOUT(calculated_->count(), 1, kPatience);
    EXPECT_EQ(FieldText("EditInitialLoan"), Number("10000010.00"));
    EXPECT_EQ(FieldText("EditAnnuity"), Number("150000.15"));
    // The derived annuity written back starts one more delay, which then writes nothing back
    // and so starts none.
    QTRY_COMPARE_WITH_TIMEOUT(calculated_->count(), 2, kPatience);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(calculated_->count(), 2);
}

TEST_F(DelayTest, EnterRecalculatesAtOnceAndCancelsThePendingRun) {
    window_->DelayTimer()->setInterval(5000);
    ConditionField* field = InitialLoanBeforeSeparator();
    QTest::keyClick(field, Qt::Key_2);
    ASSERT_TRUE(window_->DelayTimer()->isActive());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(calculated_->count(), 1);
    EXPECT_EQ(FieldText("EditAnnuity"), Number("15000.03"));
    EXPECT_FALSE(window_->DelayTimer()->isActive());
    // Enter's own write-back restarts nothing, also once pending events have run.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window_->DelayTimer()->isActive());
    EXPECT_EQ(calculated_->count(), 1);
}

TEST_F(DelayTest, TimerLeavesFocusedMaxTermFieldsAloneAndEnterWritesThemBack) {
    ConditionField* years = Field(kTagMaxTermYears);
    ConditionField* months = Field(kTagMaxTermMonths);
    years->setFocus(Qt::OtherFocusReason);
    years->setCursorPosition(3);
    QTest::keyClick(years, Qt::Key_Backspace);
    QTest::keyClick(years, Qt::Key_Backspace);
    QTest::keyClick(years, Qt::Key_Backspace);
    ASSERT_EQ(years->text(), Number("0", 3));
    QTest::keyClick(years, Qt::Key_Down);
    ASSERT_TRUE(months->hasFocus());
    QTest::keyClick(months, Qt::Key_2);
    QTest::keyClick(months, Qt::Key_4);

    QTRY_VERIFY_WITH_TIMEOUT(calculated_->count() >= 1, kPatience);
    EXPECT_EQ(
        window_->State().Conditions.MaxTermYears * 12 + window_->State().Conditions.MaxTermMonths,
        24);
    EXPECT_EQ(window_->State().Results.TermTotalMonths, 24);
    EXPECT_EQ(years->text(), Number("0", 3));
    EXPECT_EQ(months->text(), Number("24", 3));

    QTest::keyClick(months, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(years->text(), Number("2", 3));
    EXPECT_EQ(months->text(), Number("0", 3));
}

TEST_F(DelayTest, TimerWritesMaxTermBackWhenFocusIsElsewhere) {
    ConditionField* months = Field(kTagMaxTermMonths);
    months->setFocus(Qt::OtherFocusReason);
    months->setCursorPosition(3);
    QTest::keyClick(months, Qt::Key_1);  // 100 years 1 month: limited to 1200 months
    Field(kTagInitialLoan)->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(calculated_->count() >= 1, kPatience);
    EXPECT_EQ(months->text(), Number("0", 3));
    EXPECT_EQ(Field(kTagMaxTermYears)->text(), Number("100", 3));
}

TEST_F(DelayTest, ARunAskedForDuringAnotherRunsRightAfterIt) {
    // The annuity is written back during the run; asking for a run there stands for a nested
    // event loop (a message box, a dialog) that delivers the timer or Enter.
    int finishedWhenAsked = -1;
    QObject::connect(Field(kTagAnnuity), &QLineEdit::textChanged, window_.get(), [&] {
        if (finishedWhenAsked < 0) {
            window_->Calculate(true);
            finishedWhenAsked = static_cast<int>(calculated_->count());
        }
    });
    Field(kTagInitialLoan)->setText(Number("200000.00"));
    window_->Calculate(true);
    EXPECT_EQ(finishedWhenAsked, 0);
    EXPECT_EQ(calculated_->count(), 2);
    EXPECT_EQ(FieldText("EditAnnuity"), Number("3000.00"));
}

using CloseTest = StartedWindowTest;

TEST_F(CloseTest, CloseSavesTheLastRunAndARestartShowsIt) {
    ConditionField* loan = Field(kTagInitialLoan);
    loan->setFocus(Qt::OtherFocusReason);
    loan->setCursorPosition(13);
    QTest::keyClick(loan, Qt::Key_0);
    QTest::keyClick(loan, Qt::Key_Return);
    ASSERT_EQ(loan->text(), Number("1000000.00"));
    // Typed but not yet calculated: the file gets the value of the last run.
    QTest::keyClick(loan, Qt::Key_7);

    window_->close();
    ASSERT_TRUE(QFile::exists(SettingsPath()));
    window_.reset();

    Start();
    EXPECT_EQ(FieldText("EditInitialLoan"), Number("1000000.00"));
    EXPECT_EQ(FieldText("EditAnnuity"), Number("15000.00"));
}

TEST_F(CloseTest, FailedSaveReportsTheFileClosesAndKeepsTheOldFile) {
    // A directory where the file should be: it cannot be replaced.
    window_->close();
    window_.reset();
    QFile::remove(SettingsPath());
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("velunara.INI")));
    OnNextModal<QMessageBox>([](QMessageBox* box) { box->accept(); });  // not read at start
    Start();

    QString shownText;
    OnNextModal<QMessageBox>([&shownText](QMessageBox* box) {
        shownText = box->text();
        box->accept();
    });
    window_->close();
    EXPECT_TRUE(shownText.contains(SettingsPath())) << shownText.toStdString();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(QFileInfo(SettingsPath()).isDir());
}

TEST_F(CloseTest, UnwritableSettingsFileKeepsItsContent) {
    if (!test_support::RunsWithoutPrivileges()) {
        return;
    }
    window_->close();
    window_.reset();
    QFile file(SettingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    ASSERT_TRUE(QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::ExeOwner));
    ASSERT_TRUE(QFile::setPermissions(SettingsPath(), QFile::ReadOwner));
    {
        QFile probe(dir_.filePath(QStringLiteral("probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            QFile::setPermissions(dir_.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            FAIL() << "file permissions are ignored";
        }
    }
    Start();
    ConditionField* loan = Field(kTagInitialLoan);
    loan->setFocus(Qt::OtherFocusReason);
    loan->setCursorPosition(13);
    QTest::keyClick(loan, Qt::Key_5);
    QTest::keyClick(loan, Qt::Key_Return);

    bool boxShown = false;
    OnNextModal<QMessageBox>([&boxShown](QMessageBox* box) {
        boxShown = true;
        box->accept();
    });
    window_->close();
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(boxShown);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST(ToolkitTranslations, DialogsAndMenusOfTheToolkitSpeakTheDesktopLanguage) {
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                       QStringLiteral("/qtbase_de.qm"))) {
        GTEST_SKIP() << "the toolkit's German translations are not installed";
    }
    QTranslator* german = Application::InstallToolkitTranslations(QLocale(QLocale::German));
    ASSERT_NE(german, nullptr);
    // The button texts of the colour dialog and of message boxes.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    QCoreApplication::removeTranslator(german);
    delete german;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

    // A language without translations installs nothing.
    EXPECT_EQ(Application::InstallToolkitTranslations(QLocale::c()), nullptr);
}

}  // namespace
}  // namespace velunara::test
