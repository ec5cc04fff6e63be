// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <vector>

#include "conditions/loan.h"

namespace velunara {

// The details of one offer's whole life, edited in the compare window: a small list of special
// repayments (month, amount), the repayment-free months, the follow-up rate after the fixed
// period and the instalment then (unchanged, a given annuity, or repaid within some years).
// Every control has a caption with a mnemonic and an accessible name, in both languages.
//
// The box keeps the details it was given and writes back only the field of the control that was
// edited: what no control shows (the target term) and what a control cannot hold exactly (a
// follow-up rate beyond the rate box's range or with more decimals, a value of an instalment
// choice not selected) stay as they were given.
class OfferDetailsBox : public QGroupBox {
    Q_OBJECT
  public:
    explicit OfferDetailsBox(QWidget* parent = nullptr);

    // Shows these details and keeps them; emits nothing.
    void ShowDetails(const LoanDetails& details);
    // The details given, with the field of every control edited since taken from that control.
    const LoanDetails& Details() const { return details_; }
    void Retranslate(int languageIndex);

  signals:
    // The user changed a detail.
    void DetailsEdited();

  private:
    void AddSpecialRow(int month, double amount);
    // The special repayments as the list holds them.
    std::vector<SpecialRepayment> SpecialRows() const;
    void UpdateEnabled();
    void Edited();

    LoanDetails details_;
    // The follow-up rate the rate box stands for: the one given until the box is edited, so that
    // switching the follow-up rate off and on again keeps a rate the box cannot hold exactly.
    double boxRate_ = 0.0;

    QTableWidget* specials_ = nullptr;
    QPushButton* addSpecial_ = nullptr;
    QPushButton* removeSpecial_ = nullptr;
    QLabel* freeLabel_ = nullptr;
    QSpinBox* freeMonths_ = nullptr;
    QCheckBox* followUp_ = nullptr;
    QDoubleSpinBox* followUpRate_ = nullptr;
    QLabel* instalmentLabel_ = nullptr;
    QComboBox* instalment_ = nullptr;
    QDoubleSpinBox* followUpAnnuity_ = nullptr;
    QSpinBox* followUpYears_ = nullptr;
    bool showing_ = false;
};

}  // namespace velunara
