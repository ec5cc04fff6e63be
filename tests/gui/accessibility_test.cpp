// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology reads from the window, and its use with the keyboard alone.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QMenu>
#include <QMimeData>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/qt/page_control.h"
#include "pages/graph_page.h"
#include "pages/settings_page.h"
#include "pages/table_page.h"
#include "window_fixture.h"

namespace velunara::test {
namespace {

// Drives the started window as a screen reader and a keyboard user would. Accessible names,
// descriptions and states are read into a plain record, and the order in which Tab visits the
// widgets is collected as a list of object names. The tests compare these with fixed English and
// German texts, then change the language, currency, term or page and read again, since the texts
// must follow. The steps of a test build on each other: a language picked early stays in force for
// the expectations after it.
struct Announced {
    QString name;
    QString description;
    bool readOnly = false;
    bool focusable = false;
};

// Reads the widget through the interface Qt offers to assistive technology, not through its own
// properties. A widget without such an interface fails the test but does not end it: the empty
// record returned lets the caller's comparisons go on.
Announced Announce(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (face == nullptr) {
        ADD_FAILURE() << "no accessible interface for " << widget->objectName().toStdString();
        return {};
    }
    return {face->text(QAccessible::Name), face->text(QAccessible::Description),
            face->state().readOnly != 0, face->state().focusable != 0};
}

// The object names of the widgets the Tab key visits from `start` until it comes back.
QStringList TabWalk(QWidget* start, int limit = 40) {
    QStringList names;
    // Focus is then read back from the application, so the walk follows the widget that really
    // holds it.
    start->setFocus(Qt::TabFocusReason);
    QWidget* current = QApplication::focusWidget();
    // The limit ends a walk that never returns to its start, for example when Tab is caught in a
    // loop further on. A walk also ends when no widget has the focus.
    for (int i = 0; i < limit && current != nullptr; ++i) {
        // The name is taken before Tab is pressed, so the list begins with the start widget and
        // does not repeat it at the end. A widget without an object name adds an empty string.
        names.append(current->objectName());
        QTest::keyClick(current, Qt::Key_Tab);
        current = QApplication::focusWidget();
        if (current == start) {
            break;
        }
    }
    return names;
}

// Switches the language with the keyboard in the selector, as the user does.
void PickLanguage(QComboBox* selector, Qt::Key key) {
    // The key must reach the selector itself, as an arrow key changes the selection of the combo
    // box it is sent to.
    selector->setFocus();
    QTest::keyClick(selector, key);
}

using Accessibility = StartedWindowTest;

TEST_F(Accessibility, EveryFieldIsNamedByItsCaptionWithItsUnitInTheCurrentLanguage) {
    struct Row {
        const char* field;
        const char* english;
        const char* german;
        const char* unitEnglish;  // for the default loan: intervals 1, term 6 years 10 months
        const char* unitGerman;
        // True for the calculated fields, which must be announced as read-only; false for those
        // the user fills in.
        bool result;
    };
    const Row rows[] = {
        {"EditInitialLoan", "Initial loan", "Anfangs-Darlehen", "€", "€", false},
        {"EditNominalInterestRate", "Nominal interest rate", "nominaler Zinssatz", "%", "%", false},
        {"EditAnnuity", "Monthly rate (annuity)", "monatliche Belastung (Annuität)", "€", "€",
         false},
        {"EditInitialRepaymentRate", "Initial monthly repayment rate",
         "anfängliche monatliche Tilgungsrate", "%", "%", false},
        {"EditRepaymentInterval", "Repayment interval", "Tilgungsintervall", "month", "Monat",
         false},
        {"EditAnnualExtraRepayment", "Annual extraordinary repayment", "jährliche Sondertilgung",
         "€", "€", false},
        {"EditExtraRepaymentInterval", "Extraordinary repayment interval",
         "Sondertilgungsintervall", "month", "Monat", false},
        {"EditInflationRate", "Inflation rate", "Inflationsrate", "%", "%", false},
        {"EditMaxTermYears", "Maximum term of the loan (years)", "maximale Laufzeit (Jahre)",
         "years", "Jahre", false},
        {"EditMaxTermMonths", "Maximum term of the loan (months)", "maximale Laufzeit (Monate)",
         "months", "Monate", false},
        {"EditAnnualPayment", "Annual expenses", "jährliche Belastung", "€", "€", true},
        {"EditInterestSum", "Interest sum", "Summe aller Zinsen", "€", "€", true},
        {"EditInflationCorrectedInterestSum", "Interest sum (corrected for inflation)",
         "inflationsbereinigte Zinssumme", "€", "€", true},
        {"EditAnnuitySum", "Annuities sum", "Summe aller Annuitäten", "€", "€", true},
        {"EditInflationCorrectedAnnuitySum", "Annuities sum (corrected for inflation)",
         "inflationsbereinigte Annuitätensumme", "€", "€", true},
        {"EditRemainingLoan", "Remaining loan", "Rest-Darlehen", "€", "€", true},
        {"EditTermYears", "Term of the loan (years)", "Laufzeit (Jahre)", "years", "Jahre", true},
        {"EditTermMonths", "Term of the loan (months)", "Laufzeit (Monate)", "months", "Monate",
         true},
    };
    // Runs through all rows in one language. The caption is expected as the accessible name and
    // the unit as the description, so EditAnnuity reads "Monthly rate (annuity)" with "€".
    const auto check = [&](bool german) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.field);
            const Announced field = Announce(Find<QWidget>(row.field));
            EXPECT_EQ(field.name, QString::fromUtf8(german ? row.german : row.english));
            EXPECT_EQ(field.description,
                      QString::fromUtf8(german ? row.unitGerman : row.unitEnglish));
            EXPECT_EQ(field.readOnly, row.result);
        }
    };
    check(false);
    // One step down in the selector leads from English to German, and the same widgets are read
    // again without restarting the window.
    PickLanguage(Find<QComboBox>("ComboBoxLanguage"), Qt::Key_Down);
    check(true);

    // The descriptions follow the units: another currency, a singular term.
    window_->SettingsTab()->ComboBoxCurrency()->setEditText(QStringLiteral("USD"));
    // An input field and a result field are both checked, as the new currency has to reach the two
    // kinds alike.
    EXPECT_EQ(Announce(Field(kTagInitialLoan)).description, QStringLiteral("USD"));
    EXPECT_EQ(Announce(Find<QWidget>("EditRemainingLoan")).description, QStringLiteral("USD"));
    window_->Conditions()->WriteConditionField(kTagMaxTermYears, "  1");
    window_->Calculate(true);
    // German is still selected, and a term of 1 takes the singular: "Jahr", where the row above
    // expected "Jahre".
    EXPECT_EQ(Announce(Find<QWidget>("EditMaxTermYears")).description, QStringLiteral("Jahr"));
}

