// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/qt/page_control.h"
#include "graph/emf/emf_canvas.h"
#include "pages/graph_attributes_box.h"
#include "pages/graph_page.h"
#include "settings/settings_file.h"
#include "widgets/language_applier.h"
#include "widgets/qpainter_canvas.h"
#include "window_fixture.h"

namespace velunara {
namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;  // the default loan colour 0x0000FF

// The started window: the default loan's graph is on the screen image.
class GraphWindowTest : public test::StartedWindowTest {
  protected:
    void SetUp() override {
        StartedWindowTest::SetUp();
        ASSERT_TRUE(State().ScheduleReady);
        box_ = window_->findChild<GraphAttributesBox*>(QStringLiteral("GroupBoxGraphAttributes"));
        ASSERT_NE(box_, nullptr);
    }

    AppState& State() { return window_->State(); }
    GraphPage& GraphTab() { return *window_->Graph(); }
    const QImage& Image() { return GraphTab().ImageGraph()->Bitmap(); }
    QCheckBox* Box(const char* name) {
        return window_->findChild<QCheckBox*>(QString::fromLatin1(name));
    }

    // Layout of the default loan (100000: six-digit labels) on the screen image.
    int XLeft() const {
        return 2 + 14 + 4 + 6 * ScreenTextWidth("0", "Lucida Console", 14, false) + 2 + 2;
    }
    static constexpr int kYTop = 1 + 7 + 2;
    int YBottom() { return State().GraphHeight - 36; }

    // Number of pixels of a colour in a horizontal run through (x0 .. x1, y).
    int CountInRow(QRgb color, int x0, int x1, int y) {
        int n = 0;
        for (int x = x0; x <= x1; ++x) {
            n += Image().pixel(x, y) == color;
        }
        return n;
    }

