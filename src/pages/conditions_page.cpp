// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/conditions_page.h"

#include <QFrame>
#include <algorithm>

#include "engine/calculate.h"
#include "text/control_names.h"
#include "text/text_helpers.h"

namespace velunara {

namespace {

// Placement of the rows on the sheet, in pixels.
constexpr int kLabelLeft = 20;
// Ends at 20 + 258 = 278, two pixels before the fields begin at 280.
constexpr int kLabelWidth = 258;
constexpr int kFieldLeft = 280;
// A full field ends at 280 + 137 = 417, and so does a months field at 384 + 33, which keeps the
// right edges in line. Changing one of these four numbers alone breaks that.
constexpr int kFieldWidth = 137;
constexpr int kShortFieldWidth = 33;
constexpr int kFieldHeight = 19;
constexpr int kMonthsFieldLeft = 384;
// The years unit sits between the two short fields of a shared row: the years field ends at 280 +
// 33 = 313 and the months field starts at 384.
constexpr int kYearsUnitLeft = 320;
constexpr int kUnitLeft = 428;
constexpr int kUnitWidth = 190;
// With fields 19 pixels high this leaves a gap of 5 between rows.
constexpr int kRowPitch = 24;
// Labels start two pixels below the top of their field so that the text lines up; the result rows
// keep the same offset (238 and 236).
constexpr int kConditionLabelTop = 10;
constexpr int kConditionFieldTop = 8;
constexpr int kResultLabelTop = 238;
constexpr int kResultFieldTop = 236;
constexpr int kLabelHeight = 16;

// The strings become Qt object names, not visible text. The constructor also looks at the prefix
// of the unit name to decide what the label shows, so renaming an entry can change behaviour.
struct ConditionRow {
    const char* field;
    const char* label;  // label on the left; nullptr for the months field of the maximum term
    const char* unit;
};

// In tag order: tag = index + 1.
constexpr ConditionRow kConditionRows[10] = {
    {"EditInitialLoan", names::LabelInitialLoan, "LabelCurrency1"},
    {"EditNominalInterestRate", names::LabelNominalInterestRate, "LabelPercent1"},
    {"EditAnnuity", names::LabelAnnuity, "LabelCurrency2"},
    {"EditInitialRepaymentRate", names::LabelInitialRepaymentRate, "LabelPercent2"},
    {"EditRepaymentInterval", names::LabelRepaymentInterval, "LabelRepaymentIntervalUnit"},
    {"EditAnnualExtraRepayment", names::LabelAnnualExtraRepayment, "LabelCurrency3"},
    {"EditExtraRepaymentInterval", names::LabelExtraRepaymentInterval,
     "LabelExtraRepaymentIntervalUnit"},
    {"EditInflationRate", names::LabelInflationRate, "LabelPercent3"},
    {"EditMaxTermYears", names::LabelMaxTerm, "LabelMaxTermYearsUnit"},
    {"EditMaxTermMonths", nullptr, "LabelMaxTermMonthsUnit"},
};

// Here the unit name is not examined for a prefix: the constructor tells currency rows from term
// rows by index, so the two term rows must stay last.
struct ResultRow {
    const char* field;
    const char* label;
    const char* unit;
};

// In display order, the order of ResultFieldTexts.
constexpr ResultRow kResultRows[8] = {
    {"EditAnnualPayment", names::LabelAnnualPayment, "LabelCurrency4"},
    {"EditInterestSum", names::LabelInterestSum, "LabelCurrency5"},
    {"EditInflationCorrectedInterestSum", names::LabelInflationCorrectedInterestSum,
     "LabelCurrency6"},
    {"EditAnnuitySum", names::LabelAnnuitySum, "LabelCurrency7"},
    {"EditInflationCorrectedAnnuitySum", names::LabelInflationCorrectedAnnuitySum,
     "LabelCurrency8"},
    {"EditRemainingLoan", names::LabelRemainingLoan, "LabelCurrency9"},
    {"EditTermYears", names::LabelTerm, "LabelTermYearsUnit"},
    {"EditTermMonths", nullptr, "LabelTermMonthsUnit"},
};

// The texts can begin with padding blanks, so digits line up only in a fixed-pitch font. The style
// hint steers Qt to another monospace font where the named one is not installed.
QFont FieldFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    return font;
}

// Shared by both groups of fields. The alignment repeats what ConditionField sets itself, but the
// plain QLineEdit of a result needs it here.
void PrepareField(QLineEdit* field, const QFont& font) {
    field->setFont(font);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setTextMargins(0, 0, 0, 0);
}

}  // namespace