TEST_F(Accessibility, TableGraphAndCommandsAreNamedAndDescribed) {
    // A null description means that only the name is checked for that control.
    const auto expectNamed = [&](const char* control, const char* name, const char* description) {
        SCOPED_TRACE(control);
        const Announced announced = Announce(Find<QWidget>(control));
        EXPECT_EQ(announced.name, QString::fromUtf8(name));
        if (description != nullptr) {
            EXPECT_EQ(announced.description, QString::fromUtf8(description));
        }
    };
    // The table's description is the row of its column headings, which would otherwise be missing
    // for someone who cannot see them.
    expectNamed("ListMemo", "Repayment (table)", "Year Month Loan Interest Repayment in %");
    // The graph is an image, so its description has to put into words which curve belongs to which
    // axis and how long the term is.
    expectNamed("ImageGraph", "Repayment (graphic)",
                "Curves Loan (left axis), Interest and Repayment (right axis) over a term of "
                "6 years 10 months");
    // The command buttons: the hint without its shortcut as name, the whole hint as description.
    expectNamed("BitBtnSave", "Save conditions and repayment (table)",
                "Save conditions and repayment (table)\n(Ctrl+S)");
    expectNamed("BitBtnSaveAs", "Save conditions and repayment (table) with new file name",
                nullptr);
    expectNamed("BitBtnPrint", "Print conditions", nullptr);
    // The shortcut is dropped from the name but kept in the description, here in the same line;
    // for saving it stands on a line of its own.
    expectNamed("BitBtnHelp", "Help", "Help (F1)");
    expectNamed("BitBtnListHome", "To the top of the table", nullptr);
    expectNamed("ShapeColorLoan", "Curve loan", "Click here to change color");
    expectNamed("CheckBoxGraphBoldLoan", "Curve loan: bold", nullptr);
    expectNamed("CheckBoxOuterFrameVisible", "Outer frame: visible", nullptr);

    // On the graph tab the buttons act on the graphic (the tab as the user selects it).
    window_->Pages()->setCurrentWidget(window_->Graph());
    // The handler is called directly after the page is set, and the button names are read only
    // after it has run.
    window_->PageControlOnChange();
    expectNamed("BitBtnSave", "Save graphic", nullptr);
    expectNamed("BitBtnSaveAs", "Save graphic with new file name", nullptr);

    PickLanguage(Find<QComboBox>("ComboBoxLanguage"), Qt::Key_Down);
    window_->Pages()->setCurrentWidget(window_->Table());
    window_->PageControlOnChange();
    // Both the language and the page have changed since the first readings, so the save button
    // must name the table again, now in German.
    expectNamed("ListMemo", "Verlauf (Tabelle)", "Jahr Monat Restschuld Zinsen Tilgung in %");
    expectNamed("ImageGraph", "Verlauf (Grafik)",
                "Kurven Restdarlehen (linke Achse), Zinsen und Tilgung (rechte Achse) über eine "
                "Laufzeit von 6 Jahren 10 Monaten");
    expectNamed("BitBtnSaveAs", "Vorgaben und Verlauf (Tabelle) unter neuem Namen speichern",
                nullptr);
    expectNamed("BitBtnPrint", "Verlauf (Tabelle) drucken", nullptr);
    expectNamed("BitBtnHelp", "Hilfe", nullptr);
    expectNamed("BitBtnListHome", "Zum Tabellen-Anfang", nullptr);
    expectNamed("ShapeColorLoan", "Kurve Restdarlehen", nullptr);
    expectNamed("CheckBoxGraphBoldLoan", "Kurve Restdarlehen: fett", nullptr);
}

