// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QFontDialog>
#include <QPushButton>

namespace velunara {

// The printer font dialog: the toolkit's font chooser (fixed-pitch faces only, with underline
// and strike-out) and a colour button beside it, which the toolkit's chooser lacks.
class PrinterFontDialog : public QDialog {
    Q_OBJECT
  public:
    PrinterFontDialog(const QFont& font, const QColor& color, int languageIndex,
                      QWidget* parent = nullptr);

    QFont SelectedFont() const { return fontDialog_->currentFont(); }
    QColor SelectedColor() const { return color_; }

    QFontDialog* FontChooser() const { return fontDialog_; }
    QPushButton* ButtonFontColor() const { return buttonFontColor_; }

    // Runs the colour dialog for the text colour.
    void ButtonFontColorOnClick();

  private:
    void ShowColor();

    QFontDialog* fontDialog_ = nullptr;
    QPushButton* buttonFontColor_ = nullptr;
    QColor color_;
    int languageIndex_ = 0;
};

}  // namespace velunara