    GraphAttributesBox* box_ = nullptr;
};

TEST_F(GraphWindowTest, StartupDrawsTheGraphAtTheMeasuredSize) {
    EXPECT_EQ(Image().size(), QSize(State().GraphWidth, State().GraphHeight));
    EXPECT_EQ(GraphTab().ImageGraph()->size(), QSize(State().GraphWidth, State().GraphHeight));
    EXPECT_GT(State().GraphWidth, 500);
    EXPECT_GT(State().GraphHeight, 300);

    // The plot frame: two black pixels outside the plot's left edge, white beside them.
    const int xLeft = XLeft();
    const int y = (kYTop + YBottom()) / 2 + 3;
    EXPECT_EQ(Image().pixel(xLeft, y), kBlack);
    EXPECT_EQ(Image().pixel(xLeft - 1, y), kBlack);
    EXPECT_EQ(Image().pixel(xLeft - 2, y), kWhite);
    // ... and along the bottom edge.
    const int x = xLeft + 40;
    EXPECT_EQ(Image().pixel(x, YBottom()), kBlack);
    EXPECT_EQ(Image().pixel(x, YBottom() + 1), kBlack);
    EXPECT_EQ(Image().pixel(x, YBottom() + 2), kWhite);

    // The loan curve starts at the plot's top-left corner, in the loan colour.
    EXPECT_GT(
        CountInRow(kRed, xLeft, xLeft + 2, kYTop) + CountInRow(kRed, xLeft, xLeft + 2, kYTop + 1),
        0);
    // The grey outer frame runs around the whole image.
    EXPECT_EQ(Image().pixel(0, 0), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(Image().pixel(State().GraphWidth - 1, State().GraphHeight - 1),
              qRgb(0x80, 0x80, 0x80));
}

TEST_F(GraphWindowTest, KeyboardFocusIsAFrameAndLeavesThePlotAsItIs) {
    window_->Pages()->setCurrentWidget(&GraphTab());
    GraphImage* image = GraphTab().ImageGraph();
    image->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(image->hasFocus());
    const QImage shown = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Inside the frame every pixel is the graph's own.
    const QRect inside = image->rect().adjusted(3, 3, -3, -3);
    int differing = 0;
    for (int y = inside.top(); y <= inside.bottom(); y += 3) {
        for (int x = inside.left(); x <= inside.right(); x += 3) {
            differing += shown.pixel(x, y) != Image().pixel(x, y);
        }
    }
    EXPECT_EQ(differing, 0);
    // The frame is drawn in the highlight colour on every side.
    const QRgb highlight = image->palette().color(QPalette::Highlight).rgb();
    EXPECT_EQ(shown.pixel(0, image->height() / 2), highlight);
    EXPECT_EQ(shown.pixel(image->width() - 1, image->height() / 2), highlight);
    EXPECT_EQ(shown.pixel(image->width() / 2, 0), highlight);
    EXPECT_EQ(shown.pixel(image->width() / 2, image->height() - 1), highlight);
}

TEST_F(GraphWindowTest, SwitchesRedrawAtOnceAndAreStored) {
    // Hidden outer frame: white where the grey outline was.
    Box("CheckBoxOuterFrameVisible")->click();
    EXPECT_FALSE(State().Stored.Graph.OuterFrameVisible);
    EXPECT_EQ(Image().pixel(0, 0), kWhite);
    EXPECT_EQ(Image().pixel(State().GraphWidth - 1, State().GraphHeight / 2), kWhite);

    // The loan legend line stands vertically at x = 2 + 7 below the legend text; measure its
    // width across a row in its middle, thick (2 pixels) and then thin (1 pixel).
    const int yMiddle = (kYTop + YBottom()) / 2;
    const int legendWidth = ScreenTextWidth("Loan", "Lucida Console", 14, true);
    const int lineY = yMiddle + (legendWidth + 1) / 2 + 8 + 16;
    EXPECT_EQ(CountInRow(kRed, 0, 20, lineY), 2);
    Box("CheckBoxGraphBoldLoan")->click();
    EXPECT_FALSE(State().Stored.Graph.GraphBoldLoan);
    EXPECT_EQ(CountInRow(kRed, 0, 20, lineY), 1);
}

TEST_F(GraphWindowTest, CancellingTheColourDialogChangesNothing) {
    const QImage before = Image().copy();
    const ColorRef stored = State().Stored.Graph.ColorInterest;
    const QColor shown = box_->Shape(GraphAttributesBox::kRowInterest)->BrushColor();
    OnNextModal<QColorDialog>([](QColorDialog* dialog) {
        dialog->setCurrentColor(Qt::magenta);
        dialog->reject();
    });
    QTest::mouseClick(box_->Shape(GraphAttributesBox::kRowInterest), Qt::RightButton);
    EXPECT_EQ(State().Stored.Graph.ColorInterest, stored);
    EXPECT_EQ(box_->Shape(GraphAttributesBox::kRowInterest)->BrushColor(), shown);
    EXPECT_EQ(Image(), before);
}

TEST_F(GraphWindowTest, ConfirmedColourRecoloursSquareSettingAndCurve) {
    QColor preset;
    OnNextModal<QColorDialog>([&preset](QColorDialog* dialog) {
        preset = dialog->currentColor();
        dialog->setCurrentColor(QColor(0xFF, 0x00, 0xFF));
        dialog->accept();
    });
    QTest::mouseClick(box_->Label(GraphAttributesBox::kRowInterest), Qt::LeftButton);
    EXPECT_EQ(preset, QColor(0, 0, 0xFF));  // the interest colour 0xFF0000
    EXPECT_EQ(State().Stored.Graph.ColorInterest, 0xFF00FFu);
    EXPECT_EQ(box_->Shape(GraphAttributesBox::kRowInterest)->BrushColor(), QColor(0xFF, 0, 0xFF));
    int magenta = 0, blue = 0;
    for (int y = 0; y < Image().height(); ++y) {
        for (int x = 0; x < Image().width(); ++x) {
            magenta += Image().pixel(x, y) == qRgb(0xFF, 0, 0xFF);
            blue += Image().pixel(x, y) == qRgb(0, 0, 0xFF);
        }
    }
    EXPECT_GT(magenta, 100);
    EXPECT_EQ(blue, 0);
}

// On a screen with two device pixels to the window's pixel the graph is drawn anew at that ratio:
// an enlarged bitmap would repeat every pixel in 2 x 2 blocks, a sharp drawing has texts and
// slanted curves finer than that. What is copied and saved stays at the design size.
TEST_F(GraphWindowTest, OnADoubledScreenTheGraphIsDrawnSharpAndTheBitmapKeepsItsSize) {
    GraphImage* image = GraphTab().ImageGraph();
    QImage screen(image->size() * 2, QImage::Format_RGB32);
    screen.setDevicePixelRatio(2);
    image->render(&screen);

    int finerThanBlocks = 0;
    int drawn = 0;
    for (int y = 0; y + 1 < screen.height(); y += 2) {
        for (int x = 0; x + 1 < screen.width(); x += 2) {
            const QRgb corner = screen.pixel(x, y);
            drawn += corner != kWhite;
            finerThanBlocks += screen.pixel(x + 1, y) != corner ||
                               screen.pixel(x, y + 1) != corner ||
                               screen.pixel(x + 1, y + 1) != corner;
        }
    }
    EXPECT_GT(drawn, 1000);
    EXPECT_GT(finerThanBlocks, 200);
    // The frame's left edge lies where the bitmap has it, at twice the coordinates.
    EXPECT_EQ(Image().pixel(XLeft(), YBottom() - 5), kBlack);
    EXPECT_EQ(screen.pixel(2 * XLeft(), 2 * (YBottom() - 5)), kBlack);

    EXPECT_EQ(Image().size(), QSize(State().GraphWidth, State().GraphHeight));
    EXPECT_EQ(Image().devicePixelRatio(), 1.0);
}

TEST_F(GraphWindowTest, CopyPutsBitmapMetafileAndSvgOnTheClipboard) {
    QApplication::clipboard()->clear();
    auto* copy = window_->findChild<QAction*>(QStringLiteral("PopupMenuImageGraphCopy"));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->text().isEmpty());
    copy->trigger();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasImage());
    const QImage bitmap = qvariant_cast<QImage>(data->imageData());
    EXPECT_EQ(bitmap.size(), QSize(State().GraphWidth, State().GraphHeight));
    const QByteArray emf = data->data(QStringLiteral("image/x-emf"));
    ASSERT_GE(emf.size(), 108);
    EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
    EXPECT_EQ(
        emf,
        data->data(QStringLiteral("application/x-qt-windows-mime;value=\"Enhanced Metafile\"")));
    const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_TRUE(svg.contains(QByteArray::number(State().GraphWidth + 1)));
}

