// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "app/qt/page_control.h"
#include "pages/printer_font_dialog.h"
#include "pages/printer_settings_box.h"
#include "pages/printing.h"
#include "pages/settings_page.h"
#include "window_fixture.h"

namespace velunara::test {
namespace {

using Side = PrinterSettingsBox::Side;

class PrinterSettingsTest : public WindowTest {
  protected:
    PrinterSettingsBox& Box() const { return *window_->PrinterControls(); }
    const PrinterSettings& Stored() const { return window_->State().Stored.Printer; }

    // Left, right, top, bottom as the spin edits show them.
    PageMargins Shown() const {
        return {Box().CSpinEditMargin(Side::kLeft)->value(),
                Box().CSpinEditMargin(Side::kRight)->value(),
                Box().CSpinEditMargin(Side::kTop)->value(),
                Box().CSpinEditMargin(Side::kBottom)->value()};
    }
    PageMargins StoredMargins() const {
        return {Stored().MarginLeft, Stored().MarginRight, Stored().MarginTop,
                Stored().MarginBottom};
    }
    // Which picture shows: "portrait", "landscape", or something else when not exactly one.
    std::string Picture() const {
        const bool portrait = Box().ImageGlyphPortrait()->isVisibleTo(&Box());
        const bool landscape = Box().ImageGlyphLandscape()->isVisibleTo(&Box());
        return portrait && !landscape ? "portrait" : landscape && !portrait ? "landscape" : "?";
    }
    // Clicks a radio button on its indicator, where a click selects it.
    static void ClickRadio(QRadioButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    void ShowSettingsTab() {
        window_->Pages()->setCurrentIndex(3);
        QApplication::processEvents();
    }
};

TEST_F(PrinterSettingsTest, ControlsAtTheirPlacesWithCaptionsInBothLanguages) {
    TFormMain& window = Start();
    auto at = [&](const char* name) {
        auto* w = Find<QWidget>(name);
        return w ? w->geometry().translated(
                       w->parentWidget()->mapTo(window.SettingsTab(), QPoint(0, 0)))
                 : QRect();
    };
    EXPECT_EQ(at("ButtonPrinterSetup"), QRect(380, 24, 220, 24));
    EXPECT_EQ(at("ButtonPrinterFont"), QRect(380, 56, 220, 24));
    EXPECT_EQ(at("RadioGroupPageOrientation"), QRect(380, 97, 220, 85));
    EXPECT_EQ(at("GroupBoxPageSize"), QRect(380, 192, 220, 196));
    // The margins lie like the sides of a page.
    const QRect top = at("CSpinEditMarginTop");
    const QRect left = at("CSpinEditMarginLeft");
    const QRect right = at("CSpinEditMarginRight");
    const QRect bottom = at("CSpinEditMarginBottom");
    EXPECT_LT(top.bottom(), left.top());
    EXPECT_EQ(left.top(), right.top());
    EXPECT_LT(left.right(), top.left());
    EXPECT_GT(right.left(), top.right());
    EXPECT_GT(bottom.top(), left.bottom());
    EXPECT_EQ(top.left(), bottom.left());

    struct Caption {
        const char* control;
        const char* english;
        const char* german;
    };
    const Caption captions[] = {
        {"ButtonPrinterSetup", "Printer setup", "Drucker einrichten"},
        {"ButtonPrinterFont", "Printer font", "Drucker-Schriftart"},
        {"RadioButtonPortrait", "Portrait", "Hochformat"},
        {"RadioButtonLandscape", "Landscape", "Querformat"},
        {"LabelMarginTop", "top", "oben"},
        {"LabelMarginLeft", "left", "links"},
        {"LabelMarginRight", "right", "rechts"},
        {"LabelMarginBottom", "bottom", "unten"},
    };
    auto text = [&](const char* name) {
        QWidget* w = Find<QWidget>(name);
        if (auto* label = qobject_cast<QLabel*>(w)) {
            return label->text();
        }
        auto* button = qobject_cast<QAbstractButton*>(w);
        return button ? button->text() : QString();
    };
    for (int language : {1, 0}) {
        window.SetLanguage(language);
        for (const Caption& c : captions) {
            EXPECT_EQ(text(c.control), QString::fromUtf8(language ? c.german : c.english))
                << c.control;
        }
        EXPECT_EQ(Box().RadioGroupPageOrientation()->title(),
                  QString::fromUtf8(language ? " Drucker-Seitenausrichtung "
                                             : " Printer page orientation "));
        EXPECT_EQ(Find<QGroupBox>("GroupBoxPageSize")->title(),
                  QString::fromUtf8(language ? " Drucker-Seitenränder in mm "
                                             : " Printer page margins in mm "));
    }
}

TEST_F(PrinterSettingsTest, OrientationPicturesAreOwnDrawingsWithTransparentBackground) {
    Start();
    for (QLabel* glyph : {Box().ImageGlyphPortrait(), Box().ImageGlyphLandscape()}) {
        const QImage image = glyph->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(31, 31)) << glyph->objectName().toStdString();
        EXPECT_EQ(glyph->geometry(), QRect(0, 0, 31, 31));
        // Silver corners are transparent; the middle of the sheet is white or black ink.
        EXPECT_EQ(image.pixelColor(0, 30).alpha(), 0);
        EXPECT_EQ(image.pixelColor(30, 0).alpha(), 0);
        EXPECT_EQ(image.pixelColor(15, 15).alpha(), 255);
    }
    // The portrait sheet is higher than wide, the landscape sheet wider than high.
    auto sheetSize = [](QLabel* glyph) {
        const QImage image = glyph->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        QRect box;
        for (int y = 0; y < 31; ++y) {
            for (int x = 0; x < 31; ++x) {
                if (image.pixelColor(x, y).alpha() != 0) {
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
        return box.size();
    };
    const QSize portrait = sheetSize(Box().ImageGlyphPortrait());
    const QSize landscape = sheetSize(Box().ImageGlyphLandscape());
    EXPECT_GT(portrait.height(), portrait.width());
    EXPECT_GT(landscape.width(), landscape.height());
    EXPECT_EQ(Find<QWidget>("PanelGlyphPrinterOrientation")->size(), QSize(31, 31));
}

TEST_F(PrinterSettingsTest, OrientationTurnsTheMarginsOnceAndBack) {
    Start();
    ShowSettingsTab();
    EXPECT_EQ(Picture(), "portrait");
    EXPECT_EQ(Shown(), (PageMargins{20, 15, 15, 15}));

    QRadioButton* landscape = Box().OrientationButton(1);
    ClickRadio(landscape);
    EXPECT_EQ(Picture(), "landscape");
    EXPECT_EQ(Shown(), (PageMargins{15, 15, 20, 15}));
    EXPECT_EQ(StoredMargins(), (PageMargins{15, 15, 20, 15}));
    EXPECT_EQ(Stored().PageOrientation, 1);

    // Landscape again turns nothing.
    ClickRadio(landscape);
    EXPECT_EQ(Shown(), (PageMargins{15, 15, 20, 15}));

    // Distinct margins show which side goes where, and portrait restores them.
    Box().CSpinEditMargin(Side::kLeft)->setValue(11);
    Box().CSpinEditMargin(Side::kRight)->setValue(22);
    Box().CSpinEditMargin(Side::kTop)->setValue(33);
    Box().CSpinEditMargin(Side::kBottom)->setValue(44);
    ClickRadio(Box().OrientationButton(0));
    EXPECT_EQ(Picture(), "portrait");
    EXPECT_EQ(Shown(), (PageMargins{33, 44, 22, 11}));
    EXPECT_EQ(StoredMargins(), (PageMargins{33, 44, 22, 11}));
    ClickRadio(landscape);
    EXPECT_EQ(StoredMargins(), (PageMargins{11, 22, 33, 44}));
}

TEST_F(PrinterSettingsTest, MarginSpinEditsKeepTenToFifty) {
    Start();
    ShowSettingsTab();
    QSpinBox* left = Box().CSpinEditMargin(Side::kLeft);
    QSpinBox* top = Box().CSpinEditMargin(Side::kTop);
    struct Case {
        const char* typed;
        int expected;
    };
    for (const Case& c : {Case{"60", 50}, Case{"5", 10}, Case{"37", 37}, Case{"", 10}}) {
        left->setFocus();
        left->selectAll();
        QTest::keyClicks(left, QString::fromLatin1(c.typed));
        if (*c.typed == '\0') {
            QTest::keyClick(left, Qt::Key_Backspace);
        }
        top->setFocus();  // leave the field
        EXPECT_EQ(left->value(), c.expected) << c.typed;
        EXPECT_EQ(Stored().MarginLeft, c.expected) << c.typed;
    }
    // Set by the program, and stepped beyond the bounds.
    left->setValue(200);
    EXPECT_EQ(Stored().MarginLeft, 50);
    left->setFocus();
    QTest::keyClick(left, Qt::Key_Up);
    EXPECT_EQ(left->value(), 50);
    left->setValue(-4);
    EXPECT_EQ(Stored().MarginLeft, 10);
    QTest::keyClick(left, Qt::Key_Down);
    EXPECT_EQ(left->value(), 10);
    QTest::keyClick(left, Qt::Key_Up);
    EXPECT_EQ(Stored().MarginLeft, 11);
}

TEST_F(PrinterSettingsTest, StoredValuesOutOfRangeStartLimitedAndAreStoredLimited) {
    WriteSettings(
        QStringLiteral("[Printer]\nPageOrientation=5\nMarginLeft=200\nMarginRight=-4\n"
                       "MarginTop=33\nFontBold=1\n"));
    Start();
    EXPECT_EQ(Picture(), "portrait");
    EXPECT_TRUE(Box().OrientationButton(0)->isChecked());
    // Nothing turned: the stored margins are shown limited, in place.
    EXPECT_EQ(Shown(), (PageMargins{50, 10, 33, 15}));
    EXPECT_EQ(StoredMargins(), (PageMargins{50, 10, 33, 15}));
    Close();
    const QString file = ReadSettings();
    for (const char* line : {"PageOrientation=0\r\n", "MarginLeft=50\r\n", "MarginRight=10\r\n",
                             "MarginTop=33\r\n", "FontBold=1\r\n"}) {
        EXPECT_TRUE(file.contains(QString::fromLatin1(line))) << line;
    }
}

TEST_F(PrinterSettingsTest, LandscapeIsRestoredWithoutTurning) {
    WriteSettings(QStringLiteral("[Printer]\nPageOrientation=1\nMarginLeft=12\n"));
    Start();
    EXPECT_EQ(Picture(), "landscape");
    EXPECT_TRUE(Box().OrientationButton(1)->isChecked());
    EXPECT_EQ(Shown(), (PageMargins{12, 15, 15, 15}));
}

TEST_F(PrinterSettingsTest, CancelledSetupChangesNothingConfirmedOrientationTurnsMargins) {
    WriteSettings(QStringLiteral("[General]\nWorkingDir=%1/\n").arg(dir_.path()));
    Start();
    ShowSettingsTab();
    QPrinter& printer = window_->Printer();
    const QPrinter::OutputFormat format = printer.outputFormat();
    const QString file = printer.outputFileName();

    OnNextModal<QPrintDialog>([](QPrintDialog* dialog) {
        dialog->printer()->setPageOrientation(QPageLayout::Landscape);
        dialog->reject();
    });
    QTest::mouseClick(Box().ButtonPrinterSetup(), Qt::LeftButton);
    EXPECT_EQ(Picture(), "portrait");
    EXPECT_EQ(StoredMargins(), (PageMargins{20, 15, 15, 15}));
    EXPECT_EQ(printer.outputFormat(), format);
    EXPECT_EQ(printer.outputFileName(), file);

    OnNextModal<QPrintDialog>([](QPrintDialog* dialog) {
        dialog->printer()->setPageOrientation(QPageLayout::Landscape);
        dialog->accept();
    });
    QTest::mouseClick(Box().ButtonPrinterSetup(), Qt::LeftButton);
    EXPECT_EQ(Picture(), "landscape");
    EXPECT_EQ(Stored().PageOrientation, 1);
    EXPECT_EQ(StoredMargins(), (PageMargins{15, 15, 20, 15}));
}

TEST_F(PrinterSettingsTest, WithoutPrintersTheSetupOffersAPdfFileFirst) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
        GTEST_SKIP() << "a printer queue exists here";
    }
    WriteSettings(QStringLiteral("[General]\nWorkingDir=%1/\n").arg(dir_.path()));
    Start();
    ASSERT_FALSE(HasPrintTarget(window_->Printer()));
    const QString offered = dir_.filePath(window_->State().ProgramName + QStringLiteral(".pdf"));

    QString shownFile;
    QStringList printers;
    OnNextModal<QPrintDialog>([&](QPrintDialog* dialog) {
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) {
            shownFile = edit->text();
        }
        if (auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("printers"))) {
            printers << combo->currentText();
        }
        dialog->reject();
    });
    QTest::mouseClick(Box().ButtonPrinterSetup(), Qt::LeftButton);
    EXPECT_EQ(shownFile, offered);
    EXPECT_EQ(printers.size(), 1);
    // Cancelled: still nowhere to print.
    EXPECT_FALSE(HasPrintTarget(window_->Printer()));

