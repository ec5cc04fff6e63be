// SPDX-License-Identifier: GPL-3.0-or-later
// velunara-cli: the headless calculator for scripts and checks.
#include <cstdio>
#include <string_view>
#include <vector>

#include "cli/cli_options.h"
#include "cli/cli_run.h"
#include "cli/cli_texts.h"
#include "text/decimal_separator.h"

namespace {

constexpr int kUsageError = 2;

bool WriteAll(std::FILE* stream, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
           std::fflush(stream) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const velunara::CliParseResult parsed = velunara::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        WriteAll(stderr, "velunara-cli: " + parsed.error + "\n");
        return kUsageError;
    }
    const velunara::CliOutcome outcome = velunara::RunCli(
        parsed.options, velunara::DecimalSeparatorForLocale(velunara::NumericLocaleName()));
    if (!outcome.error.empty()) {
        WriteAll(stderr, "velunara-cli: " + outcome.error + "\n");
    }
    if (!WriteAll(stdout, outcome.output)) {
        WriteAll(stderr, "velunara-cli: " +
                             velunara::CliText(velunara::CliTextId::CannotWriteOutput,
                                               parsed.languageIndex) +
                             "\n");
        return 1;
    }
    return outcome.exitStatus;
}