// Builds all widgets as children of the page, which therefore owns and deletes them. The tables
// are walked in order because the index decides the tag, the slot in the member arrays and the row
// position.
ConditionsPage::ConditionsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheetData"));
    const QFont fieldFont = FieldFont();

    // Condition rows: one row per field, the two maximum-term fields share the last row.
    int currencyIndex = 0;
    for (int index = 0; index < 10; ++index) {
        const ConditionRow& row = kConditionRows[index];
        const int tag = index + 1;
        const bool monthsOfMaxTerm = tag == kTagMaxTermMonths;
        // The months field goes back to row 8, beside the years field. That row's field top is 8 +
        // 8 * 24 = 200, so it ends at 219, just above the rule at 220.
        const int rowIndex = monthsOfMaxTerm ? 8 : index;
        const int labelTop = kConditionLabelTop + rowIndex * kRowPitch;
        const int fieldTop = kConditionFieldTop + rowIndex * kRowPitch;

        if (row.label != nullptr) {
            AddLabel(row.label, kLabelLeft, labelTop, kLabelWidth);
        }
        // Width and kind as the calculation reads and limits the field.
        const FieldKind kind = ConditionFieldKind(tag);
        auto* field = new ConditionField(tag, kind, ConditionFieldWidth(tag), this);
        field->setObjectName(QString::fromLatin1(row.field));
        PrepareField(field, fieldFont);
        const int left = monthsOfMaxTerm ? kMonthsFieldLeft : kFieldLeft;
        const int width =
            ConditionFieldWidth(tag) == kMaxTermFieldWidth ? kShortFieldWidth : kFieldWidth;
        field->setGeometry(left, fieldTop, width, kFieldHeight);
        fields_[static_cast<size_t>(index)] = field;

        const int unitLeft = tag == kTagMaxTermYears ? kYearsUnitLeft : kUnitLeft;
        // The years unit gets 384 - 320 - 2 = 62 pixels, so it stops short of the months field.
        const int unitWidth =
            tag == kTagMaxTermYears ? kMonthsFieldLeft - kYearsUnitLeft - 2 : kUnitWidth;
        QLabel* unit = AddLabel(row.unit, unitLeft, labelTop, unitWidth);
        // Currency labels are collected for ShowCurrency. The condition rows supply three of them
        // (slots 0 to 2), and the result rows continue with the same counter.
        if (QString::fromLatin1(row.unit).startsWith(QLatin1String("LabelCurrency"))) {
            currencyLabels_[static_cast<size_t>(currencyIndex++)] = unit;
        } else if (QString::fromLatin1(row.unit).startsWith(QLatin1String("LabelPercent"))) {
            unit->setText(QStringLiteral("%"));
        }

        // The months row has no label of its own, so it borrows the caption of the maximum term;
        // Retranslate then tells the two fields apart by their unit.
        AddAccessibleField(field, monthsOfMaxTerm ? names::LabelMaxTerm : row.label, unit,
                           tag == kTagMaxTermYears || monthsOfMaxTerm);

        if (kind == FieldKind::WholeNumber) {
            connect(field, &ConditionField::EditorKeyPressed, this,
                    &ConditionsPage::EditIntOnKeyDown);
        } else {
            connect(field, &ConditionField::EditorKeyPressed, this,
                    &ConditionsPage::EditFloatOnKeyDown);
        }
        connect(field, &ConditionField::Entered, this, &ConditionsPage::EditOnEnter);
        connect(field, &ConditionField::Clicked, this, &ConditionsPage::EditOnClick);
        // textChanged also fires when the program calls setText, so EditOnChange has to work out
        // from the flags whether the user typed.
        connect(field, &QLineEdit::textChanged, this, &ConditionsPage::EditOnChange);
    }
    // The lookup goes by object name, so it must follow the loop that creates the labels, and the
    // names must match the table. ShowUnitLabels uses these pointers without a null check.
    repaymentIntervalUnit_ = findChild<QLabel*>(QStringLiteral("LabelRepaymentIntervalUnit"));
    extraRepaymentIntervalUnit_ =
        findChild<QLabel*>(QStringLiteral("LabelExtraRepaymentIntervalUnit"));
    maxTermYearsUnit_ = findChild<QLabel*>(QStringLiteral("LabelMaxTermYearsUnit"));
    maxTermMonthsUnit_ = findChild<QLabel*>(QStringLiteral("LabelMaxTermMonthsUnit"));

    // Tab and Shift+Tab follow the tags.
    for (size_t index = 1; index < fields_.size(); ++index) {
        setTabOrder(fields_[index - 1], fields_[index]);
    }

    // The rule between conditions and results: the bottom line of a bevel.
    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("BevelResults"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(20, 220, 582, 2);

    // Result rows, outside the tab order; the two term fields share the last row.
    for (int index = 0; index < 8; ++index) {
        const ResultRow& row = kResultRows[index];
        const bool termMonths = index == 7;
        // Index 7 shares row 6 with the years of the term, giving a field top of 236 + 6 * 24 =
        // 380.
        const int rowIndex = termMonths ? 6 : index;
        const int labelTop = kResultLabelTop + rowIndex * kRowPitch;
        const int fieldTop = kResultFieldTop + rowIndex * kRowPitch;
        if (row.label != nullptr) {
            AddLabel(row.label, kLabelLeft, labelTop, kLabelWidth);
        }
        const bool term = index >= 6;
        const int left = termMonths ? kMonthsFieldLeft : kFieldLeft;
        QLineEdit* field =
            AddResultField(row.field, left, fieldTop, term ? kShortFieldWidth : kFieldWidth);
        PrepareField(field, fieldFont);
        results_[static_cast<size_t>(index)] = field;

        const bool termYears = index == 6;
        QLabel* unit = AddLabel(row.unit, termYears ? kYearsUnitLeft : kUnitLeft, labelTop,
                                termYears ? kMonthsFieldLeft - kYearsUnitLeft - 2 : kUnitWidth);
        // The first six result rows are amounts and fill slots 3 to 8, which completes the nine
        // currency labels.
        if (!term) {
            currencyLabels_[static_cast<size_t>(currencyIndex++)] = unit;
        }
        AddAccessibleField(field, termMonths ? names::LabelTerm : row.label, unit, term);
    }
    termYearsUnit_ = findChild<QLabel*>(QStringLiteral("LabelTermYearsUnit"));
    termMonthsUnit_ = findChild<QLabel*>(QStringLiteral("LabelTermMonthsUnit"));
}

