// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include "output/printer_settings.h"

namespace velunara {

// What printing needs to know of a printer, in device pixels (the resolution in pixels per inch),
// for the orientation the printer is set to.
struct DeviceFigures {
    int PhysicalWidth = 0;  // the whole sheet
    int PhysicalHeight = 0;
    int PrintableWidth = 0;  // the area the printer can print on
    int PrintableHeight = 0;
    int OffsetX = 0;  // unprintable strip at the left edge
    int OffsetY = 0;  // unprintable strip at the top edge
    int DpiX = 0;
    int DpiY = 0;
};

// A rectangle in device pixels, measured from the top-left corner of the printable area.
struct PrintRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const PrintRect&) const = default;
};

// The area inside the page margins (whole millimetres, measured from the sheet's edges). A margin
// narrower than the printer's unprintable strip on its side counts as that strip.
PrintRect PrintableRect(const DeviceFigures& device, int marginLeftMm, int marginRightMm,
                        int marginTopMm, int marginBottomMm);

// A margin in device pixels: millimetres times the resolution, divided by 25.4, rounded to the
// nearest pixel.
int MarginPixels(int millimetres, int dpi);

// Rows of rowHeight that a page of `height` holds, rounded to the nearest whole number with
// halves up. 0 when the row height is not positive.
int LinesPerPage(int height, int rowHeight);

// Where a text line goes: page (from 0) and row on that page (from 0).
struct RowPlace {
    int Page = 0;
    int Row = 0;
    bool operator==(const RowPlace&) const = default;
};

// The places of lineCount lines printed as a paginated listing: the first two lines (heading
// and rule) at rows 0 and 1 of the first page, every further line one row lower, and when the
// row reaches linesPerPage a new page starts at row 1. Headings are not repeated. With
// linesPerPage of 1 or less no new page is ever started.
std::vector<RowPlace> PaginateListing(std::size_t lineCount, int linesPerPage);

// Number of pages of such a listing (at least 1, also for no lines).
int PageCount(const std::vector<RowPlace>& places);

// The graph's size in a free area of width x height: as large as fits with the aspect ratio of
// graphWidth x graphHeight, in whole pixels. Nothing (0 x 0) when the graph has no size.
struct GraphFit {
    int Width = 0;
    int Height = 0;
    bool operator==(const GraphFit&) const = default;
};
GraphFit FitGraph(int width, int height, int graphWidth, int graphHeight);

// The four page margins in millimetres.
struct PageMargins {
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;
    bool operator==(const PageMargins&) const = default;
};

// The margins turned a quarter turn with the sheet when the orientation (0 portrait, 1 landscape)
// changes from `from` to `to`; unchanged when both are the same.
PageMargins TurnMargins(const PageMargins& margins, int from, int to);

}  // namespace velunara
