// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QWidget>
#include <array>
#include <functional>

#include "output/printer_settings.h"

namespace velunara {

// The printer controls of the settings tab: the printer setup and printer font buttons, the page
// orientation with a picture of it, and the four page margins arranged like the sides of a page.
// The box keeps the printer settings in step with its controls, turns the margins with the page
// when the orientation changes, and reports every change.
class PrinterSettingsBox : public QWidget {
    Q_OBJECT
  public:
    // Margin spin edits, in the order in which a turn shows their new values.
    enum Side { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3 };

    // The box sets up the printer `printer` gives; that is asked for only when the printer setup
    // opens, and must outlive the box.
    explicit PrinterSettingsBox(std::function<QPrinter&()> printer, QWidget* parent = nullptr);

    // Start-up: the settings as read from the file. An orientation other than 0 or 1 becomes
    // portrait, the margins are limited to 10..50, the font has no underline or strike-out.
    // Selecting the orientation does not turn the margins. Reports the limited settings.
    void ApplyStoredSettings(const PrinterSettings& stored);

    const PrinterSettings& Settings() const { return settings_; }

    // The language of the dialogs' own texts.
    void Retranslate(int languageIndex) { languageIndex_ = languageIndex; }

    // The button heights follow the combo boxes beside them on the page.
    void SetButtonHeights(int setupHeight, int fontHeight);

    // The PDF file offered by the printer setup where no printer queue exists and no file was
    // chosen yet.
    void SetPdfFileSuggestion(std::function<QString()> suggestion) {
        pdfFileSuggestion_ = std::move(suggestion);
    }

    void ButtonPrinterSetupOnClick();
    void ButtonPrinterFontOnClick();
    // The orientation selected in the radio group, chosen by the user or by the printer setup.
    void RadioGroupPageOrientationOnClick();
    void CSpinEditMarginOnChange(Side side, int value);

    QPushButton* ButtonPrinterSetup() const { return buttonPrinterSetup_; }
    QPushButton* ButtonPrinterFont() const { return buttonPrinterFont_; }
    QGroupBox* RadioGroupPageOrientation() const { return radioGroupPageOrientation_; }
    QRadioButton* OrientationButton(int orientation) const {
        return orientationButtons_[orientation];
    }
    QLabel* ImageGlyphPortrait() const { return imageGlyphPortrait_; }
    QLabel* ImageGlyphLandscape() const { return imageGlyphLandscape_; }
    QSpinBox* CSpinEditMargin(Side side) const { return spinEdits_[side]; }

  signals:
    // A value of the printer settings changed.
    void SettingsChanged();

  private:
    void ShowOrientationPicture();
    void ShowMargins();

    std::function<QPrinter&()> printer_;
    PrinterSettings settings_;
    int languageIndex_ = 0;
    std::function<QString()> pdfFileSuggestion_;

    QPushButton* buttonPrinterSetup_ = nullptr;
    QPushButton* buttonPrinterFont_ = nullptr;
    QGroupBox* radioGroupPageOrientation_ = nullptr;
    QButtonGroup* orientationGroup_ = nullptr;
    std::array<QRadioButton*, 2> orientationButtons_{};
    QWidget* panelGlyphPrinterOrientation_ = nullptr;
    QLabel* imageGlyphPortrait_ = nullptr;
    QLabel* imageGlyphLandscape_ = nullptr;
    QGroupBox* groupBoxPageSize_ = nullptr;
    std::array<QSpinBox*, 4> spinEdits_{};
    std::array<QLabel*, 4> marginLabels_{};
};

}  // namespace velunara
