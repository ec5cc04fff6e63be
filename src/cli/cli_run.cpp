#include "cli/cli_run.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "conditions/loan_records.h"
#include "engine/calculate.h"
#include "engine/table_lines.h"
#include "engine/text_condition_fields.h"
#include "graph/emf/emf_canvas.h"
#include "graph/graph_input.h"
#include "output/conditions_view.h"
#include "output/export_layouts.h"
#include "output/text_file.h"
#include "settings/language_texts.h"
#include "settings/settings_file.h"

namespace velunara {

namespace {

// The conditions given on the command line replace the starting ones; rates are percentages.
void ApplyConditions(const CliOptions& options, LoanConditions& c) {
    if (options.initialLoan) {
        c.InitialLoan = *options.initialLoan;
    }
    if (options.nominalInterestPercent) {
        c.NominalInterestRate = *options.nominalInterestPercent * 0.01;
    }
    if (options.annuity) {
        c.Annuity = *options.annuity;
    }
    if (options.repaymentRatePercent) {
        c.InitialRepaymentRate = *options.repaymentRatePercent * 0.01;
    }
    if (options.repaymentInterval) {
        c.RepaymentInterval = *options.repaymentInterval;
    }
    if (options.annualExtraRepayment) {
        c.AnnualExtraRepayment = *options.annualExtraRepayment;
    }
    if (options.extraRepaymentInterval) {
        c.ExtraRepaymentInterval = *options.extraRepaymentInterval;
    }
    if (options.inflationPercent) {
        c.InflationRate = *options.inflationPercent * 0.01;
    }
    if (options.maxTermYears) {
        c.MaxTermYears = *options.maxTermYears;
    }
    if (options.maxTermMonths) {
        c.MaxTermMonths = *options.maxTermMonths;
    }
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + 1;
    }
}

constexpr int kUsageError = 2;
constexpr int kFileError = 1;

}  // namespace

CliOutcome RunCli(const CliOptions& options, char localeSeparator) {
    CliOutcome outcome;
    if (options.help) {
        outcome.output = CliHelpText();
        return outcome;
    }
    const char separator = options.decimalSeparator.value_or(localeSeparator);

    // The window starts from its settings file; without one, from the defaults.
    Settings settings;
    if (options.settingsPath) {
        const std::string& path = *options.settingsPath;
        const std::string directory = std::filesystem::path(path).parent_path().string();
        SettingsFileState state = SettingsFileState::kRead;
        settings = LoadSettings(path, separator, directory, &state);
        if (state != SettingsFileState::kRead) {
            outcome.exitStatus = kUsageError;
            outcome.error = "cannot read settings file '" + path + "'";
            return outcome;
        }
    }
    LoanConditions conditions = settings.Conditions;
    ApplyConditions(options, conditions);
    const int language = NormalizeLanguage(options.languageIndex.value_or(settings.LanguageIndex));
    const std::string currency = options.currency.value_or(settings.CurrencySymbol);
    const int csvSeparatorIndex = options.csvSeparatorIndex.value_or(settings.CsvSeparatorIndex);

    // As at start-up: each value is written into its field first, then the calculation reads
    // the fields back and writes its corrections into them.
    TextConditionFields fields(conditions, separator, options.annuity ? kTagAnnuity : 0);
    ReadConditionFields(fields, true, separator, conditions);
    AmortisationSchedule schedule;
    LoanResults results;
    ComputeSchedule(conditions, schedule, results);

    if (options.format == CliFormat::Emf) {
        // The graph as the window's Save writes it: drawn at the size of the on-screen image.
        const GraphInput input = BuildGraphInput(conditions, results, schedule, settings.Graph,
                                                 kDesignGraphWidth, language, separator);
        const std::string metafile =
            RenderGraphMetafile(kDesignGraphWidth, kDesignGraphHeight, input);
        if (!metafile.empty() && IsStandardOutputName(*options.outputPath)) {
            outcome.output = metafile;
        } else if (metafile.empty() || !WriteFileAtomically(*options.outputPath, metafile)) {
            outcome.exitStatus = kFileError;
            outcome.error = CannotCreateFileMessage(*options.outputPath, language);
        }
        return outcome;
    }

    const ConditionsView view =
        BuildConditionsView(fields, conditions, results, language, currency, separator);
    std::vector<std::string> lines;
    if (options.format == CliFormat::Csv) {
        lines = BuildCsvLayout(view, language, CsvSeparatorFor(csvSeparatorIndex), conditions,
                               results, schedule, separator);
    } else {
        lines = BuildTextLayout(view, CaptionOf("ListLabelHeadLine", language),
                                SplitLines(BuildTableText(conditions, schedule, separator)));
    }

    if (options.outputPath && IsStandardOutputName(*options.outputPath)) {
        outcome.output = EncodeTextLines(lines);
        return outcome;
    }
    if (options.outputPath) {
        const std::string message = WriteTextLines(*options.outputPath, lines, language);
        if (!message.empty()) {
            outcome.exitStatus = kFileError;
            outcome.error = message;
        }
        return outcome;
    }
    size_t size = 0;
    for (const std::string& line : lines) {
        size += line.size() + 1;
    }
    outcome.output.reserve(size);
    for (const std::string& line : lines) {
        outcome.output += line;
        outcome.output += '\n';
    }
    return outcome;
}

}  // namespace velunara
