// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/print_layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace velunara {
namespace {

// A4 (210 x 297 mm) at 600 pixels per inch: 4961 x 7016 pixels.
DeviceFigures A4At600(int stripLeft, int stripTop, int stripRight, int stripBottom) {
    DeviceFigures d;
    d.PhysicalWidth = 4961;
    d.PhysicalHeight = 7016;
    d.PrintableWidth = 4961 - stripLeft - stripRight;
    d.PrintableHeight = 7016 - stripTop - stripBottom;
    d.OffsetX = stripLeft;
    d.OffsetY = stripTop;
    d.DpiX = 600;
    d.DpiY = 600;
    return d;
}

TEST(PrintableRect, MarginsFromTheSheetEdgesInPrintableAreaCoordinates) {
    struct Case {
        const char* name;
        DeviceFigures device;
        PageMargins mm;
        PrintRect expected;
    };
    DeviceFigures landscape = A4At600(0, 0, 0, 0);
    std::swap(landscape.PhysicalWidth, landscape.PhysicalHeight);
    std::swap(landscape.PrintableWidth, landscape.PrintableHeight);
    DeviceFigures mixedDpi = A4At600(0, 0, 0, 0);
    mixedDpi.PhysicalWidth = mixedDpi.PrintableWidth = 2480;
    mixedDpi.DpiX = 300;
    const std::vector<Case> cases = {
        // 20 mm = 472 px and 15 mm = 354 px at 600 dpi; no unprintable strips.
        {"no strips", A4At600(0, 0, 0, 0), {20, 15, 15, 15}, {472, 354, 4961 - 354, 7016 - 354}},
        // Strips of 100 px all round shift the origin and shrink the printable area.
        {"strips below the margins",
         A4At600(100, 100, 100, 100),
         {20, 15, 15, 15},
         {372, 254, 4761 - 254, 6816 - 254}},
        // 10 mm (236 px) on a printer with 5 mm (118 px) strips: 5 mm inside the printable area.
        {"ten mm on five mm strips",
         A4At600(118, 118, 118, 118),
         {10, 10, 10, 10},
         {118, 118, 4725 - 118, 6780 - 118}},
        // Margins narrower than the strips (left 300 px, bottom 400 px) count as the strips; the
        // others (right 150 px, top 50 px) are narrower than their margins.
        {"margins below the strips",
         A4At600(300, 50, 150, 400),
         {10, 10, 10, 15},
         {0, 236 - 50, 4511 - (236 - 150), 6566}},
        // Landscape: the sheet is wider than high and the margins come turned.
        {"landscape", landscape, {15, 15, 20, 15}, {354, 472, 7016 - 354, 4961 - 354}},
        // The horizontal margins follow the horizontal resolution: 20 mm at 300 dpi = 236 px.
        {"300 x 600 dpi", mixedDpi, {20, 15, 15, 15}, {236, 354, 2480 - 177, 7016 - 354}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintableRect(c.device, c.mm.Left, c.mm.Right, c.mm.Top, c.mm.Bottom), c.expected)
            << c.name;
    }
}

TEST(PrintableRect, MarginPixelsRoundToTheNearestPixel) {
    EXPECT_EQ(MarginPixels(20, 600), 472);    // 472.44
    EXPECT_EQ(MarginPixels(15, 600), 354);    // 354.33
    EXPECT_EQ(MarginPixels(50, 1200), 2362);  // 2362.2
    EXPECT_EQ(MarginPixels(13, 600), 307);    // 307.09
    EXPECT_EQ(MarginPixels(11, 300), 130);    // 129.92
    // Beyond any real figure the result stays within range instead of overflowing.
    EXPECT_EQ(MarginPixels(INT_MAX, INT_MAX), INT_MAX);
}

TEST(LinesPerPage, RoundsToTheNearestRowWithHalvesUp) {
    struct Case {
        int height, rowHeight, expected;
    };
    for (const Case& c : std::vector<Case>{
             {1000, 20, 50},  // exactly 50 rows
             {990, 20, 50},   // 49.5 rounds up
             {989, 20, 49},   // 49.45
             {1009, 20, 50},  // 50.45
             {1010, 20, 51},  // 50.5
             {19, 20, 1},     // 0.95
             {9, 20, 0},      // 0.45
             {0, 20, 0},
             {-30, 20, 0},  // margins larger than the sheet
             {1000, 0, 0},  // no row height: no rows rather than a division by zero
         }) {
        EXPECT_EQ(LinesPerPage(c.height, c.rowHeight), c.expected)
            << c.height << " / " << c.rowHeight;
    }
}

// Lines per page of a listing: how many of the places lie on each page.
std::vector<int> LinesOnPages(const std::vector<RowPlace>& places) {
    std::vector<int> counts(static_cast<size_t>(PageCount(places)), 0);
    for (const RowPlace& p : places) {
        ++counts[static_cast<size_t>(p.Page)];
    }
    return counts;
}

TEST(PaginateListing, FiftyRowsAPageSplit120TableLinesInto48And49And23) {
    // Heading and rule, then 120 table lines.
    const std::vector<RowPlace> places = PaginateListing(2 + 120, 50);
    EXPECT_EQ(LinesOnPages(places), (std::vector<int>{2 + 48, 49, 23}));
    EXPECT_EQ(places[0], (RowPlace{0, 0}));
    EXPECT_EQ(places[1], (RowPlace{0, 1}));
    EXPECT_EQ(places[2], (RowPlace{0, 2}));    // first table line
    EXPECT_EQ(places[49], (RowPlace{0, 49}));  // 48th table line, last row of page 1
    EXPECT_EQ(places[50], (RowPlace{1, 1}));   // page 2 starts at row 1; row 0 stays empty
    EXPECT_EQ(places[98], (RowPlace{1, 49}));
    EXPECT_EQ(places[99], (RowPlace{2, 1}));
    EXPECT_EQ(places[121], (RowPlace{2, 23}));
}

TEST(PaginateListing, ATableEndingOnTheLastRowLeavesNoEmptyPage) {
    const std::vector<RowPlace> places = PaginateListing(2 + 48 + 49, 50);
    EXPECT_EQ(LinesOnPages(places), (std::vector<int>{50, 49}));
    EXPECT_EQ(places.back(), (RowPlace{1, 49}));
}

TEST(PaginateListing, TwoRowsGiveEveryTableLineAPageOfItsOwn) {
    EXPECT_EQ(PaginateListing(5, 2),
              (std::vector<RowPlace>{{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}));
}

TEST(PaginateListing, OneRowOrLessNeverStartsAPage) {
    for (int linesPerPage : {1, 0, -3}) {
        EXPECT_EQ(PaginateListing(5, linesPerPage),
                  (std::vector<RowPlace>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}))
            << linesPerPage;
    }
    EXPECT_EQ(PageCount(PaginateListing(0, 50)), 1);
}

TEST(FitGraph, KeepsTheAspectRatioAndFillsOneSide) {
    struct Case {
        const char* name;
        int width, height, graphWidth, graphHeight;
        GraphFit expected;
    };
    for (const Case& c : std::vector<Case>{
             // 3000 * 624 / 412 = 4543.7: the height is filled, the right part stays free.
             {"wide area", 6000, 3000, 624, 412, {4543, 3000}},
             // 3000 * 412 / 624 = 1980.8: the width is filled, the bottom stays free.
             {"tall area", 3000, 6000, 624, 412, {3000, 1980}},
             // A graph higher than wide on a landscape page: full height, 3000 * 400 / 600.
             {"tall graph, wide area", 6000, 3000, 400, 600, {2000, 3000}},
             {"same ratio", 1248, 824, 624, 412, {1248, 824}},
             {"no graph size", 6000, 3000, 0, 412, {0, 0}},
             {"no room", 0, 3000, 624, 412, {0, 0}},
             // Products beyond 32 bits are computed without overflow.
             {"huge area", 2000000000, 1000000000, 624, 412, {1514563106, 1000000000}},
         }) {
        EXPECT_EQ(FitGraph(c.width, c.height, c.graphWidth, c.graphHeight), c.expected) << c.name;
    }
}

TEST(TurnMargins, QuarterTurnWithTheSheetAndBack) {
    const PageMargins defaults{20, 15, 15, 15};
    EXPECT_EQ(TurnMargins(defaults, 0, 1), (PageMargins{15, 15, 20, 15}));

    // Left 10, right 20, top 30, bottom 40: in landscape the old bottom is on the left, the old
    // left on top, the old top on the right and the old right at the bottom.
    const PageMargins portrait{10, 20, 30, 40};
    const PageMargins landscape = TurnMargins(portrait, 0, 1);
    EXPECT_EQ(landscape, (PageMargins{40, 30, 10, 20}));
    EXPECT_EQ(TurnMargins(landscape, 1, 0), portrait);
    EXPECT_EQ(TurnMargins(portrait, 0, 0), portrait);
    EXPECT_EQ(TurnMargins(landscape, 1, 1), landscape);
}

TEST(StartupPrinterSettings, LimitsOrientationAndMarginsAndDropsRunOnlyStyles) {
    PrinterSettings stored;
    stored.PageOrientation = 5;
    stored.MarginLeft = 200;
    stored.MarginRight = -4;
    stored.MarginTop = 33;
    stored.MarginBottom = 10;
    stored.FontUnderline = true;
    stored.FontStrikeOut = true;
    stored.FontBold = true;
    const PrinterSettings s = StartupPrinterSettings(stored);
    EXPECT_EQ(s.PageOrientation, 0);
    EXPECT_EQ((PageMargins{s.MarginLeft, s.MarginRight, s.MarginTop, s.MarginBottom}),
              (PageMargins{50, 10, 33, 10}));
    EXPECT_FALSE(s.FontUnderline);
    EXPECT_FALSE(s.FontStrikeOut);
    EXPECT_TRUE(s.FontBold);

    for (int orientation : {-1, 2, 7}) {
        stored.PageOrientation = orientation;
        EXPECT_EQ(StartupPrinterSettings(stored).PageOrientation, 0) << orientation;
    }
    stored.PageOrientation = 1;
    EXPECT_EQ(StartupPrinterSettings(stored).PageOrientation, 1);
}

}  // namespace
}  // namespace velunara
