// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "cli/cli_options.h"

namespace velunara {

struct CliOutcome {
    int exitStatus = 0;
    std::string output;  // for standard output
    std::string error;   // one line for standard error, empty when there is nothing to report
};

// Runs the calculation the options ask for, as the window would at start-up with these
// conditions, and builds the text to print. localeSeparator is the decimal separator of the
// user's locale, used unless the options name one.
CliOutcome RunCli(const CliOptions& options, char localeSeparator);

}  // namespace velunara
