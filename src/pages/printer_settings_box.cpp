// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/printer_settings_box.h"

#include <QAbstractPrintDialog>
#include <QBitmap>
#include <QDialogButtonBox>
#include <QImage>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QSignalBlocker>

#include "output/print_layout.h"
#include "pages/printer_font_dialog.h"
#include "pages/printing.h"
#include "text/language_texts.h"
#include "widgets/range_spin_box.h"
#include "widgets/resource_image.h"
#include "widgets/to_qstring.h"

// The pictures are compiled into the static widget library; register them before first use.
static void InitOrientationPictures() {
    Q_INIT_RESOURCE(orientation_pictures);
}

namespace velunara {

namespace {

constexpr int kGlyphSize = 31;

// An orientation picture with its background transparent: the colour of the bottom-left pixel.
QPixmap LoadGlyph(const QString& path) {
    const QImage image = ReadResourceImage(path, "XPM");
    if (image.isNull()) {
        return {};
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(QBitmap::fromImage(
        image.createMaskFromColor(image.pixel(0, image.height() - 1), Qt::MaskInColor)));
    return pixmap;
}

QLabel* MakeGlyph(QWidget* parent, const char* name, const QString& path) {
    auto* glyph = new QLabel(parent);
    glyph->setObjectName(QString::fromLatin1(name));
    glyph->setPixmap(LoadGlyph(path));
    glyph->setGeometry(0, 0, kGlyphSize, kGlyphSize);
    return glyph;
}

QPageLayout::Orientation ToPageOrientation(int orientation) {
    return orientation == 0 ? QPageLayout::Portrait : QPageLayout::Landscape;
}

}  // namespace

PrinterSettingsBox::PrinterSettingsBox(std::function<QPrinter&()> printer, QWidget* parent)
    : QWidget(parent), printer_(std::move(printer)) {
    InitOrientationPictures();
    setObjectName(QStringLiteral("PrinterControls"));

    buttonPrinterSetup_ = new QPushButton(this);
    buttonPrinterSetup_->setObjectName(QStringLiteral("ButtonPrinterSetup"));
    buttonPrinterSetup_->setGeometry(0, 0, 220, 24);
    buttonPrinterFont_ = new QPushButton(this);
    buttonPrinterFont_->setObjectName(QStringLiteral("ButtonPrinterFont"));
    buttonPrinterFont_->setGeometry(0, 32, 220, 24);

    // Item 0 portrait, item 1 landscape, with the picture of the chosen one beside them.
    radioGroupPageOrientation_ = new QGroupBox(this);
    radioGroupPageOrientation_->setObjectName(QStringLiteral("RadioGroupPageOrientation"));
    radioGroupPageOrientation_->setGeometry(0, 73, 220, 85);
    orientationGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        auto* button = new QRadioButton(radioGroupPageOrientation_);
        button->setObjectName(i == 0 ? QStringLiteral("RadioButtonPortrait")
                                     : QStringLiteral("RadioButtonLandscape"));
        button->setGeometry(12, 26 + 28 * i, 140, 20);
        orientationGroup_->addButton(button, i);
        orientationButtons_[i] = button;
    }
    panelGlyphPrinterOrientation_ = new QWidget(radioGroupPageOrientation_);
    panelGlyphPrinterOrientation_->setObjectName(QStringLiteral("PanelGlyphPrinterOrientation"));
    panelGlyphPrinterOrientation_->setGeometry(172, 34, kGlyphSize, kGlyphSize);
    imageGlyphPortrait_ = MakeGlyph(panelGlyphPrinterOrientation_, "ImageGlyphPortrait",
                                    QStringLiteral(":/orientation/portrait.xpm"));
    imageGlyphLandscape_ = MakeGlyph(panelGlyphPrinterOrientation_, "ImageGlyphLandscape",
                                     QStringLiteral(":/orientation/landscape.xpm"));

    // The margins sit where they lie on a page: top above, left and right beside each other,
    // bottom below.
    groupBoxPageSize_ = new QGroupBox(this);
    groupBoxPageSize_->setObjectName(QStringLiteral("GroupBoxPageSize"));
    groupBoxPageSize_->setGeometry(0, 168, 220, 196);
    struct Place {
        const char* spin;
        const char* label;
        int left, top;
    };
    const std::array<Place, 4> places = {{
        {"CSpinEditMarginLeft", "LabelMarginLeft", 12, 84},
        {"CSpinEditMarginRight", "LabelMarginRight", 148, 84},
        {"CSpinEditMarginTop", "LabelMarginTop", 80, 28},
        {"CSpinEditMarginBottom", "LabelMarginBottom", 80, 140},
    }};
    for (int side = kLeft; side <= kBottom; ++side) {
        const Place& p = places[side];
        auto* label = new QLabel(groupBoxPageSize_);
        label->setObjectName(QString::fromLatin1(p.label));
        label->setGeometry(p.left, p.top, 60, 17);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        auto* spin = new RangeSpinBox(groupBoxPageSize_);
        spin->setObjectName(QString::fromLatin1(p.spin));
        spin->setGeometry(p.left, p.top + 18, 60, 24);
        spin->setRange(PrinterSettings::kMinMargin, PrinterSettings::kMaxMargin);
        spin->setSingleStep(1);
        spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        label->setBuddy(spin);
        spinEdits_[side] = spin;
        marginLabels_[side] = label;
        connect(spin, &QSpinBox::valueChanged, this, [this, side](int value) {
            CSpinEditMarginOnChange(static_cast<Side>(side), value);
        });
    }
    ShowMargins();
    orientationButtons_[0]->setChecked(true);
    ShowOrientationPicture();