    OnNextModal<QPrintDialog>([](QPrintDialog* dialog) { dialog->accept(); });
    QTest::mouseClick(Box().ButtonPrinterSetup(), Qt::LeftButton);
    EXPECT_TRUE(HasPrintTarget(window_->Printer()));
    EXPECT_EQ(window_->Printer().outputFileName(), offered);
    EXPECT_FALSE(QFile::exists(offered));  // chosen, not printed
}

TEST_F(PrinterSettingsTest, FontDialogCancelChangesNothingConfirmKeepsBoldForLater) {
    Start();
    ShowSettingsTab();
    const PrinterSettings before = Stored();

    OnNextModal<PrinterFontDialog>([](PrinterFontDialog* dialog) {
        QFont font(QStringLiteral("DejaVu Sans Mono"), 20);
        font.setBold(true);
        dialog->FontChooser()->setCurrentFont(font);
        dialog->reject();
    });
    QTest::mouseClick(Box().ButtonPrinterFont(), Qt::LeftButton);
    EXPECT_EQ(Stored().FontName, before.FontName);
    EXPECT_EQ(Stored().FontSize, before.FontSize);
    EXPECT_FALSE(Stored().FontBold);
    EXPECT_EQ(Stored().FontColor, 0);

    // Confirmed as preset: the face that stands in for a missing one, in the same style and size.
    OnNextModal<PrinterFontDialog>([](PrinterFontDialog* dialog) { dialog->accept(); });
    QTest::mouseClick(Box().ButtonPrinterFont(), Qt::LeftButton);
    EXPECT_EQ(QString::fromStdString(Stored().FontName), QFontInfo(PrinterFont(before)).family());
    EXPECT_EQ(Stored().FontSize, 12);
    EXPECT_FALSE(Stored().FontBold);
    EXPECT_FALSE(Stored().FontItalic);
    EXPECT_FALSE(Stored().FontUnderline);

    // Bold, underlined, 14 points, in red chosen with the colour button.
    OnNextModal<PrinterFontDialog>([this](PrinterFontDialog* dialog) {
        QFont font(QStringLiteral("DejaVu Sans Mono"), 14);
        font.setBold(true);
        font.setUnderline(true);
        dialog->FontChooser()->setCurrentFont(font);
        OnNextModal<QColorDialog>([](QColorDialog* colors) {
            colors->setCurrentColor(QColor(255, 0, 0));
            colors->accept();
        });
        QTest::mouseClick(dialog->ButtonFontColor(), Qt::LeftButton);
        dialog->accept();
    });
    QTest::mouseClick(Box().ButtonPrinterFont(), Qt::LeftButton);
    EXPECT_EQ(Stored().FontName, "DejaVu Sans Mono");
    EXPECT_EQ(Stored().FontSize, 14);
    EXPECT_TRUE(Stored().FontBold);
    EXPECT_FALSE(Stored().FontItalic);
    EXPECT_TRUE(Stored().FontUnderline);
    EXPECT_EQ(Stored().FontColor, 0x0000FF);  // 0x00BBGGRR

    // After a restart bold and the colour remain, the underline does not.
    Close();
    Start();
    EXPECT_EQ(Stored().FontName, "DejaVu Sans Mono");
    EXPECT_TRUE(Stored().FontBold);
    EXPECT_FALSE(Stored().FontUnderline);
    EXPECT_EQ(Stored().FontColor, 0x0000FF);
}

}  // namespace
}  // namespace velunara::test
