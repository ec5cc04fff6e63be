// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <array>
#include <string>

#include "engine/calculate.h"
#include "pages/condition_field.h"
#include "text/language_texts.h"

namespace velunara {

// The conditions tab: the ten condition fields with the calculator-style editor, the eight
// result fields, their labels and unit labels. It is also the calculation's access to the
// condition fields. Typed changes ask for a recalculation only once the window has armed typing
// at the end of its start-up.
class ConditionsPage : public QWidget, public ConditionFieldAccess {
    Q_OBJECT
  public:
    explicit ConditionsPage(QWidget* parent = nullptr);

    // The regional decimal separator of every number text on the page (start-up, before the
    // conditions are written into the fields).
    void SetDecimalSeparator(char separator) { decimalSeparator_ = separator; }
    // From now on typed changes of a condition field raise RestartDelayRequested.
    void ArmTyping() { typingArmed_ = true; }

    // The condition field with tag 1..10, or nullptr.
    ConditionField* Field(int tag) const;

    // ConditionFieldAccess
    std::string FieldText(int tag) const override;
    bool FieldHasFocus(int tag) const override;
    // Replaces the field's text, keeping the caret when the field has the focus. Writing the
    // text the field already holds changes nothing and raises no change notification.
    void WriteConditionField(int tag, const std::string& text) override;

    // Writes the stored conditions into the ten fields.
    void WriteConditions(const LoanConditions& conditions);
    // The eight result texts in display order.
    void ShowResults(const std::array<std::string, 8>& texts);
    void ShowUnitLabels(const UnitLabelTexts& texts);
    void ShowCurrency(const QString& currency);
    // The accessible names of the eighteen fields in a language: each its row's caption, the two
    // fields of a shared row (maximum term, term) with "years" or "months" added. Their
    // descriptions are the units beside them and follow every change of those.
    void Retranslate(int languageIndex);

    // Gives the focus to the field with that tag and puts its caret fromRight characters left
    // of its right end (never into the leading blanks). Tags outside 1..10 do nothing.
    void FocusField(int tag, int fromRight);

    // Editor flags.
    bool LastKeyWasEnter() const { return lastKeyWasEnter_; }
    bool ChangeByTyping() const { return changeByTyping_; }

  signals:
    // A typed change of a condition field after start-up: the delay starts again.
    void RestartDelayRequested();
    // Enter in a condition field: recalculate at once.
    void EnterPressed(QObject* sender);

  private:
    // The key handlers of the whole-number and the two-decimal fields; the field's kind tells
    // the editor which rules apply, so both share one body.
    void EditIntOnKeyDown(ConditionField* field, EditorKey key, char digit) {
        EditOnKeyDown(field, key, digit);
    }
    void EditFloatOnKeyDown(ConditionField* field, EditorKey key, char digit) {
        EditOnKeyDown(field, key, digit);
    }
    void EditOnKeyDown(ConditionField* field, EditorKey key, char digit);
    void EditOnEnter(ConditionField* field);
    void EditOnClick(ConditionField* field);
    void EditOnChange();

    QLabel* AddLabel(const char* name, int left, int top, int width);
    QLineEdit* AddResultField(const char* name, int left, int top, int width);
    // Remembers what a field's accessible texts are made of.
    void AddAccessibleField(QLineEdit* field, const char* caption, QLabel* unit, bool sharedRow);
    // The unit beside each field as its accessible description.
    void DescribeFields();

    // A field with the caption of its row, its unit label and whether it shares its row.
    struct AccessibleField {
        QLineEdit* field = nullptr;
        const char* caption = nullptr;
        QLabel* unit = nullptr;
        bool sharedRow = false;
    };

    char decimalSeparator_ = '.';
    bool typingArmed_ = false;
    std::array<ConditionField*, 10> fields_{};
    std::array<QLineEdit*, 8> results_{};
    std::array<QLabel*, 9> currencyLabels_{};
    std::array<AccessibleField, 18> accessibleFields_{};
    size_t accessibleFieldCount_ = 0;
    QLabel* repaymentIntervalUnit_ = nullptr;
    QLabel* extraRepaymentIntervalUnit_ = nullptr;
    QLabel* maxTermYearsUnit_ = nullptr;
    QLabel* maxTermMonthsUnit_ = nullptr;
    QLabel* termYearsUnit_ = nullptr;
    QLabel* termMonthsUnit_ = nullptr;

    bool lastKeyWasEnter_ = false;
    bool changeByTyping_ = true;
};

}  // namespace velunara
