// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLibraryInfo>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "app/qt/page_control.h"
#include "pages/graph_page.h"
#include "pages/language_combo_box.h"
#include "widgets/language_applier.h"
#include "window_fixture.h"

namespace velunara::test {
namespace {

QString TabText(TFormMain& window, const char* page) {
    QWidget* sheet = window.findChild<QWidget*>(QString::fromLatin1(page));
    return sheet != nullptr ? window.Pages()->tabText(window.Pages()->indexOf(sheet)) : QString();
}

// Switches the language with the keyboard in the selector, as the user does.
void PickLanguage(QComboBox* selector, Qt::Key key) {
    selector->setFocus();
    QTest::keyClick(selector, key);
}

using LanguageSwitch = WindowTest;

TEST_F(LanguageSwitch, WholeWindowFollowsTheSelectorWithoutRecalculating) {
    WriteSettings(QStringLiteral("[General]\nCsvSeparatorIndex=0\n"));
    TFormMain& window = Start();
    auto* selector = Find<QComboBox>("ComboBoxLanguage");
    auto* separator = Find<QComboBox>("ComboBoxCsvSeparator");
    ASSERT_TRUE(selector && separator);

    EXPECT_EQ(window.windowTitle(), QStringLiteral(" Velunara"));
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("Velunara"));
    EXPECT_EQ(LabelText("LabelInitialLoan"), QStringLiteral("Initial loan"));
    EXPECT_EQ(separator->currentText(), QStringLiteral("Space character"));

    // The user picks the semicolon, then German.
    separator->setCurrentIndex(3);
    const QString annuity = Find<QWidget>("EditAnnuity")->property("text").toString();
    window.State().Conditions.Annuity = -1;  // a recalculation would overwrite this
    PickLanguage(selector, Qt::Key_Down);

    EXPECT_EQ(window.State().LanguageIndex, 1);
    EXPECT_EQ(window.windowTitle(), QStringLiteral(" Velunarik"));
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("Velunarik"));
    // A sample from every tab.
    EXPECT_EQ(TabText(window, "TabSheetData"), QStringLiteral("Vorgaben"));
    EXPECT_EQ(LabelText("LabelInitialLoan"), QStringLiteral("Anfangs-Darlehen"));
    EXPECT_EQ(LabelText("LabelInflationCorrectedAnnuitySum"),
              QString::fromUtf8("inflationsbereinigte Annuitätensumme"));
    EXPECT_EQ(TabText(window, "TabSheetTable"), QStringLiteral("Verlauf (Tabelle)"));
    EXPECT_EQ(LabelText("ListLabelHeadLine"),
              QStringLiteral(" Jahr  Monat    Restschuld      Zinsen     Tilgung     in %"));
    EXPECT_EQ(TabText(window, "TabSheetGraph"), QStringLiteral("Verlauf (Grafik)"));
    EXPECT_EQ(Find<QAction>("PopupMenuImageGraphCopy")->text(),
              QStringLiteral("Grafik in die Zwischenablage kopieren"));
    EXPECT_EQ(TabText(window, "TabSheetSettings"), QStringLiteral("Einstellungen"));
    EXPECT_EQ(LabelText("LabelDelayTime"), QString::fromUtf8("Berechnungsverzögerungszeit in ms"));
    EXPECT_EQ(Find<QAbstractButton>("CheckBoxSaveSettings")->text(),
              QStringLiteral("Vorgaben und Einstellungen speichern"));
    // Hints keep their line breaks.
    EXPECT_EQ(separator->toolTip(),
              QStringLiteral("Trennzeichen zwischen den\nDatenfeldern der CSV-Datei"));
    EXPECT_EQ(
        Find<QWidget>("BitBtnSaveAs")->toolTip(),
        QStringLiteral("Vorgaben und Verlauf (Tabelle)\nunter neuem Namen speichern\n(Strg+U)"));
    EXPECT_EQ(Find<QWidget>("BitBtnHelp")->toolTip(), QStringLiteral("Hilfe (F1)"));
    // The chosen separator survives the new entry texts.
    EXPECT_EQ(separator->currentText(), QStringLiteral("Semikolon"));
    EXPECT_EQ(window.State().Stored.CsvSeparatorIndex, 3);
    // The selector's entries are the same in both languages.
    EXPECT_EQ(selector->itemText(0), QStringLiteral("English"));
    EXPECT_EQ(selector->itemText(1), QStringLiteral("Deutsch"));
    EXPECT_TRUE(window.HelpFile().endsWith(QStringLiteral("/German.hlp")))
        << window.HelpFile().toStdString();
    // Nothing was recalculated.
    EXPECT_EQ(window.State().Conditions.Annuity, -1);
    EXPECT_EQ(Find<QWidget>("EditAnnuity")->property("text").toString(), annuity);

