// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

#include "app/qt/page_control.h"
#include "output/export_layouts.h"
#include "pages/printer_settings_box.h"
#include "pages/printing.h"
#include "pages/table_page.h"
#include "window_fixture.h"

namespace velunara::test {
namespace {

// Output of a poppler tool; empty when it fails.
QString RunTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Blanks collapsed, ends trimmed: the PDF's text extraction spaces columns by position.
QString Simplified(const QString& line) {
    return line.simplified();
}

class PrintingTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        for (const char* tool : {"pdfinfo", "pdftotext", "pdffonts", "pdftoppm"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                GTEST_SKIP() << tool << " (poppler-utils) is not installed";
            }
        }
    }

    // Prints the given page into a PDF file of the test's directory, as Print does.
    QString PrintPage(int page, const QString& name) {
        const QString path = dir_.filePath(name);
        window_->Printer().setOutputFormat(QPrinter::PdfFormat);
        window_->Printer().setOutputFileName(path);
        window_->Pages()->setCurrentIndex(page);
        QApplication::processEvents();
        window_->BitBtnPrintOnClick();
        return path;
    }

    static int Pages(const QString& pdf) {
        const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
        const auto match = pages.match(RunTool(QStringLiteral("pdfinfo"), {pdf}));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

    // Width and height of the first page in points.
    static QSizeF PageSizePoints(const QString& pdf) {
        const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
        const auto match = size.match(RunTool(QStringLiteral("pdfinfo"), {pdf}));
        return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble())
                                : QSizeF();
    }

    // The text lines of one page (from 1), with blanks collapsed and empty lines dropped.
    static QStringList PageLines(const QString& pdf, int page) {
        const QString text =
            RunTool(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                     QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
        QStringList lines;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const QString simple = Simplified(line.section(QLatin1Char('\f'), 0, 0));
            if (!simple.isEmpty()) {
                lines << simple;
            }
        }
        return lines;
    }

    // The first page rendered at `dpi`.
    QImage Raster(const QString& pdf, int dpi) {
        const QString prefix = dir_.filePath(QStringLiteral("page"));
        RunTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                 QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                 QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, prefix});
        return QImage(prefix + QStringLiteral(".png"));
    }

    // The lines the conditions tab shows, as printing should render them.
    QStringList ConditionLines() const {
        QStringList lines;
        for (const std::string& line : FormatConditionLines(window_->CurrentConditionsView())) {
            if (!Simplified(QString::fromStdString(line)).isEmpty()) {
                lines << Simplified(QString::fromStdString(line));
            }
        }
        return lines;
    }
};

TEST_F(PrintingTest, ConditionsPageInBothLanguages) {
    Start();
    for (int language : {0, 1}) {
        window_->SetLanguage(language);
        window_->State().LanguageIndex = language;
        const QString pdf = PrintPage(0, QStringLiteral("conditions%1.pdf").arg(language));
        ASSERT_TRUE(QFile::exists(pdf));
        EXPECT_EQ(Pages(pdf), 1);
        // The page is the printer's paper, portrait.
        const QSizeF paper = window_->Printer().pageLayout().fullRect(QPageLayout::Point).size();
        const QSizeF size = PageSizePoints(pdf);
        EXPECT_NEAR(size.width(), paper.width(), 1.0);
        EXPECT_NEAR(size.height(), paper.height(), 1.0);
        EXPECT_LT(size.width(), size.height());

        const QStringList printed = PageLines(pdf, 1);
        EXPECT_EQ(printed, ConditionLines());
        ASSERT_FALSE(printed.isEmpty());
        EXPECT_TRUE(printed[0].startsWith(language == 0 ? QStringLiteral("Initial loan")
                                                        : QStringLiteral("Anfangs-Darlehen")))
            << printed[0].toStdString();
    }
}

