// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>
#include <optional>

#include "engine/loan_costs.h"

class QLabel;
class QLineEdit;

namespace velunara {

// The costs of one offer: fee at payout, disagio in percent and account fee per month, each in a
// line edit with a caption and a mnemonic. A valid edit is reported at once. An entry that is not
// a number in its range, or a fee or disagio that would leave nothing of the loan to pay out, is
// refused: a message below the fields says what the field takes, the offer keeps the field's
// last valid value meanwhile, and leaving the field (Tab, Enter, a click elsewhere) shows that
// value in it again and says so. The last valid value of a field is the one it had when the
// entry began, not a shorter text typed on the way ("10" on the way to "101"). An empty field
// counts as 0.
class OfferCostsEditor : public QGroupBox {
    Q_OBJECT
  public:
    explicit OfferCostsEditor(QWidget* parent = nullptr);

    // Shows the costs of another offer whose loan is `loan` (the payout is checked against it):
    // the fields, their last valid values and the message start anew.
    void ShowOffer(const LoanCosts& costs, double loan);
    // Shows the costs of the same offer. Costs the fields already mean leave them alone, so that
    // an entry in progress keeps its text, caret and message; other costs are shown anew.
    void ShowCosts(const LoanCosts& costs);
    // The costs the fields mean (the last valid value of a field with a refused entry).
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
    // Why an entry is refused.
    enum class Refusal { None, Range, Payout };

    void Edited(int index);
    void Finished(int index);
    // Refuses the entry of a field: the offer keeps the field's last valid value.
    void Refuse(int index, Refusal why);
    void ShowError();
    void Reset(const LoanCosts& costs);
    // The value of a field in what it shows (percent for the disagio), from costs.
    static double Value(const LoanCosts& costs, int index);
    // Costs with one field set to a shown value.
    static LoanCosts WithValue(LoanCosts costs, int index, double shown);
    void SetValue(int index, double value);
    QString FieldText(double value) const;
    QString LoanText() const;

    Field fields_[3];
    QLabel* error_ = nullptr;
    LoanCosts costs_;
    // What each field returns to when an entry in it is refused.
    LoanCosts lastValid_;
    std::optional<double> loan_;
    int invalidField_ = -1;
    Refusal refusal_ = Refusal::None;
    // The refused entry was left and its field shows the last valid value again.
    bool restored_ = false;
    int language_ = 0;
    char decimalSeparator_ = '.';
};

}  // namespace velunara