// The label starts without text. Its object name matters later, for findChild in the constructor
// and for the "Months" test in Retranslate.
QLabel* ConditionsPage::AddLabel(const char* name, int left, int top, int width) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(left, top, width, kLabelHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Read-only with click focus: Tab passes the field by, yet a mouse click can still focus it to
// select and copy a result.
QLineEdit* ConditionsPage::AddResultField(const char* name, int left, int top, int width) {
    auto* field = new QLineEdit(this);
    field->setObjectName(QString::fromLatin1(name));
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus);
    field->setGeometry(left, top, width, kFieldHeight);
    return field;
}

void ConditionsPage::AddAccessibleField(QLineEdit* field, const char* caption, QLabel* unit,
                                        bool sharedRow) {
    // The caption is kept as a pointer, so it must outlive the page, as the string constants of
    // the tables do. The ten condition and eight result rows fill the array exactly; one more
    // entry would make at() throw.
    accessibleFields_.at(accessibleFieldCount_++) = {field, caption, unit, sharedRow};
}

void ConditionsPage::Retranslate(int languageIndex) {
    // The constructor has filled every entry by now, so the pointers are used unchecked.
    for (const AccessibleField& entry : accessibleFields_) {
        QString name = QString::fromUtf8(CaptionOf(entry.caption, languageIndex));
        if (entry.sharedRow) {
            // The unit's object name decides, not its text, so the choice does not depend on the
            // language shown: "LabelTermMonthsUnit" gives months, "LabelTermYearsUnit" gives
            // years.
            const bool months = entry.unit->objectName().contains(QLatin1String("Months"));
            const TextId unit = months ? TextId::MonthsUnit : TextId::YearsUnit;
            name += QStringLiteral(" (") + QString::fromUtf8(Text(unit, languageIndex)).trimmed() +
                    QLatin1Char(')');
        }
        entry.field->setAccessibleName(name);
    }
    DescribeFields();
}

