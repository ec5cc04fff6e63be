// SPDX-License-Identifier: GPL-3.0-or-later
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "pages/compare_window.h"
#include "window_fixture.h"

namespace velunara::test {
namespace {

class OfferCostsTest : public WindowTest {
  protected:
    TFormCompare& Compare() const { return *window_->Compare(); }
    QTableWidget& Table() const { return *Compare().TableWidget(); }

    // The text of the row with this label in the column of an offer; "" without that row.
    QString CellText(const QString& label, int column) const {
        for (int row = 0; row < Table().rowCount(); ++row) {
            if (Table().verticalHeaderItem(row)->text() == label) {
                return Table().item(row, column)->text();
            }
        }
        return {};
    }
    void Type(const char* field, const QString& text) {
        auto* edit = Find<QLineEdit>(field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Two offers of 100,000 with 600 a month and 10 years fixed, at 3.8 % and 3.3 %.
    void TwoOffers() {
        LoanConditions c = window_->State().Conditions;
        c.InitialLoan = 100000;
        c.Annuity = 600;
        c.InflationRate = 0;
        c.MaxTermYears = 10;
        c.MaxTermMonths = 0;
        c.NominalInterestRate = 0.038;
        Compare().AddOffer(LimitGivenConditions(c, ConditionDriver::Annuity));
        c.NominalInterestRate = 0.033;
        Compare().AddOffer(LimitGivenConditions(c, ConditionDriver::Annuity));
    }
};

TEST_F(OfferCostsTest, TypedCostsEnterTheRatesOfTheSelectedOffer) {
    Start();
    TwoOffers();
    Compare().show();
    Compare().SelectOffer(1);
    // Without costs neither their rows nor the total cost are shown; both rates are compounded.
    EXPECT_EQ(CellText(QStringLiteral("Disagio"), 1), QString());
    EXPECT_EQ(CellText(QStringLiteral("Effective annual rate (fixed period)"), 1),
              QString::fromUtf8("\u2605 3.35 %"));

    // The 5 % disagio of the lower nominal rate (figures of the independent reference script)
    // hands the best rate to the other offer.
    Type("EditOfferDisagio", QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(Compare().Offers()[1].Costs.Disagio, 0.05);
    EXPECT_EQ(Compare().Offers()[0].Costs, LoanCosts{});
    EXPECT_EQ(CellText(QStringLiteral("Disagio"), 1), QStringLiteral("5.00 %"));
    EXPECT_EQ(CellText(QStringLiteral("Payout"), 1), QString::fromUtf8("95000.00 €"));
    EXPECT_EQ(CellText(QStringLiteral("Effective annual rate (until repaid)"), 1),
              QStringLiteral("3.99 %"));
    EXPECT_EQ(CellText(QStringLiteral("Effective annual rate (fixed period)"), 1),
              QStringLiteral("4.14 %"));
    EXPECT_EQ(CellText(QStringLiteral("Effective annual rate (fixed period)"), 0),
              QString::fromUtf8("\u2605 3.87 %"));
    EXPECT_EQ(CellText(QStringLiteral("Total cost until repaid (interest and fees)"), 1),
              QString::fromUtf8("\u2605 38952.26 €"));
    EXPECT_TRUE(Find<QLabel>("LabelCompareHint")->text().contains(QStringLiteral("disagio")));

    // Each offer shows its own costs.
    Compare().SelectOffer(0);
    EXPECT_EQ(Find<QLineEdit>("EditOfferDisagio")->text(), QStringLiteral("0.00"));
    Compare().SelectOffer(1);
    EXPECT_EQ(Find<QLineEdit>("EditOfferDisagio")->text(), QStringLiteral("5.00"));
}

TEST_F(OfferCostsTest, AnEntryOutsideItsRangeIsExplainedAndChangesNothing) {
    Start();
    TwoOffers();
    Compare().show();
    Compare().SelectOffer(0);
    Type("EditOfferFee", QStringLiteral("250"));
    ASSERT_DOUBLE_EQ(Compare().Offers()[0].Costs.Fee, 250.0);
    auto* error = Find<QLabel>("LabelOfferCostsError");
    for (const char* bad : {"abc", "-5", "-"}) {
        SCOPED_TRACE(bad);
        Type("EditOfferFee", QString::fromLatin1(bad));
        EXPECT_DOUBLE_EQ(Compare().Offers()[0].Costs.Fee, 250.0);
        EXPECT_TRUE(error->isVisible());
        EXPECT_EQ(error->text(),
                  QStringLiteral("Fee at payout: enter a number from 0 to 9999999999999.99."));
    }
    // Typed values apply as they are typed: "100.5" keeps "100", the last valid entry.
    Type("EditOfferDisagio", QStringLiteral("100.5"));
    EXPECT_TRUE(error->text().startsWith(QStringLiteral("Disagio:")));
    EXPECT_DOUBLE_EQ(Compare().Offers()[0].Costs.Disagio, 1.0);
    // Finishing the entry shows that value in the usual form.
    QTest::keyClick(Find<QLineEdit>("EditOfferDisagio"), Qt::Key_Return);
    EXPECT_EQ(Find<QLineEdit>("EditOfferDisagio")->text(), QStringLiteral("100.00"));
    EXPECT_FALSE(error->isVisible());
    // A disagio of 100 % leaves no payout: the rates do not exist.
    EXPECT_EQ(CellText(QStringLiteral("Effective annual rate (until repaid)"), 0),
              QStringLiteral("n/a"));
    EXPECT_EQ(CellText(QStringLiteral("Payout"), 0), QString::fromUtf8("-250.00 €"));
}

TEST_F(OfferCostsTest, TheFieldsSpeakTheUsersLanguageAndAreReachableByKeyboard) {
    Start();
    TwoOffers();
    Compare().show();
    Compare().SelectOffer(0);
    auto* selector = Find<QComboBox>("ComboBoxLanguage");
    selector->setFocus();
    QTest::keyClick(selector, Qt::Key_Down);
    EXPECT_EQ(Find<QGroupBox>("GroupOfferCosts")->title(), QStringLiteral("Kosten"));
    EXPECT_EQ(Find<QLineEdit>("EditOfferMonthlyFee")->accessibleName(),
              QString::fromUtf8("Kontoführungsgebühr je Monat"));
    EXPECT_EQ(Find<QLabel>("LabelOfferFee")->buddy(), Find<QLineEdit>("EditOfferFee"));
    // Tab runs through the three fields to the table.
    Compare().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Compare()));
    Find<QLineEdit>("EditOfferFee")->setFocus(Qt::TabFocusReason);
    for (const char* name : {"EditOfferDisagio", "EditOfferMonthlyFee"}) {
        QTest::keyClick(Compare().focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(Compare().focusWidget(), Find<QLineEdit>(name)) << name;
    }
    QTest::keyClick(Compare().focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(Compare().focusWidget(), &Table());
    Type("EditOfferMonthlyFee", QStringLiteral("4,50"));
    EXPECT_DOUBLE_EQ(Compare().Offers()[0].Costs.MonthlyFee, 4.5);
    EXPECT_EQ(CellText(QString::fromUtf8("Kontoführungsgebühr je Monat"), 0),
              QString::fromUtf8("4.50 €"));
}

}  // namespace
}  // namespace velunara::test
