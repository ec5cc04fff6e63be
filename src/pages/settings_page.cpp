// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/settings_page.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

#include "text/language_texts.h"
#include "widgets/range_spin_box.h"

namespace velunara {

namespace {

constexpr int kCsvSeparatorCount = 4;

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

}  // namespace

SettingsPage::SettingsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheetSettings"));
}

void SettingsPage::BuildContents() {
    if (HasContents()) {
        return;
    }
    // Labels reach from their left edge to the control they name.
    labelLanguage_ = MakeLabel(this, "LabelLanguage", QRect(24, 28, 132, 17));
    labelCurrency_ = MakeLabel(this, "LabelCurrency", QRect(24, 60, 132, 17));
    labelCsvSeparator_ = MakeLabel(this, "LabelCsvSeparator", QRect(24, 92, 132, 17));
    labelDelayTime_ = MakeLabel(this, "LabelDelayTime", QRect(24, 124, 228, 17));

    // The language pictures and the two entries; a picture that cannot be loaded has beeped and
    // leaves its entry with the name only.
    comboBoxLanguage_ = new LanguageComboBox(this);
    comboBoxLanguage_->setObjectName(QStringLiteral("ComboBoxLanguage"));
    comboBoxLanguage_->setGeometry(160, 24, 165, 24);
    const std::array<QImage, 2> pictures = LoadLanguagePictures();
    comboBoxLanguage_->AddLanguage(QStringLiteral("English"), pictures[0]);
    comboBoxLanguage_->AddLanguage(QStringLiteral("Deutsch"), pictures[1]);
    labelLanguage_->setBuddy(comboBoxLanguage_);

    comboBoxCurrency_ = new QComboBox(this);
    comboBoxCurrency_->setObjectName(QStringLiteral("ComboBoxCurrency"));
    comboBoxCurrency_->setGeometry(160, 56, 165, 24);
    comboBoxCurrency_->setEditable(true);
    // The typed text is taken letter by letter as it stands: no completion from the entries and
    // no new entries from Enter.
    comboBoxCurrency_->setCompleter(nullptr);
    comboBoxCurrency_->setInsertPolicy(QComboBox::NoInsert);
    for (const char* currency :
         {"\xE2\x82\xAC", "\xC2\xA3", "$", "\xC2\xA5", "SFr", "Kaori-Muscheln"}) {
        comboBoxCurrency_->addItem(QString::fromUtf8(currency));
    }
    labelCurrency_->setBuddy(comboBoxCurrency_);

    comboBoxCsvSeparator_ = new QComboBox(this);
    comboBoxCsvSeparator_->setObjectName(QStringLiteral("ComboBoxCsvSeparator"));
    comboBoxCsvSeparator_->setGeometry(160, 88, 165, 24);
    comboBoxCsvSeparator_->setMaxVisibleItems(kCsvSeparatorCount);
    labelCsvSeparator_->setBuddy(comboBoxCsvSeparator_);

    cSpinEditDelayTime_ = new RangeSpinBox(this);
    cSpinEditDelayTime_->setObjectName(QStringLiteral("CSpinEditDelayTime"));
    cSpinEditDelayTime_->setGeometry(256, 120, 69, 26);
    cSpinEditDelayTime_->setRange(kMinDelayTime, kMaxDelayTime);
    cSpinEditDelayTime_->setSingleStep(kDelayTimeStep);
    // A number outside the range, or no number, becomes the nearest limit once the field is
    // left; an unfinished number (20 on the way to 2000) is the minimum then.
    cSpinEditDelayTime_->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    cSpinEditDelayTime_->setValue(500);
    labelDelayTime_->setBuddy(cSpinEditDelayTime_);

    // The text stands left of the box, which ends flush with the controls above.
    checkBoxSaveSettings_ = new QCheckBox(this);
    checkBoxSaveSettings_->setObjectName(QStringLiteral("CheckBoxSaveSettings"));
    checkBoxSaveSettings_->setGeometry(23, 156, 302, 17);
    checkBoxSaveSettings_->setLayoutDirection(Qt::RightToLeft);
    checkBoxSaveSettings_->setChecked(true);

    // Only the user's pick switches the language; selecting by program does not.
    connect(comboBoxLanguage_, &QComboBox::activated, this,
            &SettingsPage::ComboBoxLanguageOnChange);
    connect(comboBoxCurrency_, &QComboBox::currentTextChanged, this,
            &SettingsPage::ComboBoxCurrencyOnChange);
    connect(comboBoxCsvSeparator_, &QComboBox::currentIndexChanged, this,
            &SettingsPage::ComboBoxCsvSeparatorOnChange);
    connect(cSpinEditDelayTime_, &QSpinBox::valueChanged, this,
            &SettingsPage::CSpinEditDelayTimeOnChange);
    connect(checkBoxSaveSettings_, &QCheckBox::toggled, this,
            &SettingsPage::CheckBoxSaveSettingsOnClick);

    // Controls made inside a sheet already on screen show only when told to.
    if (isVisible()) {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            child->show();
        }
    }
}

