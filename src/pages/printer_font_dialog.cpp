// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/printer_font_dialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include "text/language_texts.h"
#include "widgets/to_qstring.h"

namespace velunara {

namespace {

const LanguageText kColorButton = {"Color...", "Farbe..."};

}  // namespace

PrinterFontDialog::PrinterFontDialog(const QFont& font, const QColor& color, int languageIndex,
                                     QWidget* parent)
    : QDialog(parent), color_(color), languageIndex_(languageIndex) {
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(ToQString(CaptionOf("ButtonPrinterFont", languageIndex)));

    // The toolkit's chooser as a part of this dialog, without its own buttons.
    fontDialog_ = new QFontDialog(this);
    fontDialog_->setObjectName(QStringLiteral("FontChooser"));
    fontDialog_->setOptions(QFontDialog::NoButtons | QFontDialog::MonospacedFonts |
                            QFontDialog::DontUseNativeDialog);
    fontDialog_->setWindowFlags(Qt::Widget);
    // The chooser lists installed faces only: a face that is missing is shown as the one that
    // stands in for it, with the same style, rather than as the first face of the list.
    QFont shown = font;
    shown.setFamily(QFontInfo(font).family());
    fontDialog_->setCurrentFont(shown);

    buttonFontColor_ = new QPushButton(ToQString(kColorButton[languageIndex]), this);
    buttonFontColor_->setObjectName(QStringLiteral("ButtonFontColor"));
    connect(buttonFontColor_, &QPushButton::clicked, this,
            &PrinterFontDialog::ButtonFontColorOnClick);
    ShowColor();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(buttonFontColor_);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fontDialog_);
    layout->addLayout(bottom);
}

void PrinterFontDialog::ButtonFontColorOnClick() {
    QColorDialog dialog(color_, this);
    dialog.setObjectName(QStringLiteral("FontColorDialog"));
    dialog.setWindowTitle(ToQString(kColorButton[languageIndex_]));
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    color_ = dialog.selectedColor();
    ShowColor();
}

void PrinterFontDialog::ShowColor() {
    // A square of the chosen colour on the button.
    QPixmap swatch(16, 16);
    swatch.fill(color_);
    buttonFontColor_->setIcon(QIcon(swatch));
}

}  // namespace velunara
