// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRect>
#include <QSpinBox>
#include <QWidget>

#include "pages/language_combo_box.h"
#include "settings/settings_file.h"

namespace velunara {

// The settings tab: language, currency, CSV separator, recalculation delay and the save switch,
// with room for the graph attribute group and the printer controls. The page reports every value
// the user (or start-up) gives its controls by a signal; the window keeps the settings.
class SettingsPage : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMinDelayTime = 100;
    static constexpr int kMaxDelayTime = 5000;
    static constexpr int kDelayTimeStep = 100;

    // Makes the sheet only. Its controls are made by BuildContents, which the window calls at its
    // first activation, after its first paint, or when the page is first needed; until then the
    // accessors of the controls give null. Every call below but LimitToControls needs them.
    explicit SettingsPage(QWidget* parent = nullptr);

    // Makes the controls of the page; later calls do nothing.
    void BuildContents();
    bool HasContents() const { return checkBoxSaveSettings_ != nullptr; }

    // Limits the values the page's controls hold to what the controls can show: the CSV
    // separator to the four entries, the delay to the range of its control. Start-up applies
    // this to the stored settings before the page is made.
    static void LimitToControls(Settings& settings);

    // Puts the stored settings into the controls of the page (called once during start-up,
    // after the settings file has been read): the language, the CSV separator (limited to the
    // four entries), the currency, the delay (limited by its control) and the save switch.
    // The limited separator and delay are reported by their signals.
    void ApplyStoredSettings(const Settings& stored);

    // After the caption texts were applied: selects the chosen CSV separator entry again, since
    // replacing the entry texts must not lose it.
    void Retranslate();

    // Gives the focus to the currency box with the caret after its text and nothing selected.
    void FocusCurrency();

    // Takes the graph attribute group onto the page at its place.
    void PlaceGraphAttributes(QWidget* group);
    static QRect GraphAttributesRect() { return {24, 252, 301, 136}; }

    // Takes the printer controls onto the page: the right-hand column, from the printer setup
    // button at the top to the bottom of the page margins group.
    void PlacePrinterControls(QWidget* controls);
    static QRect PrinterControlsRect() { return {380, 24, 220, 364}; }

    LanguageComboBox* ComboBoxLanguage() const { return comboBoxLanguage_; }
    QComboBox* ComboBoxCurrency() const { return comboBoxCurrency_; }
    QComboBox* ComboBoxCsvSeparator() const { return comboBoxCsvSeparator_; }
    QSpinBox* CSpinEditDelayTime() const { return cSpinEditDelayTime_; }
    QCheckBox* CheckBoxSaveSettings() const { return checkBoxSaveSettings_; }

  signals:
    // The user picked another language.
    void LanguageChanged(int languageIndex);
    // The currency text changed (typed or picked), taken exactly as it stands.
    void CurrencyChanged(const QString& currency);
    // Another CSV separator entry (0..3) was chosen.
    void CsvSeparatorChanged(int csvSeparatorIndex);
    // The delay changed, within the range of its control.
    void DelayTimeChanged(int milliseconds);
    // The save switch was toggled.
    void SaveSettingsChanged(bool save);

  private:
    void ComboBoxLanguageOnChange(int index);
    void ComboBoxCurrencyOnChange(const QString& text);
    void ComboBoxCsvSeparatorOnChange(int index);
    void CSpinEditDelayTimeOnChange(int value);
    void CheckBoxSaveSettingsOnClick(bool checked);

    int csvSeparatorIndex_ = 0;
    QLabel* labelLanguage_ = nullptr;
    LanguageComboBox* comboBoxLanguage_ = nullptr;
    QLabel* labelCurrency_ = nullptr;
    QComboBox* comboBoxCurrency_ = nullptr;
    QLabel* labelCsvSeparator_ = nullptr;
    QComboBox* comboBoxCsvSeparator_ = nullptr;
    QLabel* labelDelayTime_ = nullptr;
    QSpinBox* cSpinEditDelayTime_ = nullptr;
    QCheckBox* checkBoxSaveSettings_ = nullptr;
};

}  // namespace velunara
