#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QMessageBox>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "app/qt/page_control.h"
#include "compare/comparison_table.h"
#include "compare/qt/compare_window.h"
#include "files/text_file.h"
#include "window_fixture.h"

namespace velunara::test {
namespace {

class CompareTest : public WindowTest {
  protected:
    TFormCompare& Compare() const { return *window_->Compare(); }
    AppState& State() const { return window_->State(); }
    QTableWidget& Table() const { return *Compare().TableWidget(); }

    QString Header(int column) const {
        const QTableWidgetItem* item = Table().horizontalHeaderItem(column);
        return item != nullptr ? item->text() : QStringLiteral("<missing>");
    }
    // The cell of the row with this label in the column of an offer.
    QTableWidgetItem* Cell(const QString& label, int column) const {
        for (int row = 0; row < Table().rowCount(); ++row) {
            if (Table().verticalHeaderItem(row)->text() == label) {
                return Table().item(row, column);
            }
        }
        ADD_FAILURE() << "no row " << label.toStdString();
        return nullptr;
    }
    void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }

    // Types a new initial loan into the main window and lets Enter recalculate.
    void TypeLoan(const QString& digits) {
        ConditionField* field = Field(kTagInitialLoan);
        window_->Conditions()->FocusField(kTagInitialLoan, 3);  // just before the separator
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(field, Qt::Key_Backspace);
        }
        QTest::keyClicks(field, digits);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

TEST_F(CompareTest, CtrlKOpensTheWindowAndIsConsumedOnlyForThis) {
    TFormMain& window = Start();
    const QSize size = window.size();
    const QString loan = FieldText("EditInitialLoan");
    ASSERT_FALSE(Compare().isVisible());
    QTest::keyClick(Field(kTagInitialLoan), Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(Compare().isVisible());
    EXPECT_EQ(FieldText("EditInitialLoan"), loan);
    EXPECT_EQ(window.size(), size);
    EXPECT_FALSE(window.DelayTimer()->isActive());
    EXPECT_EQ(Compare().windowTitle(), QStringLiteral("Compare offers"));

    // The context menu of the conditions tab offers the same, and adding at once.
    Compare().hide();
    auto* open = Find<QAction>("PopupMenuDataCompare");
    auto* add = Find<QAction>("PopupMenuDataAddOffer");
    ASSERT_TRUE(open && add);
    EXPECT_TRUE(window.Conditions()->actions().contains(open));
    EXPECT_EQ(open->text(), QStringLiteral("Compare offers..."));
    add->trigger();
    EXPECT_TRUE(Compare().isVisible());
    EXPECT_EQ(Compare().Offers().size(), 1u);
}

TEST_F(CompareTest, AddRenameRemoveAndTheBestValues) {
    Start();
    Click("ButtonAddOffer");
    ASSERT_EQ(Table().columnCount(), 1);
    EXPECT_EQ(Header(0), QStringLiteral("Offer 1"));
    // The column shows what the main window shows, formatted as its fields.
    EXPECT_EQ(Cell(QStringLiteral("Interest sum"), 0)->text(),
              FieldText("EditInterestSum").trimmed() + QString::fromUtf8(" €"));
    EXPECT_EQ(Cell(QStringLiteral("Remaining loan"), 0)->text(),
              FieldText("EditRemainingLoan").trimmed() + QString::fromUtf8(" €"));

    TypeLoan(QStringLiteral("50000"));
    Click("ButtonAddOffer");
    ASSERT_EQ(Table().columnCount(), 2);
    EXPECT_EQ(Header(1), QStringLiteral("Offer 2"));
    EXPECT_EQ(Compare().SelectedOffer(), 1);
    EXPECT_EQ(Cell(QStringLiteral("Initial loan"), 1)->text(), QString::fromUtf8("50000.00 €"));
    // The smaller loan costs less interest: marked with a sign, bold, and for screen readers.
    QTableWidgetItem* best = Cell(QStringLiteral("Interest sum"), 1);
    EXPECT_TRUE(best->text().startsWith(QString::fromUtf8("\u2605 ")));
    EXPECT_TRUE(best->font().bold());
    EXPECT_TRUE(best->data(Qt::AccessibleTextRole)
                    .toString()
                    .endsWith(QStringLiteral("best value of the row")));
    EXPECT_FALSE(
        Cell(QStringLiteral("Interest sum"), 0)->text().startsWith(QString::fromUtf8("\u2605")));
    EXPECT_FALSE(Cell(QStringLiteral("Initial loan"), 1)->font().bold());

    // Rename the selected offer by typing its name.
    auto* name = Find<QLineEdit>("EditOfferName");
    EXPECT_EQ(name->text(), QStringLiteral("Offer 2"));
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Bank B"));
    EXPECT_EQ(Header(1), QStringLiteral("Bank B"));
    EXPECT_EQ(Compare().Offers()[1].Name, "Bank B");
    EXPECT_EQ(name->text(), QStringLiteral("Bank B"));
    // An emptied name returns to the default name when the field is left.
    name->clear();
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(Header(1), QStringLiteral("Offer 2"));

    Compare().SelectOffer(0);
    Click("ButtonRemoveOffer");
    ASSERT_EQ(Table().columnCount(), 1);
    EXPECT_EQ(Header(0), QStringLiteral("Offer 2"));
    // A new offer does not take a name that is in use.
    Click("ButtonAddOffer");
    EXPECT_EQ(Header(1), QStringLiteral("Offer 3"));
}

TEST_F(CompareTest, AtMostEightOffers) {
    Start();
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(Compare().AddOffer(State().Conditions));
    }
    EXPECT_FALSE(Find<QPushButton>("ButtonAddOffer")->isEnabled());
    OnNextModal<QMessageBox>([](QMessageBox* box) { box->accept(); });
    EXPECT_FALSE(Compare().AddOffer(State().Conditions));
    EXPECT_EQ(Compare().Offers().size(), 8u);
}

TEST_F(CompareTest, ShowInMainWindowKeepsTheOffersAnnuity) {
    Start();
    LoanConditions offer = State().Conditions;
    offer.Annuity = 2345.67;  // the repayment rate 1.85 % would give 2350.00
    Compare().AddOffer(offer);
    Compare().SelectOffer(0);
    Click("ButtonShowOffer");
    EXPECT_EQ(FieldText("EditAnnuity").trimmed(), QStringLiteral("2345.67"));
    EXPECT_EQ(FieldText("EditInitialRepaymentRate").trimmed(), QStringLiteral("1.85"));
    EXPECT_DOUBLE_EQ(State().Conditions.Annuity, 2345.67);
    EXPECT_FALSE(window_->DelayTimer()->isActive());
    QCoreApplication::processEvents();
    EXPECT_FALSE(window_->DelayTimer()->isActive());
    // The main window's results are the offer's column.
    EXPECT_EQ(Cell(QStringLiteral("Interest sum"), 0)->text(),
              FieldText("EditInterestSum").trimmed() + QString::fromUtf8(" €"));
    EXPECT_EQ(window_->Pages()->currentWidget(), window_->Conditions());
}

TEST_F(CompareTest, LanguageSwitchTranslatesTheWindowAndDefaultNames) {
    Start();
    Compare().AddOffer(State().Conditions);
    Compare().AddOffer(State().Conditions);
    Compare().RenameOffer(1, QStringLiteral("Bank B"));
    auto* selector = Find<QComboBox>("ComboBoxLanguage");
    selector->setFocus();
    QTest::keyClick(selector, Qt::Key_Down);
    EXPECT_EQ(Compare().windowTitle(), QStringLiteral("Angebote vergleichen"));
    EXPECT_EQ(Find<QPushButton>("ButtonAddOffer")->text(),
              QString::fromUtf8("Aktuelle Vorgaben hinzufügen"));
    EXPECT_EQ(Find<QPushButton>("ButtonShowOffer")->text(),
              QStringLiteral("Im Hauptfenster anzeigen"));
    EXPECT_EQ(Find<QAction>("PopupMenuDataCompare")->text(),
              QStringLiteral("Angebote vergleichen..."));
    EXPECT_EQ(Header(0), QStringLiteral("Angebot 1"));
    EXPECT_EQ(Header(1), QStringLiteral("Bank B"));
    EXPECT_NE(Cell(QStringLiteral("effektiver Jahreszins (bis zur Tilgung)"), 0), nullptr);
    EXPECT_EQ(Table().accessibleName(), QStringLiteral("Vergleichstabelle"));
    EXPECT_EQ(Find<QLineEdit>("EditOfferName")->accessibleName(),
              QStringLiteral("Name des Angebots"));
}

TEST_F(CompareTest, OffersSurviveARestartOnlyWhenSavingIsOn) {
    Start();
    Compare().AddOffer(State().Conditions);
    Compare().AddOffer(State().Conditions);
    Compare().RenameOffer(0, QStringLiteral("Bank A"));
    Close();
    EXPECT_TRUE(ReadSettings().contains(QStringLiteral("[Offers]\r\nCount=2\r\nOffer1=")));

    Start();
    ASSERT_EQ(Compare().Offers().size(), 2u);
    EXPECT_EQ(Compare().Offers()[0].Name, "Bank A");
    EXPECT_EQ(Header(1), QStringLiteral("Offer 2"));
    Compare().RemoveOffer(0);
    State().Stored.SaveSettingsFlag = false;
    Close();
    Start();
    EXPECT_EQ(Compare().Offers().size(), 2u);
}

TEST_F(CompareTest, SavesTheTableAsCsvAndCopiesAndSavesTheGraph) {
    WriteSettings(QStringLiteral("[General]\nCsvSeparatorIndex=2\n"));
    Start();
    Compare().AddOffer(State().Conditions);
    Compare().show();
    const QString csv = dir_.filePath(QStringLiteral("offers.csv"));
    ASSERT_TRUE(Compare().SaveTableCsv(csv));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes, QByteArray::fromStdString(EncodeTextLines(Compare().CsvLines())));
    EXPECT_TRUE(bytes.startsWith("Parameter,Offer 1,Unit,Best\r\n"));