TEST_F(GraphWindowTest, SavesBmpAndEmfAndReportsAFileThatCannotBeCreated) {
    const QString bmp = dir_.filePath(QStringLiteral("graph.bmp"));
    GraphTab().SaveGraphicFile(bmp, 1);
    QImage saved(bmp);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), Image());

    const QString emf = dir_.filePath(QStringLiteral("graph.emf"));
    GraphTab().SaveGraphicFile(emf, 2);
    QFile emfFile(emf);
    ASSERT_TRUE(emfFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(emfFile.read(44).mid(40, 4), QByteArray(" EMF"));

    // A folder that does not exist: the message names the file, nothing is left behind.
    const QString missing = dir_.filePath(QStringLiteral("no such folder/graph.emf"));
    for (const int filterIndex : {1, 2}) {
        QString caption, text;
        OnNextModal<QMessageBox>([&caption, &text](QMessageBox* box) {
            caption = box->windowTitle();
            text = box->text();
            box->accept();
        });
        GraphTab().SaveGraphicFile(missing, filterIndex);
        EXPECT_EQ(
            text,
            QStringLiteral("File %1 cannot be created.\nNo such file or directory.").arg(missing));
        EXPECT_EQ(caption, ApplicationTitle());
        EXPECT_FALSE(QFile::exists(missing));
    }
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 2);
}