TEST_F(PrintingTest, TableOf1201LinesRunsOverPagesWithoutRepeatingTheHeading) {
    // No repayment: the loan never ends, so the table holds the start and 1200 steps.
    WriteSettings(QStringLiteral("[Conditions]\nInitialRepaymentRate=0\nMaxTermYears=100\n"));
    Start();
    QPlainTextEdit* memo = window_->Table()->ListMemo();
    ASSERT_EQ(memo->blockCount(), 1201);
    const QStringList table = memo->toPlainText().split(QLatin1Char('\n'));

    const QString pdf = PrintPage(1, QStringLiteral("table.pdf"));
    const QStringList first = PageLines(pdf, 1);
    ASSERT_GT(first.size(), 3);
    EXPECT_EQ(first[0], Simplified(window_->Table()->ListLabelHeadLine()->text()));
    EXPECT_EQ(first[1], QString(59, QLatin1Char('-')));
    EXPECT_EQ(first[2], Simplified(table[0]));

    // Page 1 holds LinesPerPage - 2 table lines, every further page LinesPerPage - 1.
    const int onFirst = static_cast<int>(first.size()) - 2;
    const int linesPerPage = onFirst + 2;
    // 12 points of a fixed-pitch face on 267 mm: about 55 rows.
    EXPECT_GT(linesPerPage, 45);
    EXPECT_LT(linesPerPage, 65);
    const int expectedPages = 1 + (1201 - onFirst + linesPerPage - 2) / (linesPerPage - 1);
    EXPECT_EQ(Pages(pdf), expectedPages);

    const QStringList second = PageLines(pdf, 2);
    ASSERT_EQ(second.size(), linesPerPage - 1);
    EXPECT_EQ(second[0], Simplified(table[onFirst]));
    EXPECT_EQ(second[1], Simplified(table[onFirst + 1]));
    const QStringList last = PageLines(pdf, expectedPages);
    EXPECT_EQ(last.back(), Simplified(table.back()));
}

TEST_F(PrintingTest, GraphInLandscapeFillsTheHeightFromTheTopLeftMarginCorner) {
    Start();
    // Landscape on the settings tab turns the margins: left 15, right 15, top 20, bottom 15.
    PrinterSettingsBox* box = window_->PrinterControls();
    box->OrientationButton(1)->setChecked(true);
    box->RadioGroupPageOrientationOnClick();
    const QString pdf = PrintPage(2, QStringLiteral("graph.pdf"));
    EXPECT_EQ(Pages(pdf), 1);
    const QSizeF page = PageSizePoints(pdf);
    ASSERT_GT(page.width(), page.height());

    const int dpi = 100;
    const QImage image = Raster(pdf, dpi);
    ASSERT_FALSE(image.isNull());
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(row[x]) < 240) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    const double pixelsPerMm = dpi / 25.4;
    // The outer frame starts at the top-left corner of the margins.
    EXPECT_NEAR(ink.left(), 15 * pixelsPerMm, 2.0);
    EXPECT_NEAR(ink.top(), 20 * pixelsPerMm, 2.0);
    // The free area is wider than the graph: the full height between the margins is used, and
    // the width follows the image's aspect ratio.
    const double pageHeightMm = page.height() / 72.0 * 25.4;
    const double heightMm = pageHeightMm - 20 - 15;
    EXPECT_NEAR(ink.height(), heightMm * pixelsPerMm, 3.0);
    const double ratio = double(window_->State().GraphWidth) / window_->State().GraphHeight;
    EXPECT_NEAR(double(ink.width()) / ink.height(), ratio, 0.01);
    // Drawn at the printer's resolution, not copied from the screen: the curves are thin lines
    // far finer than a screen pixel scaled up, so the PDF holds vector paths, not an image.
    EXPECT_FALSE(RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                     .contains(QStringLiteral("image")));
}

TEST_F(PrintingTest, PortraitGraphFillsTheWidth) {
    Start();
    const QString pdf = PrintPage(2, QStringLiteral("graph_portrait.pdf"));
    const QSizeF page = PageSizePoints(pdf);
    ASSERT_LT(page.width(), page.height());
    const int dpi = 100;
    const QImage image = Raster(pdf, dpi);
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 240) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    const double pixelsPerMm = dpi / 25.4;
    EXPECT_NEAR(ink.left(), 20 * pixelsPerMm, 2.0);
    EXPECT_NEAR(ink.top(), 15 * pixelsPerMm, 2.0);
    const double widthMm = page.width() / 72.0 * 25.4 - 20 - 15;
    EXPECT_NEAR(ink.width(), widthMm * pixelsPerMm, 3.0);
}

