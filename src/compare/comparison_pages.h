// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "compare/comparison_table.h"

namespace velunara {

// The comparison table as printed pages whose table lines hold at most charactersPerLine
// characters. The offers' columns are split into groups that fit, in their order; every group is
// a page of its own with the heading, the row captions and the notes, so that no offer is left
// out. A column too wide for a page even alone gets a page of its own. With more than one page
// the heading says which page of how many it is. The notes below the table wrap within
// charactersPerLine.
std::vector<std::vector<std::string>> BuildComparisonPrintPages(const ComparisonTable& table,
                                                                int languageIndex,
                                                                int charactersPerLine);

}  // namespace velunara
