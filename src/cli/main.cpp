// velunara-cli: the headless calculator for scripts and checks.
#include <clocale>
#include <cstdio>
#include <string_view>
#include <vector>

#include "cli/cli_options.h"
#include "cli/cli_run.h"
#include "conditions/text_helpers.h"

namespace {

constexpr int kUsageError = 2;

// The decimal separator of the user's locale (LC_ALL, LC_NUMERIC, LANG), as the window takes it
// from the regional settings.
char LocaleDecimalSeparator() {
    char separator = '.';
    if (std::setlocale(LC_ALL, "") != nullptr) {
        if (const std::lconv* conv = std::localeconv(); conv != nullptr && conv->decimal_point) {
            separator = velunara::DecimalSeparatorFromText(conv->decimal_point);
        }
    }
    std::setlocale(LC_ALL, "C");
    return separator;
}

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
    const velunara::CliOutcome outcome = velunara::RunCli(parsed.options, LocaleDecimalSeparator());
    if (!outcome.error.empty()) {
        WriteAll(stderr, "velunara-cli: " + outcome.error + "\n");
    }
    if (!WriteAll(stdout, outcome.output)) {
        WriteAll(stderr, "velunara-cli: cannot write to standard output\n");
        return 1;
    }
    return outcome.exitStatus;
}