    PickLanguage(selector, Qt::Key_Up);
    EXPECT_EQ(window.windowTitle(), QStringLiteral(" Velunara"));
    EXPECT_EQ(TabText(window, "TabSheetGraph"), QStringLiteral("Repayment (graphic)"));
    EXPECT_EQ(
        Find<QWidget>("BitBtnSaveAs")->toolTip(),
        QStringLiteral("Save conditions and repayment (table)\nwith new file name\n(Ctrl+U)"));
    EXPECT_EQ(separator->currentText(), QStringLiteral("Semicolon"));
    EXPECT_TRUE(window.HelpFile().endsWith(QStringLiteral("/English.hlp")));
}

TEST_F(LanguageSwitch, GraphIsRedrawnInTheNewLanguageAtOnce) {
    TFormMain& window = Start();
    window.Pages()->setCurrentWidget(window.Graph());
    const QImage english = window.Graph()->ImageGraph()->Bitmap().copy();
    ASSERT_FALSE(english.isNull());

    PickLanguage(Find<QComboBox>("ComboBoxLanguage"), Qt::Key_Down);
    const QImage german = window.Graph()->ImageGraph()->Bitmap().copy();
    EXPECT_EQ(german.size(), english.size());
    EXPECT_NE(german, english);  // axis title and legend changed

    PickLanguage(Find<QComboBox>("ComboBoxLanguage"), Qt::Key_Up);
    EXPECT_EQ(window.Graph()->ImageGraph()->Bitmap(), english);
}

TEST_F(LanguageSwitch, UnitLabelsAreSingularExactlyForOne) {
    // One year of maximum term: the loan is not repaid, the term is 1 year 0 months.
    WriteSettings(
        QStringLiteral("[Conditions]\nRepaymentInterval=1\nExtraRepaymentInterval=2\n"
                       "MaxTermYears=1\nMaxTermMonths=0\n"));
    TFormMain& window = Start();
    ASSERT_EQ(window.State().Results.TermYears, 1);
    ASSERT_EQ(window.State().Results.TermMonths, 0);

    struct Expected {
        const char* label;
        const char* english;
        const char* german;
    };
    const Expected expected[] = {
        {"LabelRepaymentIntervalUnit", "month ", "Monat "},
        {"LabelExtraRepaymentIntervalUnit", "months", "Monate"},
        {"LabelMaxTermYearsUnit", "year ", "Jahr "},
        {"LabelMaxTermMonthsUnit", "months", "Monate"},
        {"LabelTermYearsUnit", "year ", "Jahr "},
        {"LabelTermMonthsUnit", "months", "Monate"},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(LabelText(e.label), QString::fromLatin1(e.english)) << e.label;
    }
    PickLanguage(Find<QComboBox>("ComboBoxLanguage"), Qt::Key_Down);
    for (const Expected& e : expected) {
        EXPECT_EQ(LabelText(e.label), QString::fromLatin1(e.german)) << e.label;
    }
}

TEST_F(LanguageSwitch, StoredLanguageOutsideTheTwoStartsInEnglishAndIsStoredAsEnglish) {
    WriteSettings(QStringLiteral("[General]\nLanguage=7\n"));
    TFormMain& window = Start();
    EXPECT_EQ(window.State().LanguageIndex, 0);
    EXPECT_EQ(Find<QComboBox>("ComboBoxLanguage")->currentIndex(), 0);
    EXPECT_EQ(window.windowTitle(), QStringLiteral(" Velunara"));
    EXPECT_EQ(LabelText("LabelInitialLoan"), QStringLiteral("Initial loan"));
    Close();
    EXPECT_TRUE(ReadSettings().contains(QStringLiteral("Language=0\r\n")));
}

