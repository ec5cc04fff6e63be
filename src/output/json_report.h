// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>

#include "compare/offers.h"

namespace velunara {

// The JSON output of the command-line tool, built in this one place; the schema that describes it
// is data/velunara-cli.schema.json. Money is rounded to cents as the fields show it, rates are
// percentages, months whole numbers; a value that does not exist is null, and so is a sum until
// repaid where the loan is not repaid.

// One calculation: {"conditions", "results", "schedule", "life", "effective_rate"}.
std::string BuildJsonReport(const LoanEvaluation& evaluation);

// A comparison: {"offers": [{"name", "conditions", "results", "schedule", "life"}, ...]}.
std::string BuildJsonComparison(std::span<const OfferOutcome> outcomes);

}  // namespace velunara