TEST_F(GraphWindowTest, ClosingStoresAttributesAndCustomColours) {
    Box("CheckBoxGraphBoldRepayment")->click();
    QColorDialog::setCustomColor(2, QColor(0x12, 0x34, 0x56));
    window_->close();
    const Settings saved = LoadSettings(dir_.filePath(QStringLiteral("velunara.INI")).toStdString(),
                                        '.', dir_.path().toStdString());
    EXPECT_FALSE(saved.Graph.GraphBoldRepayment);
    EXPECT_TRUE(saved.Graph.GraphBoldLoan);
    EXPECT_EQ(saved.UserColors[2], "ColorC=563412");
    EXPECT_EQ(saved.UserColors[0], "ColorA=1FFFFFFF");  // untouched slots stay empty
    QColorDialog::setCustomColor(2, Qt::white);
}

TEST_F(GraphWindowTest, LanguageSwitchRedrawsTheGraphInThatLanguage) {
    const QImage english = Image().copy();
    State().LanguageIndex = 1;
    window_->SetLanguage(1);
    EXPECT_NE(Image(), english);
    const std::string emf = RenderGraphMetafile(State().GraphWidth, State().GraphHeight,
                                                GraphTab().Input(), ScreenTextWidth);
    EXPECT_NE(emf.find("Restdarlehen"), std::string::npos);
    EXPECT_NE(emf.find("Jahre"), std::string::npos);
    EXPECT_EQ(emf.find("Years"), std::string::npos);
}

// A graph given to the page reaches its bitmap when the bitmap is read, and each one given
// reaches it in turn: one that draws nothing (no loan) leaves the graph before it in place, drawn
// from the schedule as it was given, even when the caller's schedule has changed since.
TEST(GraphPageBitmap, KeepsEveryGraphGivenInItsOrder) {
    AmortisationSchedule schedule;
    schedule.StepCount = 24;
    for (int i = 0; i <= schedule.StepCount; ++i) {
        schedule.ElapsedMonths[i] = i;
        schedule.Balance[i] = 12000.0 - 500.0 * i;
        schedule.InterestPaid[i] = i == 0 ? 0.0 : 60.0 - 2.0 * i;
        schedule.RepaymentPaid[i] = i == 0 ? 0.0 : 500.0;
    }
    schedule.MaxInterest = 58.0;
    schedule.MaxRepayment = 500.0;
    GraphInput loan;
    loan.InitialLoan = 12000.0;
    loan.TermInYears = 2.0;
    loan.Schedule = &schedule;
    loan.GraphWidth = kDesignGraphWidth;
    const QSize size(kDesignGraphWidth, kDesignGraphHeight);

    // The graph drawn directly, as the page is to show it.
    QImage expected(size, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        QPainterCanvas canvas(painter, true);
        DrawGraph(canvas, 0, 0, size.width(), size.height(), loan);
    }

    GraphPage page;
    page.BuildContents();
    page.SetGraphSize(size);
    page.DrawGraph(loan);
    // The caller computes another schedule, and then one without a loan, which draws nothing.
    schedule.Balance.fill(0.0);
    GraphInput noLoan = loan;
    noLoan.InitialLoan = 0.0;
    page.DrawGraph(noLoan);
    EXPECT_EQ(page.ImageGraph()->Bitmap(), expected);
}

TEST(UserColorText, ReadsAndWritesTheStoredForm) {
    EXPECT_FALSE(UserColorFromText("ColorA=1FFFFFFF").isValid());
    EXPECT_FALSE(UserColorFromText("ColorB=xyz").isValid());
    EXPECT_FALSE(UserColorFromText("ColorB=").isValid());
    EXPECT_EQ(UserColorFromText("ColorC=563412"), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(UserColorFromText("ColorD=ff"), QColor(0xFF, 0, 0));
    EXPECT_EQ(UserColorText(2, QColor(0x12, 0x34, 0x56)), "ColorC=563412");
    EXPECT_EQ(UserColorText(15, QColor()), "ColorP=1FFFFFFF");
}

}  // namespace
}  // namespace velunara