void SettingsPage::LimitToControls(Settings& settings) {
    settings.CsvSeparatorIndex = std::clamp(settings.CsvSeparatorIndex, 0, kCsvSeparatorCount - 1);
    settings.DelayTime = std::clamp(settings.DelayTime, kMinDelayTime, kMaxDelayTime);
}

void SettingsPage::ApplyStoredSettings(const Settings& stored) {
    Settings limited = stored;
    LimitToControls(limited);
    // 12. The CSV separator index within the four entries.
    csvSeparatorIndex_ = limited.CsvSeparatorIndex;

    // 13. Four entries without texts: the language gives them their texts and selects the stored
    // one. Filling them is no choice of the user.
    {
        const QSignalBlocker blocker(comboBoxCsvSeparator_);
        comboBoxCsvSeparator_->clear();
        for (int i = 0; i < kCsvSeparatorCount; ++i) {
            comboBoxCsvSeparator_->addItem(QString());
        }
        comboBoxCsvSeparator_->setCurrentIndex(csvSeparatorIndex_);
    }
    emit CsvSeparatorChanged(csvSeparatorIndex_);

    // 14. The stored language in the selector (no language switch from this).
    comboBoxLanguage_->setCurrentIndex(NormalizeLanguage(stored.LanguageIndex));

    // 15. The currency text; its change handler takes it over.
    comboBoxCurrency_->setEditText(QString::fromStdString(stored.CurrencySymbol));

    // 16. The delay, limited by its control; the limited value is the delay from now on.
    cSpinEditDelayTime_->setValue(limited.DelayTime);
    CSpinEditDelayTimeOnChange(cSpinEditDelayTime_->value());

    // 18. The save switch.
    checkBoxSaveSettings_->setChecked(stored.SaveSettingsFlag);
}

void SettingsPage::Retranslate() {
    comboBoxCsvSeparator_->setCurrentIndex(csvSeparatorIndex_);
}

void SettingsPage::FocusCurrency() {
    comboBoxCurrency_->setFocus(Qt::OtherFocusReason);
    if (QLineEdit* edit = comboBoxCurrency_->lineEdit()) {
        edit->deselect();
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
    }
}

void SettingsPage::PlaceGraphAttributes(QWidget* group) {
    group->setParent(this);
    group->setGeometry(GraphAttributesRect());
    group->show();
}

void SettingsPage::PlacePrinterControls(QWidget* controls) {
    controls->setParent(this);
    controls->setGeometry(PrinterControlsRect());
    controls->show();
}

void SettingsPage::ComboBoxLanguageOnChange(int index) {
    if (index < 0) {
        return;
    }
    emit LanguageChanged(index);
}

void SettingsPage::ComboBoxCurrencyOnChange(const QString& text) {
    // Taken exactly as it stands: no trimming, and empty is allowed.
    emit CurrencyChanged(text);
}

void SettingsPage::ComboBoxCsvSeparatorOnChange(int index) {
    if (index < 0 || index >= kCsvSeparatorCount) {
        return;  // the entries are being refilled
    }
    csvSeparatorIndex_ = index;
    emit CsvSeparatorChanged(index);
}

void SettingsPage::CSpinEditDelayTimeOnChange(int value) {
    emit DelayTimeChanged(value);
}

void SettingsPage::CheckBoxSaveSettingsOnClick(bool checked) {
    emit SaveSettingsChanged(checked);
}

}  // namespace velunara