// Copies the current label texts, so it has to run again after each change of a unit;
// ShowUnitLabels and ShowCurrency end with it for that reason.
void ConditionsPage::DescribeFields() {
    for (const AccessibleField& entry : accessibleFields_) {
        if (entry.field != nullptr) {
            entry.field->setAccessibleDescription(entry.unit->text().trimmed());
        }
    }
}

ConditionField* ConditionsPage::Field(int tag) const {
    // The check comes before the subtraction, because tag 0 would otherwise turn into a huge
    // unsigned index. Tag 1 is slot 0 and tag 10 is slot 9.
    if (tag < kFirstConditionTag || tag > kLastConditionTag) {
        return nullptr;
    }
    return fields_[static_cast<size_t>(tag - 1)];
}

// An unknown tag gives an empty string, which the caller cannot tell from an empty field.
std::string ConditionsPage::FieldText(int tag) const {
    const ConditionField* field = Field(tag);
    return field != nullptr ? field->text().toStdString() : std::string();
}

bool ConditionsPage::FieldHasFocus(int tag) const {
    const ConditionField* field = Field(tag);
    return field != nullptr && field->hasFocus();
}

void ConditionsPage::WriteConditionField(int tag, const std::string& text) {
    ConditionField* field = Field(tag);
    if (field == nullptr) {
        return;
    }
    const QString newText = QString::fromStdString(text);
    // Even with equal text, setText would drop a selection and move the caret to the end, so it is
    // skipped.
    if (newText == field->text()) {
        return;
    }
    if (field->hasFocus()) {
        // The caret must be read before setText moves it to the end. It is restored as a count
        // from the left, and a selection shrinks to its start.
        const int caret = field->EditorCaret();
        field->setText(newText);
        field->setCursorPosition(caret);
    } else {
        field->setText(newText);
    }
}

void ConditionsPage::WriteConditions(const LoanConditions& conditions) {
    // Each field that really changes runs EditOnChange; before ArmTyping that cannot request a
    // delay.
    for (int tag = kFirstConditionTag; tag <= kLastConditionTag; ++tag) {
        WriteConditionField(tag, ConditionFieldText(conditions, tag, decimalSeparator_));
    }
}

void ConditionsPage::ShowResults(const std::array<std::string, 8>& texts) {
    for (size_t index = 0; index < results_.size(); ++index) {
        const QString text = QString::fromStdString(texts[index]);
        // Leaving equal texts alone keeps a selection the user has made in a result field.
        if (results_[index]->text() != text) {
            results_[index]->setText(text);
        }
    }
}

void ConditionsPage::ShowUnitLabels(const UnitLabelTexts& texts) {
    repaymentIntervalUnit_->setText(QString::fromStdString(texts.RepaymentIntervalUnit));
    extraRepaymentIntervalUnit_->setText(QString::fromStdString(texts.ExtraRepaymentIntervalUnit));
    maxTermYearsUnit_->setText(QString::fromStdString(texts.MaxTermYearsUnit));
    maxTermMonthsUnit_->setText(QString::fromStdString(texts.MaxTermMonthsUnit));
    termYearsUnit_->setText(QString::fromStdString(texts.TermYearsUnit));
    termMonthsUnit_->setText(QString::fromStdString(texts.TermMonthsUnit));
    DescribeFields();
}

