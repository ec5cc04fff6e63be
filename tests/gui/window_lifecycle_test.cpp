// Start-up, delayed recalculation and close of the main window.
#include <QDir>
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
#include "window_fixture.h"

namespace velunara::test {
namespace {

QString Number(const char* number, int width = 16) {
    return QString::fromLatin1(number).rightJustified(width, QLatin1Char(' '));
}

using StartupTest = WindowTest;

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

TEST_F(StartupTest, StoredValueTooWideForItsFieldIsShownWholeAndKept) {
    window_->close();
    window_.reset();
    QFile file(SettingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Conditions]\r\nAnnualExtraRepayment=123456789012345\r\n");
    file.close();
    OpenWindow();
    EXPECT_EQ(FieldText("EditAnnualExtraRepayment"), QStringLiteral("123456789012345.00"));
    EXPECT_EQ(window_->State().Conditions.AnnualExtraRepayment, 123456789012345.0);
}

// Typing in the fields with a short delay.
class DelayTest : public WindowTest {
  protected:
    static constexpr int kDelay = 1000;

    void SetUp() override {
        WindowTest::SetUp();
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
    ConditionField* field = InitialLoanBeforeSeparator();
    QTest::keyClick(field, Qt::Key_1);
    EXPECT_TRUE(window_->DelayTimer()->isActive());
    QTest::qWait(kDelay / 3);
    EXPECT_EQ(calculated_->count(), 0);
    const int remainingBefore = window_->DelayTimer()->remainingTime();
    QTest::keyClick(field, Qt::Key_0);
    // The full delay counts again from the second key.
    EXPECT_GT(window_->DelayTimer()->remainingTime(), remainingBefore);
    EXPECT_GT(window_->DelayTimer()->remainingTime(), kDelay * 3 / 4);
    EXPECT_EQ(FieldText("EditAnnuity"), Number("1500.00"));

    QTRY_COMPARE_WITH_TIMEOUT(calculated_->count(), 1, 5000);
    EXPECT_EQ(FieldText("EditInitialLoan"), Number("10000010.00"));
    EXPECT_EQ(FieldText("EditAnnuity"), Number("150000.15"));
    // The derived annuity written back starts one more delay, which then changes nothing.
    QTRY_COMPARE_WITH_TIMEOUT(calculated_->count(), 2, 5000);
    QTest::qWait(kDelay + 200);
    EXPECT_EQ(calculated_->count(), 2);
    EXPECT_FALSE(window_->DelayTimer()->isActive());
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
    // Enter's own write-back restarts nothing.
    QTest::qWait(300);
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

    QTRY_VERIFY_WITH_TIMEOUT(calculated_->count() >= 1, 5000);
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
    QTRY_VERIFY_WITH_TIMEOUT(calculated_->count() >= 1, 5000);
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

using CloseTest = WindowTest;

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

    OpenWindow();
    EXPECT_EQ(FieldText("EditInitialLoan"), Number("1000000.00"));
    EXPECT_EQ(FieldText("EditAnnuity"), Number("15000.00"));
}

TEST_F(CloseTest, FailedSaveReportsTheFileClosesAndKeepsTheOldFile) {
    // A directory where the file should be: it cannot be replaced.
    window_->close();
    window_.reset();
    QFile::remove(SettingsPath());
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("velunara.INI")));
    OpenWindow();

    QString shownText;
    QTimer::singleShot(0, [&shownText] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shownText = box->text();
            box->accept();
        }
    });
    window_->close();
    EXPECT_TRUE(shownText.contains(SettingsPath())) << shownText.toStdString();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(QFileInfo(SettingsPath()).isDir());
}

TEST_F(CloseTest, UnwritableSettingsFileKeepsItsContent) {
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
            GTEST_SKIP() << "running with rights that ignore file permissions";
        }
    }
    OpenWindow();
    ConditionField* loan = Field(kTagInitialLoan);
    loan->setFocus(Qt::OtherFocusReason);
    loan->setCursorPosition(13);
    QTest::keyClick(loan, Qt::Key_5);
    QTest::keyClick(loan, Qt::Key_Return);

    bool boxShown = false;
    QTimer::singleShot(0, [&boxShown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxShown = true;
            box->accept();
        }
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
