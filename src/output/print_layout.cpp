// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/print_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace velunara {

namespace {

// Keeps a 64-bit intermediate within int: settings files and printers can report anything.
int ToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

}  // namespace

PrinterSettings StartupPrinterSettings(const PrinterSettings& stored) {
    PrinterSettings s = stored;
    if (s.PageOrientation != 0 && s.PageOrientation != 1) {
        s.PageOrientation = 0;
    }
    for (int32_t* margin : {&s.MarginLeft, &s.MarginRight, &s.MarginTop, &s.MarginBottom}) {
        *margin = std::clamp(*margin, PrinterSettings::kMinMargin, PrinterSettings::kMaxMargin);
    }
    s.FontUnderline = false;
    s.FontStrikeOut = false;
    return s;
}

int MarginPixels(int millimetres, int dpi) {
    // The product is a whole number; multiplying by 1/25.4 (rather than dividing) gives the
    // same pixels as the printed layout has always had.
    const int64_t product = static_cast<int64_t>(millimetres) * dpi;
    const double pixels = static_cast<double>(product) * 0.03937007874015748;
    return ToInt(std::llround(pixels));
}

PrintRect PrintableRect(const DeviceFigures& d, int marginLeftMm, int marginRightMm,
                        int marginTopMm, int marginBottomMm) {
    // Unprintable strips at the right and bottom edges.
    const int64_t stripRight = static_cast<int64_t>(d.PhysicalWidth) - d.PrintableWidth - d.OffsetX;
    const int64_t stripBottom =
        static_cast<int64_t>(d.PhysicalHeight) - d.PrintableHeight - d.OffsetY;

    // Margins are measured from the sheet's edges and are never narrower than the strips.
    const int64_t left = std::max<int64_t>(MarginPixels(marginLeftMm, d.DpiX), d.OffsetX);
    const int64_t right = std::max<int64_t>(MarginPixels(marginRightMm, d.DpiX), stripRight);
    const int64_t top = std::max<int64_t>(MarginPixels(marginTopMm, d.DpiY), d.OffsetY);
    const int64_t bottom = std::max<int64_t>(MarginPixels(marginBottomMm, d.DpiY), stripBottom);

    PrintRect rect;
    rect.Left = ToInt(left - d.OffsetX);
    rect.Top = ToInt(top - d.OffsetY);
    rect.Right = ToInt(d.PrintableWidth - (right - stripRight));
    rect.Bottom = ToInt(d.PrintableHeight - (bottom - stripBottom));
    return rect;
}

int LinesPerPage(int height, int rowHeight) {
    if (rowHeight <= 0) {
        return 0;
    }
    // Twice the quotient, so that the last bit tells whether the remainder is half a row or more.
    const int64_t doubled = (2 * static_cast<int64_t>(height)) / rowHeight;
    return ToInt(doubled / 2 + (doubled % 2 != 0 ? 1 : 0));
}

std::vector<RowPlace> PaginateListing(std::size_t lineCount, int linesPerPage) {
    std::vector<RowPlace> places;
    places.reserve(lineCount);
    int page = 0;
    int row = 0;
    for (std::size_t i = 0; i < lineCount; ++i) {
        if (i == 0) {
            row = 0;  // heading
        } else if (i == 1) {
            row = 1;  // rule
        } else {
            ++row;
            if (row == linesPerPage) {
                ++page;
                row = 1;
            }
        }
        places.push_back({page, row});
    }
    return places;
}

int PageCount(const std::vector<RowPlace>& places) {
    return places.empty() ? 1 : places.back().Page + 1;
}

GraphFit FitGraph(int width, int height, int graphWidth, int graphHeight) {
    if (graphWidth <= 0 || graphHeight <= 0 || width <= 0 || height <= 0) {
        return {};
    }
    int64_t w = width;
    int64_t h = height;
    if (h * graphWidth < w * graphHeight) {
        w = (h * graphWidth) / graphHeight;  // the area is wider than the graph
    } else {
        h = (w * graphHeight) / graphWidth;
    }
    return {ToInt(w), ToInt(h)};
}

PageMargins TurnMargins(const PageMargins& m, int from, int to) {
    if (from == to) {
        return m;
    }
    if (to == 1) {
        // Portrait to landscape: each margin moves on with the edge it belongs to.
        return {.Left = m.Bottom, .Right = m.Top, .Top = m.Left, .Bottom = m.Right};
    }
    return {.Left = m.Top, .Right = m.Bottom, .Top = m.Right, .Bottom = m.Left};
}

}  // namespace velunara