TEST_F(PrintingTest, PrinterFontAndColourReachThePdf) {
    WriteSettings(
        QStringLiteral("[Printer]\nFontName=DejaVu Sans Mono\nFontSize=10\nFontBold=1\n"
                       "FontColor=255\n"));
    Start();
    const QString pdf = PrintPage(0, QStringLiteral("font.pdf"));
    const QString fonts = RunTool(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(fonts.contains(QStringLiteral("DejaVuSansMono-Bold"))) << fonts.toStdString();

    // The text is red (colour 0x000000FF is pure red); nothing else is drawn on this page.
    const QImage image = Raster(pdf, 100);
    int red = 0;
    int otherInk = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 90 && c.blue() < 90) {
                ++red;
            } else if (c.red() < 150 && qGray(c.rgb()) < 150) {
                ++otherInk;
            }
        }
    }
    EXPECT_GT(red, 500);
    EXPECT_EQ(otherInk, 0);
}

TEST_F(PrintingTest, EachJobStartsWithItsOwnColours) {
    // The graph leaves the printer's drawing in the repayment colour; the text printed next must
    // still come out in the printer font's colour, black.
    Start();
    PrintPage(2, QStringLiteral("graph_first.pdf"));
    const QImage image = Raster(PrintPage(0, QStringLiteral("conditions_after.pdf")), 100);
    ASSERT_FALSE(image.isNull());
    int ink = 0;
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            ink += qGray(c.rgb()) < 128;
            coloured += std::max({c.red(), c.green(), c.blue()}) -
                            std::min({c.red(), c.green(), c.blue()}) >
                        40;
        }
    }
    EXPECT_GT(ink, 500);
    EXPECT_EQ(coloured, 0);
}

TEST_F(PrintingTest, TheSettingsTabPrintsNothing) {
    Start();
    const QString pdf = PrintPage(3, QStringLiteral("settings.pdf"));
    EXPECT_FALSE(QFile::exists(pdf));
    // The job title and orientation are set all the same.
    EXPECT_EQ(window_->Printer().docName(), window_->State().ProgramName);
}

TEST_F(PrintingTest, AFileThatCannotBeCreatedIsReported) {
    Start();
    const QString pdf = dir_.filePath(QStringLiteral("missing/conditions.pdf"));
    window_->Printer().setOutputFormat(QPrinter::PdfFormat);
    window_->Printer().setOutputFileName(pdf);
    QString shown;
    OnNextModal<QMessageBox>([&shown](QMessageBox* box) {
        shown = box->text();
        box->accept();
    });
    window_->BitBtnPrintOnClick();
    EXPECT_EQ(shown, QStringLiteral("File %1 cannot be created.").arg(pdf));
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintingTest, WithoutAnyPrinterPrintSaysWhereToChooseAPdfFile) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
        GTEST_SKIP() << "a printer queue exists here";
    }
    Start();
    ASSERT_FALSE(HasPrintTarget(window_->Printer()));
    for (int language : {0, 1}) {
        window_->SetLanguage(language);
        window_->State().LanguageIndex = language;
        QString shown;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        OnNextModal<QMessageBox>([&](QMessageBox* box) {
            shown = box->text();
            icon = box->icon();
            box->accept();
        });
        window_->Pages()->setCurrentIndex(1);
        window_->BitBtnPrintOnClick();
        EXPECT_EQ(shown, NoPrinterMessage(language));
        EXPECT_NE(icon, QMessageBox::NoIcon);
        EXPECT_TRUE(shown.contains(language == 0 ? QStringLiteral("\"Printer setup\"")
                                                 : QStringLiteral("\"Drucker einrichten\"")));
    }
}

}  // namespace
}  // namespace velunara::test