TEST_F(Accessibility, GraphIsReachedByTabAndItsMenuOpensWithTheMenuKey) {
    window_->Pages()->setCurrentWidget(window_->Graph());
    GraphImage* image = window_->Graph()->ImageGraph();
    QMenu* menu = window_->Graph()->PopupMenuImageGraph();
    // The tab bar has no object name, hence the empty first entry. Tab leads from it straight to
    // the graph, with no other stop between.
    EXPECT_EQ(TabWalk(window_->Pages()->tabBar()),
              (QStringList{QString(), QStringLiteral("ImageGraph")}));

    image->setFocus(Qt::TabFocusReason);
    // Emptied first, so that an image found on the clipboard later can only come from the menu
    // entry picked below.
    QApplication::clipboard()->clear();
    QTest::keyClick(image, Qt::Key_Menu);
    // The menu has to be on screen before keys are sent to it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // The menu opens over the graph, and the keyboard picks its entry.
    EXPECT_TRUE(image->rect().contains(image->mapFromGlobal(menu->pos())));
    // Down moves to an entry and Return triggers it, which also closes the menu.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_FALSE(menu->isVisible());
    // Asserted because the next line dereferences the pointer.
    ASSERT_NE(QApplication::clipboard()->mimeData(), nullptr);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasImage());

    // Shift+F10 does the same; Escape closes the menu again.
    QTest::keyClick(image, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // Escape is sent to the menu, which has to close without an entry being picked.
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(Accessibility, SettingsTabIsUsedWithTheKeyboardAlone) {
    window_->Pages()->setCurrentWidget(window_->SettingsTab());
    // The list fixes the tab order as well as the reach: a control added, removed or moved on this
    // page changes it. The empty last entry is a widget without an object name, visited after the
    // bottom margin.
    EXPECT_EQ(TabWalk(window_->SettingsTab()->ComboBoxLanguage()),
              (QStringList{"ComboBoxLanguage",
                           "ComboBoxCurrency",
                           "ComboBoxCsvSeparator",
                           "CSpinEditDelayTime",
                           "CheckBoxSaveSettings",
                           "ShapeColorFrame",
                           "CheckBoxOuterFrameVisible",
                           "ShapeColorLoan",
                           "CheckBoxGraphBoldLoan",
                           "ShapeColorInterest",
                           "CheckBoxGraphBoldInterest",
                           "ShapeColorRepayment",
                           "CheckBoxGraphBoldRepayment",
                           "ButtonPrinterSetup",
                           "ButtonPrinterFont",
                           "RadioButtonPortrait",
                           "CSpinEditMarginLeft",
                           "CSpinEditMarginRight",
                           "CSpinEditMarginTop",
                           "CSpinEditMarginBottom",
                           QString()}));

    // The separator box and the delay's spin edit take the arrow keys.
    QComboBox* separator = window_->SettingsTab()->ComboBoxCsvSeparator();
    separator->setFocus(Qt::TabFocusReason);
    QTest::keyClick(separator, Qt::Key_Up);
    // Read from the stored settings and not from the box, so the key press must have passed
    // through to them.
    EXPECT_EQ(window_->State().Stored.CsvSeparatorIndex, 2);
    QSpinBox* delay = window_->SettingsTab()->CSpinEditDelayTime();
    delay->setFocus(Qt::TabFocusReason);
    QTest::keyClick(delay, Qt::Key_Up);
    // The timer itself is asked, as a new number in the spin edit alone would have no effect on
    // the delay.
    EXPECT_EQ(window_->DelayTimer()->interval(), 600);

    // A colour square opens the colour dialog with Space; the colour chosen there is taken.
    QWidget* square = Find<QWidget>("ShapeColorLoan");
    square->setFocus(Qt::TabFocusReason);
    // The answer is set up before Space is pressed, as it has to be waiting when the dialog opens.
    OnNextModal<QColorDialog>([](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(0, 0, 128));
        dialog->accept();
    });
    QTest::keyClick(square, Qt::Key_Space);
    // The stored number holds blue in its highest byte and red in its lowest: 128 is 0x80, so
    // QColor(0, 0, 128) becomes 0x800000 and not 0x000080.
    EXPECT_EQ(window_->State().Stored.Graph.ColorLoan, 0x800000u);
}

}  // namespace
}  // namespace velunara::test