void ConditionsPage::ShowCurrency(const QString& currency) {
    for (QLabel* label : currencyLabels_) {
        label->setText(currency);
    }
    DescribeFields();
}

void ConditionsPage::FocusField(int tag, int fromRight) {
    ConditionField* field = Field(tag);
    if (field == nullptr) {
        return;
    }
    // Gaining the focus can run focusInEvent, which puts the caret at 0 for this reason, so the
    // wanted position is set only afterwards.
    field->setFocus(Qt::OtherFocusReason);
    // With 13 characters and fromRight 3 the caret goes to 10; a fromRight of 20 would give -7 and
    // is held at 0.
    field->setCursorPosition(std::clamp(static_cast<int>(field->text().size()) - fromRight, 0,
                                        static_cast<int>(field->text().size())));
    // Moves the caret out of the leading blanks and clears the typing flag, as for a real click.
    EditOnClick(field);
}

// The editor only computes a result from text, caret and key; this method carries it out. The
// flags are set before the text because setText runs EditOnChange at once, and the caret is set
// after it because setText moves the caret.
void ConditionsPage::EditOnKeyDown(ConditionField* field, EditorKey key, char digit) {
    const EditorResult result = ApplyEditorKey(field->Kind(), field->text().toStdString(),
                                               field->EditorCaret(), key, digit, decimalSeparator_);
    if (key == EditorKey::None) {
        return;
    }
    if (result.caretMovedBeforeEdit) {
        field->setCursorPosition(LeadingBlanks(field->text().toStdString()));
    }
    // Stays true until the next key with a meaning, so field changes made while handling Enter do
    // not restart the delay.
    lastKeyWasEnter_ = key == EditorKey::Enter;
    if (result.editingKey) {
        changeByTyping_ = true;
    }
    if (result.textChanged) {
        // The change notification runs inside setText and may restart the delay.
        field->setText(QString::fromStdString(result.text));
    }
    // Needed even when the text is unchanged, since the movement keys report their new position
    // this way.
    field->setCursorPosition(result.caret);

    switch (result.action) {
        case EditorAction::Recalculate:
            emit EnterPressed(field);
            break;
        case EditorAction::FocusPrevious:
            // The limit keeps the focus in the first field: from tag 1 the target 0 becomes 1.
            // FocusNext likewise stays at the last tag.
            FocusField(std::max(field->Tag() - 1, kFirstConditionTag), result.fromRight);
            break;
        case EditorAction::FocusNext:
            FocusField(std::min(field->Tag() + 1, kLastConditionTag), result.fromRight);
            break;
        case EditorAction::None:
            break;
    }
}

void ConditionsPage::EditOnEnter(ConditionField* field) {
    changeByTyping_ = false;
    const int caret = CaretOutsideLeadingBlanks(field->text().toStdString(), field->EditorCaret());
    // Compared with EditorCaret, so a selection that starts outside the blanks survives;
    // setCursorPosition would remove it.
    if (caret != field->EditorCaret()) {
        field->setCursorPosition(caret);
    }
}

// Called by FocusField as well as by the Clicked signal, so it must not assume that a mouse was
// used.
void ConditionsPage::EditOnClick(ConditionField* field) {
    changeByTyping_ = false;
    if (field->hasSelectedText()) {
        return;  // a selection made with the mouse stays for copying
    }
    const int caret = CaretOutsideLeadingBlanks(field->text().toStdString(), field->EditorCaret());
    if (caret != field->cursorPosition()) {
        field->setCursorPosition(caret);
    }
}

void ConditionsPage::EditOnChange() {
    // A typed digit passes once typing is armed: its key handler has cleared the Enter flag and
    // set the typing flag. After Enter, nothing is requested until another key arrives.
    if (typingArmed_ && !lastKeyWasEnter_ && changeByTyping_) {
        emit RestartDelayRequested();
    }
    // A false value from EditOnEnter or EditOnClick therefore covers a single change; the next one
    // counts as typed again unless the flag is cleared anew.
    changeByTyping_ = true;
}

}  // namespace velunara