    OnNextModal<QMessageBox>([](QMessageBox* box) { box->accept(); });
    EXPECT_FALSE(Compare().SaveTableCsv(dir_.filePath(QStringLiteral("missing/offers.csv"))));

    QApplication::clipboard()->clear();
    Compare().CopyGraph();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasImage());
    EXPECT_EQ(data->data(QStringLiteral("image/x-emf")).mid(40, 4), QByteArray(" EMF"));
    EXPECT_TRUE(data->data(QStringLiteral("image/svg+xml")).contains("<svg"));

    for (const auto& [name, index] :
         {std::pair{"graph.bmp", 1}, std::pair{"graph.emf", 2}, std::pair{"graph.svg", 3}}) {
        const QString path = dir_.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(Compare().SaveGraphicFile(path, index)) << name;
        EXPECT_GT(QFileInfo(path).size(), 100) << name;
    }

    // Printing goes through the printing of the main window, here into a PDF file.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir_.filePath(QStringLiteral("offers.pdf"));
    printer.setOutputFileName(pdf);
    EXPECT_TRUE(Compare().PrintComparison(printer));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

// An offer that is capped before it is repaid pays less interest only because it is not repaid:
// its interest sum is not marked, and the hint of the marked value names what it was compared
// with. The whole-life rows follow the results.
TEST_F(CompareTest, MarksCompareLikeWithLikeAndTheHintSaysWithWhat) {
    Start();
    const auto offer = [](const char* name, int maxYears, std::optional<double> followUp) {
        LoanConditions c;
        c.InitialLoan = 250000;
        c.NominalInterestRate = 0.035;
        c.InitialRepaymentRate = 0.02;
        c.MaxTermYears = maxYears;
        Offer o{name, LimitOfferConditions(c, false), {}};
        o.Details.FollowUpRate = followUp;
        return o;
    };
    Compare().SetOffers({offer("Full", 20, std::nullopt), offer("Capped", 1, std::nullopt),
                         offer("Never", 1, 0.40)});
    const QString star = QString::fromUtf8("\u2605");
    QTableWidgetItem* full = Cell(QStringLiteral("Interest sum"), 0);
    ASSERT_TRUE(full && Cell(QStringLiteral("Interest sum"), 1));
    EXPECT_TRUE(full->text().startsWith(star));
    EXPECT_FALSE(Cell(QStringLiteral("Interest sum"), 1)->text().startsWith(star));
    EXPECT_FALSE(Cell(QStringLiteral("Term of the loan"), 1)->text().startsWith(star));
    EXPECT_EQ(full->toolTip(),
              QStringLiteral("lowest among the offers repaid within their maximum term: Full"));
    EXPECT_EQ(Cell(QStringLiteral("Remaining loan"), 0)->toolTip(),
              QStringLiteral("lowest of all offers: Full, Capped, Never"));

    QTableWidgetItem* never = Cell(QStringLiteral("Total interest to full repayment"), 2);
    ASSERT_TRUE(never);
    EXPECT_EQ(never->text(), QStringLiteral("not repaid"));
    // Over their whole lives Full and Capped cost the same (the fixed rate continues): nothing to
    // choose between them, and Never is not compared.
    for (const int column : {0, 1}) {
        EXPECT_FALSE(Cell(QStringLiteral("Total interest to full repayment"), column)
                         ->text()
                         .startsWith(star));
    }
}

}  // namespace
}  // namespace velunara::test
