#include "cli/cli_run.h"

#include <array>

#include "conditions/loan_records.h"
#include "engine/calculate.h"
#include "engine/table_lines.h"

namespace velunara {

namespace {

// The ten condition fields as plain texts; the annuity field may be marked as focused.
class TextFields : public ConditionFieldAccess {
  public:
    TextFields(const LoanConditions& conditions, char decimalSeparator, int focusTag)
        : focusTag_(focusTag) {
        for (int tag = kFirstConditionTag; tag <= kLastConditionTag; ++tag) {
            texts_[static_cast<size_t>(tag)] =
                ConditionFieldText(conditions, tag, decimalSeparator);
        }
    }
    std::string FieldText(int tag) const override { return texts_.at(static_cast<size_t>(tag)); }
    bool FieldHasFocus(int tag) const override { return tag == focusTag_; }
    void WriteConditionField(int tag, const std::string& text) override {
        texts_.at(static_cast<size_t>(tag)) = text;
    }

  private:
    std::array<std::string, kLastConditionTag + 1> texts_;
    int focusTag_;
};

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

constexpr std::string_view kEnglishHeadLine =
    " Year  Month          Loan    Interest   Repayment     in %";

}  // namespace

CliOutcome RunCli(const CliOptions& options, char localeSeparator) {
    CliOutcome outcome;
    if (options.help) {
        outcome.output = CliHelpText();
        return outcome;
    }
    const char separator = options.decimalSeparator.value_or(localeSeparator);

    LoanConditions conditions;
    ApplyConditions(options, conditions);

    // As at start-up: each value is written into its field first, then the calculation reads
    // the fields back.
    TextFields fields(conditions, separator, options.annuity ? kTagAnnuity : 0);
    AmortisationSchedule schedule;
    LoanResults results;
    CalculateSchedule(fields, true, separator, conditions, schedule, results);

    outcome.output.reserve(64 * static_cast<size_t>(schedule.StepCount + 3));
    outcome.output += kEnglishHeadLine;
    outcome.output += '\n';
    outcome.output.append(59, '-');
    outcome.output += '\n';
    outcome.output += BuildTableText(conditions, schedule, separator);
    outcome.output += '\n';
    return outcome;
}

}  // namespace velunara
