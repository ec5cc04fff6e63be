// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

#include "engine/loan_costs.h"

class QLabel;
class QLineEdit;

namespace velunara {

// The costs of one offer: fee at payout, disagio in percent and account fee per month, each in a
// line edit. A valid edit is reported at once; an entry that is not a number in its range keeps
// the last valid costs and says what the field takes. An empty field counts as 0.
class OfferCostsEditor : public QGroupBox {
    Q_OBJECT
  public:
    explicit OfferCostsEditor(QWidget* parent = nullptr);

    // Shows the costs of the selected offer. Fields whose text already means that value keep
    // their text and caret.
    void ShowCosts(const LoanCosts& costs);
    // The costs the fields mean (the last valid value of a field with an invalid entry).
    const LoanCosts& Costs() const { return costs_; }
    void SetLanguage(int languageIndex);
    void SetDecimalSeparator(char separator);
    // Moves the three fields in the parent's Tab order to just before `next`.
    void PlaceInFocusChainBefore(QWidget* next);

  signals:
    void CostsEdited(const LoanCosts& costs);

  private:
    struct Field {
        QLabel* label = nullptr;
        QLineEdit* edit = nullptr;
    };
    void Edited(int index);
    void ShowError();
    double Value(int index) const;
    void SetValue(int index, double value);
    QString FieldText(double value) const;

    Field fields_[3];
    QLabel* error_ = nullptr;
    LoanCosts costs_;
    int invalidField_ = -1;
    int language_ = 0;
    char decimalSeparator_ = '.';
};

}  // namespace velunara