TEST_F(LanguageSwitch, ConditionsViewReadsWhatTheTabShowsInItsLanguage) {
    WriteSettings(QStringLiteral("[General]\nCurrency=$\n[Conditions]\nRepaymentInterval=1\n"));
    TFormMain& window = Start();
    PickLanguage(Find<QComboBox>("ComboBoxLanguage"), Qt::Key_Down);
    const ConditionsView view = window.CurrentConditionsView();

    const char* const labels[] = {"LabelInitialLoan",
                                  "LabelNominalInterestRate",
                                  "LabelAnnuity",
                                  "LabelInitialRepaymentRate",
                                  "LabelRepaymentInterval",
                                  "LabelAnnualExtraRepayment",
                                  "LabelExtraRepaymentInterval",
                                  "LabelInflationRate",
                                  "LabelMaxTerm",
                                  "LabelAnnualPayment",
                                  "LabelInterestSum",
                                  "LabelInflationCorrectedInterestSum",
                                  "LabelAnnuitySum",
                                  "LabelInflationCorrectedAnnuitySum",
                                  "LabelRemainingLoan",
                                  "LabelTerm"};
    ASSERT_EQ(view.labels.size(), std::size(labels));
    for (size_t i = 0; i < std::size(labels); ++i) {
        EXPECT_EQ(QString::fromStdString(view.labels[i]), LabelText(labels[i])) << labels[i];
    }
    const char* const fields[] = {"EditInitialLoan",
                                  "EditNominalInterestRate",
                                  "EditAnnuity",
                                  "EditInitialRepaymentRate",
                                  "EditRepaymentInterval",
                                  "EditAnnualExtraRepayment",
                                  "EditExtraRepaymentInterval",
                                  "EditInflationRate",
                                  "EditMaxTermYears",
                                  "EditMaxTermMonths",
                                  "EditAnnualPayment",
                                  "EditInterestSum",
                                  "EditInflationCorrectedInterestSum",
                                  "EditAnnuitySum",
                                  "EditInflationCorrectedAnnuitySum",
                                  "EditRemainingLoan",
                                  "EditTermYears",
                                  "EditTermMonths"};
    ASSERT_EQ(view.fields.size(), std::size(fields));
    for (size_t i = 0; i < std::size(fields); ++i) {
        EXPECT_EQ(QString::fromStdString(view.fields[i]), FieldText(fields[i])) << fields[i];
    }
    EXPECT_EQ(QString::fromStdString(view.repaymentIntervalUnit),
              LabelText("LabelRepaymentIntervalUnit"));
    EXPECT_EQ(view.repaymentIntervalUnit, "Monat ");
    EXPECT_EQ(QString::fromStdString(view.extraRepaymentIntervalUnit),
              LabelText("LabelExtraRepaymentIntervalUnit"));
    EXPECT_EQ(QString::fromStdString(view.maxTermYearsUnit), LabelText("LabelMaxTermYearsUnit"));
    EXPECT_EQ(QString::fromStdString(view.maxTermMonthsUnit), LabelText("LabelMaxTermMonthsUnit"));
    EXPECT_EQ(QString::fromStdString(view.termYearsUnit), LabelText("LabelTermYearsUnit"));
    EXPECT_EQ(QString::fromStdString(view.termMonthsUnit), LabelText("LabelTermMonthsUnit"));
    EXPECT_EQ(view.currency, "$");
}

TEST_F(LanguageSwitch, TheToolkitsDialogsAndButtonsFollowTheChosenLanguage) {
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                       QStringLiteral("/qtbase_de.qm"))) {
        GTEST_SKIP() << "the toolkit's German translations are not installed";
    }
    // The test runs on an English desktop: German comes only from the program's choice.
    WriteSettings(QStringLiteral("[General]\nLanguage=1\n"));
    Start();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    PickLanguage(Find<QComboBox>("ComboBoxLanguage"), Qt::Key_Up);
    ASSERT_EQ(window_->State().LanguageIndex, 0);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    PickLanguage(Find<QComboBox>("ComboBoxLanguage"), Qt::Key_Down);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    Close();
    UseToolkitLanguage(0);  // the later tests expect the toolkit in English
}

