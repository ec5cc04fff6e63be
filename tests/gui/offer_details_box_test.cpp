// SPDX-License-Identifier: GPL-3.0-or-later
// The editors of an offer's details and costs change only what was edited: every other value
// stays exactly as it was given, also one that no control shows or that a control cannot hold.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include "pages/offer_costs_editor.h"
#include "pages/offer_details_box.h"

namespace velunara::test {
namespace {

// Every detail set: two special repayments, repayment-free months, a target term (which no
// control shows), a follow-up rate of 150 % (beyond the rate box's 99.99 %), a given annuity, and
// years for the instalment choice not selected.
LoanDetails StoredDetails() {
    LoanDetails d;
    d.SpecialRepayments = {{12, 1000.25}, {30, 2500.0}};
    d.RepaymentFreeMonths = 4;
    d.PayoffYears = 15;
    d.FollowUpRate = 1.5;
    d.FollowUpChoice = FollowUpInstalment::Given;
    d.FollowUpAnnuity = 1234.56;
    d.FollowUpYears = 7;
    return d;
}

class OfferDetailsBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        box_.ShowDetails(StoredDetails());
        box_.show();
    }

  public:  // for the edits of the case table
    template <typename T>
    T* Find(const char* name) {
        T* found = box_.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Types into a spin box over what it shows, as the user does.
    void Type(QAbstractSpinBox* spin, const QString& text) {
        spin->setFocus(Qt::TabFocusReason);
        spin->selectAll();
        QTest::keyClicks(spin, text);
    }

  protected:
    OfferDetailsBox box_;
};

TEST_F(OfferDetailsBoxTest, EditingOneControlChangesOnlyItsDetail) {
    struct Case {
        const char* control;
        std::function<void(OfferDetailsBoxTest&)> edit;
        std::function<void(LoanDetails&)> expected;  // what the edit changes of the stored ones
    };
    const Case cases[] = {
        {"special repayment amount",
         [](OfferDetailsBoxTest& t) {
             t.Find<QTableWidget>("TableSpecialRepayments")
                 ->item(1, 1)
                 ->setData(Qt::EditRole, 3000.5);
         },
         [](LoanDetails& d) { d.SpecialRepayments[1].Amount = 3000.5; }},
        {"add special repayment",
         [](OfferDetailsBoxTest& t) {
             QTest::mouseClick(t.Find<QPushButton>("ButtonAddSpecialRepayment"), Qt::LeftButton);
         },
         [](LoanDetails& d) {
             d.SpecialRepayments.push_back({42, 0.0});
         }},
        {"remove special repayment",
         [](OfferDetailsBoxTest& t) {
             t.Find<QTableWidget>("TableSpecialRepayments")->setCurrentCell(0, 0);
             QTest::mouseClick(t.Find<QPushButton>("ButtonRemoveSpecialRepayment"), Qt::LeftButton);
         },
         [](LoanDetails& d) { d.SpecialRepayments.erase(d.SpecialRepayments.begin()); }},
        {"repayment-free months",
         [](OfferDetailsBoxTest& t) { t.Type(t.Find<QSpinBox>("SpinRepaymentFreeMonths"), "3"); },
         [](LoanDetails& d) { d.RepaymentFreeMonths = 3; }},
        {"follow-up rate off",
         [](OfferDetailsBoxTest& t) {
             QTest::keyClick(t.Find<QCheckBox>("CheckFollowUpRate"), Qt::Key_Space);
         },
         [](LoanDetails& d) { d.FollowUpRate.reset(); }},
        {"follow-up rate off and on again",
         [](OfferDetailsBoxTest& t) {
             QTest::keyClick(t.Find<QCheckBox>("CheckFollowUpRate"), Qt::Key_Space);
             QTest::keyClick(t.Find<QCheckBox>("CheckFollowUpRate"), Qt::Key_Space);
         },
         [](LoanDetails&) {}},
        {"follow-up rate",
         [](OfferDetailsBoxTest& t) { t.Type(t.Find<QDoubleSpinBox>("SpinFollowUpRate"), "7"); },
         [](LoanDetails& d) { d.FollowUpRate = 0.07; }},
        {"instalment then",
         [](OfferDetailsBoxTest& t) {
             QTest::keyClick(t.Find<QComboBox>("ComboFollowUpInstalment"), Qt::Key_Up);
         },
         [](LoanDetails& d) { d.FollowUpChoice = FollowUpInstalment::Unchanged; }},
        {"monthly annuity then",
         [](OfferDetailsBoxTest& t) {
             t.Type(t.Find<QDoubleSpinBox>("SpinFollowUpAnnuity"), "999");
         },
         [](LoanDetails& d) { d.FollowUpAnnuity = 999.0; }},
        {"years to repay the rest",
         [](OfferDetailsBoxTest& t) {
             // Reachable once its choice is selected.
             QTest::keyClick(t.Find<QComboBox>("ComboFollowUpInstalment"), Qt::Key_Down);
             t.Type(t.Find<QSpinBox>("SpinFollowUpYears"), "12");
         },
         [](LoanDetails& d) {
             d.FollowUpChoice = FollowUpInstalment::PayoffYears;
             d.FollowUpYears = 12;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        box_.ShowDetails(StoredDetails());
        QSignalSpy edited(&box_, &OfferDetailsBox::DetailsEdited);
        c.edit(*this);
        EXPECT_GE(edited.count(), 1);
        LoanDetails expected = StoredDetails();
        c.expected(expected);
        const LoanDetails& details = box_.Details();
        EXPECT_EQ(details.SpecialRepayments, expected.SpecialRepayments);
        EXPECT_EQ(details.RepaymentFreeMonths, expected.RepaymentFreeMonths);
        EXPECT_EQ(details.PayoffYears, expected.PayoffYears);
        ASSERT_EQ(details.FollowUpRate.has_value(), expected.FollowUpRate.has_value());
        if (expected.FollowUpRate) {
            EXPECT_DOUBLE_EQ(*details.FollowUpRate, *expected.FollowUpRate);
        }
        EXPECT_EQ(details.FollowUpChoice, expected.FollowUpChoice);
        EXPECT_EQ(details.FollowUpAnnuity, expected.FollowUpAnnuity);
        EXPECT_EQ(details.FollowUpYears, expected.FollowUpYears);
    }
}

// Showing details reports no edit, and the box shows what its controls can hold.
TEST_F(OfferDetailsBoxTest, ShowingIsNoEdit) {
    QSignalSpy edited(&box_, &OfferDetailsBox::DetailsEdited);
    box_.ShowDetails(StoredDetails());
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(box_.Details(), StoredDetails());
    EXPECT_DOUBLE_EQ(Find<QDoubleSpinBox>("SpinFollowUpRate")->value(), 99.99);
    EXPECT_EQ(Find<QTableWidget>("TableSpecialRepayments")->rowCount(), 2);
}

// The costs editor keeps the costs it was given the same way: a disagio with more decimals than
// its field shows stays exact when another field is edited.
TEST(OfferCostsEditorKeeps, EditingOneFieldChangesOnlyItsCost) {
    const LoanCosts stored{250.0, 0.012345, 4.5};
    struct Case {
        const char* field;
        const char* typed;
        LoanCosts expected;
    };
    const Case cases[] = {
        {"EditOfferFee", "300", {300.0, 0.012345, 4.5}},
        {"EditOfferDisagio", "2", {250.0, 0.02, 4.5}},
        {"EditOfferMonthlyFee", "0", {250.0, 0.012345, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        OfferCostsEditor editor;
        editor.ShowCosts(stored);
        editor.show();
        QSignalSpy edited(&editor, &OfferCostsEditor::CostsEdited);
        auto* edit = editor.findChild<QLineEdit*>(QString::fromLatin1(c.field));
        ASSERT_NE(edit, nullptr);
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_GE(edited.count(), 1);
        EXPECT_EQ(editor.Costs(), c.expected);
    }
}

// The boxes take the limits the settings file and the command line apply to the same details.
TEST_F(OfferDetailsBoxTest, ControlsTakeTheLimitsOfTheirFields) {
    struct Case {
        const char* name;
        double least;
        double largest;
        int decimals;
    };
    const Case cases[] = {
        {"SpinRepaymentFreeMonths", 0, 1200, 0},
        {"SpinFollowUpRate", 0, 99.99, 2},
        {"SpinFollowUpAnnuity", 0, 9999999999999.99, 2},
        {"SpinFollowUpYears", 1, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (auto* spin = box_.findChild<QSpinBox*>(QString::fromLatin1(c.name))) {
            EXPECT_EQ(spin->minimum(), c.least);
            EXPECT_EQ(spin->maximum(), c.largest);
            EXPECT_EQ(c.decimals, 0);
        } else {
            auto* real = Find<QDoubleSpinBox>(c.name);
            ASSERT_NE(real, nullptr);
            EXPECT_EQ(real->minimum(), c.least);
            EXPECT_EQ(real->maximum(), c.largest);
            EXPECT_EQ(real->decimals(), c.decimals);
        }
    }
}

}  // namespace
}  // namespace velunara::test