    connect(buttonPrinterSetup_, &QPushButton::clicked, this,
            &PrinterSettingsBox::ButtonPrinterSetupOnClick);
    connect(buttonPrinterFont_, &QPushButton::clicked, this,
            &PrinterSettingsBox::ButtonPrinterFontOnClick);
    connect(orientationGroup_, &QButtonGroup::idClicked, this,
            [this] { RadioGroupPageOrientationOnClick(); });
}

void PrinterSettingsBox::ApplyStoredSettings(const PrinterSettings& stored) {
    // 17. The margins, shown limited by their spin edits.
    settings_ = StartupPrinterSettings(stored);
    ShowMargins();
    // 22. The orientation is selected as the one applied already, so nothing turns.
    orientationButtons_[settings_.PageOrientation]->setChecked(true);
    ShowOrientationPicture();
    // 23. The font style from bold and italic alone (StartupPrinterSettings).
    emit SettingsChanged();
}

void PrinterSettingsBox::SetButtonHeights(int setupHeight, int fontHeight) {
    buttonPrinterSetup_->resize(buttonPrinterSetup_->width(), setupHeight);
    buttonPrinterFont_->resize(buttonPrinterFont_->width(), fontHeight);
}

void PrinterSettingsBox::ButtonPrinterSetupOnClick() {
    QPrinter& printer = printer_();
    // The dialog opens with the orientation of the settings tab.
    printer.setPageOrientation(ToPageOrientation(settings_.PageOrientation));

    // Without any printer queue the dialog can only print into a file: offer one at once, so
    // that confirming the dialog is all it takes. A cancelled dialog takes the offer back.
    const QPrinter::OutputFormat formatBefore = printer.outputFormat();
    const QString fileBefore = printer.outputFileName();
    if (!HasPrintTarget(printer) && QPrinterInfo::availablePrinterNames().isEmpty() &&
        pdfFileSuggestion_) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFileSuggestion_());
    }

    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
    dialog.setWindowTitle(ToQString(CaptionOf("ButtonPrinterSetup", languageIndex_)));
    // A setup, not a print: no page ranges, copies order or selection; PDF files are offered.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
            ok->setText(QStringLiteral("OK"));
        }
    }
    if (dialog.exec() != QDialog::Accepted) {
        if (printer.outputFormat() != formatBefore || printer.outputFileName() != fileBefore) {
            printer.setOutputFileName(fileBefore);
            printer.setOutputFormat(formatBefore);
        }
        return;
    }

    // An orientation changed in the dialog acts like one chosen on the settings tab.
    const int orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
    orientationButtons_[orientation]->setChecked(true);
    RadioGroupPageOrientationOnClick();
}

void PrinterSettingsBox::ButtonPrinterFontOnClick() {
    PrinterFontDialog dialog(PrinterFont(settings_), PrinterFontColor(settings_), languageIndex_,
                             this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QFont font = dialog.SelectedFont();
    const QColor color = dialog.SelectedColor();
    settings_.FontName = font.family().toStdString();
    if (font.pointSize() > 0) {
        settings_.FontSize = font.pointSize();
    }
    settings_.FontColor = static_cast<int32_t>(static_cast<uint32_t>(color.red()) |
                                               (static_cast<uint32_t>(color.green()) << 8) |
                                               (static_cast<uint32_t>(color.blue()) << 16));
    settings_.FontBold = font.bold();
    settings_.FontItalic = font.italic();
    settings_.FontUnderline = font.underline();
    settings_.FontStrikeOut = font.strikeOut();
    emit SettingsChanged();
}

void PrinterSettingsBox::RadioGroupPageOrientationOnClick() {
    const int old = settings_.PageOrientation;
    settings_.PageOrientation = orientationGroup_->checkedId() == 1 ? 1 : 0;
    if (settings_.PageOrientation != old) {
        const PageMargins turned = TurnMargins({settings_.MarginLeft, settings_.MarginRight,
                                                settings_.MarginTop, settings_.MarginBottom},
                                               old, settings_.PageOrientation);
        settings_.MarginLeft = turned.Left;
        settings_.MarginRight = turned.Right;
        settings_.MarginTop = turned.Top;
        settings_.MarginBottom = turned.Bottom;
        ShowMargins();
    }
    ShowOrientationPicture();
    emit SettingsChanged();
}

void PrinterSettingsBox::CSpinEditMarginOnChange(Side side, int value) {
    std::array<int32_t*, 4> fields = {&settings_.MarginLeft, &settings_.MarginRight,
                                      &settings_.MarginTop, &settings_.MarginBottom};
    *fields[side] = value;
    emit SettingsChanged();
}

void PrinterSettingsBox::ShowMargins() {
    // All four values are taken from the settings first: each spin edit's change handler stores
    // its value again, which must not mix old and new values.
    const std::array<int32_t, 4> values = {settings_.MarginLeft, settings_.MarginRight,
                                           settings_.MarginTop, settings_.MarginBottom};
    for (int side = kLeft; side <= kBottom; ++side) {
        spinEdits_[side]->setValue(values[side]);
    }
}

void PrinterSettingsBox::ShowOrientationPicture() {
    imageGlyphPortrait_->setVisible(settings_.PageOrientation == 0);
    imageGlyphLandscape_->setVisible(settings_.PageOrientation == 1);
}

}  // namespace velunara