TEST(LanguageCaptions, ControlsAddedLaterGetTheirTextsByName) {
    // Printer controls as a later page would build them: a radio group and a titled group.
    QWidget root;
    auto* orientation = new QGroupBox(&root);
    orientation->setObjectName(QStringLiteral("RadioGroupPageOrientation"));
    auto* portrait = new QRadioButton(orientation);
    auto* landscape = new QRadioButton(orientation);
    auto* margins = new QGroupBox(&root);
    margins->setObjectName(QStringLiteral("GroupBoxPageSize"));
    auto* top = new QLabel(margins);
    top->setObjectName(QStringLiteral("LabelMarginTop"));
    auto* setup = new QPushButton(&root);
    setup->setObjectName(QStringLiteral("ButtonPrinterSetup"));

    ApplyCaptions(&root, 1);
    EXPECT_EQ(orientation->title(), QStringLiteral(" Drucker-Seitenausrichtung "));
    EXPECT_EQ(portrait->text(), QStringLiteral("Hochformat"));
    EXPECT_EQ(landscape->text(), QStringLiteral("Querformat"));
    EXPECT_EQ(margins->title(), QString::fromUtf8(" Drucker-Seitenränder in mm "));
    EXPECT_EQ(top->text(), QStringLiteral("oben"));
    EXPECT_EQ(setup->text(), QStringLiteral("Drucker einrichten"));
}

TEST(LanguagePictures, DrawnWithTransparentCornerColourAndTextBeside) {
    const std::array<QImage, 2> pictures = LoadLanguagePictures();
    ASSERT_EQ(pictures[1].size(), QSize(18, 18));
    ASSERT_EQ(pictures[0].size(), QSize(18, 18));
    EXPECT_EQ(pictures[0].pixelColor(0, 17), QColor(192, 192, 192));

    QImage canvas(120, 24, QImage::Format_ARGB32);
    canvas.fill(Qt::black);
    const QColor background(10, 200, 30);
    {
        QPainter painter(&canvas);
        ComboBoxLanguageOnDrawItem(painter, pictures[1], QStringLiteral("Deutsch"),
                                   QRect(0, 0, 120, 24), background, Qt::black);
    }
    // Picture at left 2, top (0 + 24 - 18) / 2 = 3: two silver rows, now background, then black.
    EXPECT_EQ(canvas.pixelColor(2, 3), background);
    EXPECT_EQ(canvas.pixelColor(2, 4), background);
    EXPECT_EQ(canvas.pixelColor(2, 5), QColor(Qt::black));
    EXPECT_EQ(canvas.pixelColor(19, 10), QColor(0xDD, 0, 0));
    EXPECT_EQ(canvas.pixelColor(20, 10), background);
    // The text starts at the item's left + picture width + 8 = 26.
    bool textBefore = false;
    bool textAfter = false;
    for (int x = 20; x < 120; ++x) {
        for (int y = 0; y < 24; ++y) {
            if (canvas.pixelColor(x, y) != background) {
                (x < 26 ? textBefore : textAfter) = true;
            }
        }
    }
    EXPECT_FALSE(textBefore);
    EXPECT_TRUE(textAfter);
}

TEST(LanguagePictures, MissingPictureLeavesAnEmptyOne) {
    const std::array<QImage, 2> pictures = LoadLanguagePictures(QStringLiteral(":/NoSuchBanner"));
    EXPECT_TRUE(pictures[0].isNull());
    EXPECT_TRUE(pictures[1].isNull());

    // Without a picture only the background is drawn.
    QImage canvas(60, 20, QImage::Format_ARGB32);
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        ComboBoxLanguageOnDrawItem(painter, pictures[0], QStringLiteral("English"),
                                   QRect(0, 0, 60, 20), Qt::white, Qt::black);
    }
    for (int x = 0; x < 60; ++x) {
        EXPECT_EQ(canvas.pixelColor(x, 10), QColor(Qt::white));
    }
}

}  // namespace
}  // namespace velunara::test
