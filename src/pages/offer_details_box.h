#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "engine/loan_life.h"

namespace velunara {

// The details of one offer's whole life, edited in the compare window: a small list of special
// repayments (month, amount), the repayment-free months, the follow-up rate after the fixed
// period and the instalment then (unchanged, a given annuity, or repaid within some years).
// Every control has a caption with a mnemonic and an accessible name, in both languages.
class OfferDetailsBox : public QGroupBox {
    Q_OBJECT
  public:
    explicit OfferDetailsBox(QWidget* parent = nullptr);

    // Shows these details; emits nothing.
    void ShowDetails(const LoanDetails& details);
    // The details as the controls hold them.
    LoanDetails Details() const;
    void Retranslate(int languageIndex);

  signals:
    // The user changed a detail.
    void DetailsEdited();

  private:
    void AddSpecialRow(int month, double amount);
    void UpdateEnabled();
    void Edited();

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
