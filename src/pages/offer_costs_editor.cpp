// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/offer_costs_editor.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

#include "compare/compare_texts.h"
#include "text/text_helpers.h"
#include "widgets/to_qstring.h"

namespace velunara {

namespace {

struct FieldDef {
    const char* label;
    const char* edit;
    CompareTextId caption;
    CompareTextId tip;
    LoanField field;  // its limits, in what the field shows: money, or percent for the disagio
};

constexpr FieldDef kFields[3] = {
    {"LabelOfferFee", "EditOfferFee", CompareTextId::Fee, CompareTextId::FeeTip, LoanField::Fee},
    {"LabelOfferDisagio", "EditOfferDisagio", CompareTextId::Disagio, CompareTextId::DisagioTip,
     LoanField::Disagio},
    {"LabelOfferMonthlyFee", "EditOfferMonthlyFee", CompareTextId::MonthlyFee,
     CompareTextId::MonthlyFeeTip, LoanField::MonthlyFee},
};

QString Text(CompareTextId id, int language) {
    return ToQString(CompareText(id, language));
}

}  // namespace

OfferCostsEditor::OfferCostsEditor(QWidget* parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("GroupOfferCosts"));
    auto* layout = new QGridLayout(this);
    for (int i = 0; i < 3; ++i) {
        Field& field = fields_[i];
        field.label = new QLabel(this);
        field.label->setObjectName(QString::fromLatin1(kFields[i].label));
        field.edit = new QLineEdit(this);
        field.edit->setObjectName(QString::fromLatin1(kFields[i].edit));
        field.edit->setAlignment(Qt::AlignRight);
        field.edit->setMaxLength(20);
        field.label->setBuddy(field.edit);
        layout->addWidget(field.label, 0, 2 * i);
        layout->addWidget(field.edit, 0, 2 * i + 1);
        layout->setColumnStretch(2 * i + 1, 1);
        connect(field.edit, &QLineEdit::textEdited, this, [this, i] { Edited(i); });
        // Leaving a field shows its value in the usual form, or the last valid one.
        connect(field.edit, &QLineEdit::editingFinished, this, [this, i] {
            if (invalidField_ == i) {
                invalidField_ = -1;
                ShowError();
            }
            SetValue(i, Value(i));
        });
    }
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("LabelOfferCostsError"));
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: #b00000;"));
    error_->hide();
    layout->addWidget(error_, 1, 0, 1, 6);
    SetLanguage(0);
    ShowCosts({});
}

double OfferCostsEditor::Value(int index) const {
    switch (index) {
        case 0:
            return costs_.Fee;
        case 1:
            return costs_.Disagio * 100.0;
        default:
            return costs_.MonthlyFee;
    }
}

QString OfferCostsEditor::FieldText(double value) const {
    return ToQString(FormatFixed(value, 0, 2, decimalSeparator_));
}

void OfferCostsEditor::SetValue(int index, double value) {
    QLineEdit* edit = fields_[index].edit;
    const auto shown = ParseNumberEitherSeparator(edit->text().trimmed().toStdString());
    const double current = edit->text().trimmed().isEmpty() ? 0.0 : shown.value_or(-1.0);
    if (current == value && !edit->text().trimmed().isEmpty()) {
        return;  // already says so: keep the text and its caret
    }
    edit->setText(FieldText(value));
}

void OfferCostsEditor::ShowCosts(const LoanCosts& costs) {
    costs_ = costs;
    invalidField_ = -1;
    ShowError();
    for (int i = 0; i < 3; ++i) {
        SetValue(i, Value(i));
    }
}

void OfferCostsEditor::Edited(int index) {
    const QString text = fields_[index].edit->text().trimmed();
    const auto parsed = text.isEmpty() ? std::optional<double>(0.0)
                                       : ParseNumberEitherSeparator(text.toStdString());
    const LoanFieldRow& row = FieldRow(kFields[index].field);
    if (!parsed || !std::isfinite(*parsed) || *parsed < row.Least || *parsed > row.Largest) {
        invalidField_ = index;
        ShowError();
        return;
    }
    if (invalidField_ == index) {
        invalidField_ = -1;
        ShowError();
    }
    LoanCosts costs = costs_;
    const double value = RecordValue(kFields[index].field, *parsed);
    switch (index) {
        case 0:
            costs.Fee = value;
            break;
        case 1:
            costs.Disagio = value;
            break;
        default:
            costs.MonthlyFee = value;
            break;
    }
    if (costs == costs_) {
        return;
    }
    costs_ = costs;
    emit CostsEdited(costs_);
}

void OfferCostsEditor::ShowError() {
    if (invalidField_ < 0) {
        error_->hide();
        error_->clear();
        return;
    }
    const FieldDef& def = kFields[invalidField_];
    error_->setText(
        Text(CompareTextId::CostInvalid, language_)
            .replace(QStringLiteral("%1"), Text(def.caption, language_))
            .replace(QStringLiteral("%2"),
                     ToQString(FormatFixed(FieldRow(def.field).Largest, 0,
                                           FieldRow(def.field).Decimals, decimalSeparator_))));
    error_->show();
}

void OfferCostsEditor::SetLanguage(int languageIndex) {
    language_ = languageIndex;
    setTitle(Text(CompareTextId::CostsGroup, language_));
    for (int i = 0; i < 3; ++i) {
        const QString caption = Text(kFields[i].caption, language_);
        fields_[i].label->setText(caption + QStringLiteral(":"));
        fields_[i].edit->setAccessibleName(caption);
        fields_[i].edit->setToolTip(Text(kFields[i].tip, language_));
        fields_[i].edit->setAccessibleDescription(Text(kFields[i].tip, language_));
    }
    ShowError();
}

void OfferCostsEditor::PlaceInFocusChainBefore(QWidget* next) {
    QWidget* previous = next->previousInFocusChain();
    for (const Field& field : fields_) {
        if (field.edit == previous) {
            continue;
        }
        QWidget::setTabOrder(previous, field.edit);
        previous = field.edit;
    }
}

void OfferCostsEditor::SetDecimalSeparator(char separator) {
    if (separator == decimalSeparator_) {
        return;
    }
    decimalSeparator_ = separator;
    for (int i = 0; i < 3; ++i) {
        fields_[i].edit->setText(FieldText(Value(i)));
    }
    ShowError();
}

}  // namespace velunara
