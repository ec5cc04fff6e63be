#include "compare/offers.h"

#include <cmath>

#include "compare/compare_texts.h"
#include "engine/calculate.h"
#include "engine/text_condition_fields.h"

namespace velunara {

namespace {

// Months are turned into years by multiplying with this constant, as the calculation does.
constexpr double kOneTwelfth = 1.0 / 12.0;

bool StartsCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

}  // namespace

std::string DefaultOfferName(int number, int languageIndex) {
    std::string name(CompareText(CompareTextId::OfferName, languageIndex));
    const auto placeholder = name.find("%1");
    if (placeholder != std::string::npos) {
        name.replace(placeholder, 2, std::to_string(number));
    }
    return name;
}

std::string CleanOfferName(std::string_view name) {
    std::string clean;
    int characters = 0;
    for (const char c : name) {
        if (StartsCharacter(c)) {
            if (characters == kMaxOfferNameLength) {
                break;
            }
            ++characters;
        }
        const auto byte = static_cast<unsigned char>(c);
        clean.push_back(byte < 0x20 || byte == 0x7F ? ' ' : c);
    }
    const auto first = clean.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return clean.substr(first, clean.find_last_not_of(' ') - first + 1);
}

LoanConditions LimitOfferConditions(const LoanConditions& conditions, bool annuityDriven) {
    LoanConditions limited = conditions;
    // Through the field texts, exactly as the window reads stored conditions at start-up.
    constexpr char kSeparator = '.';
    TextConditionFields fields(limited, kSeparator, annuityDriven ? kTagAnnuity : 0);
    ReadConditionFields(fields, true, kSeparator, limited);
    return limited;
}

std::optional<double> EffectiveAnnualRate(double nominalInterestRate, int32_t repaymentInterval) {
    if (repaymentInterval < 1) {
        return std::nullopt;
    }
    // The interest rate of one step as the calculation charges it, and the steps of a year.
    const double stepRate = (repaymentInterval * nominalInterestRate) * kOneTwelfth;
    const double stepsPerYear = 1.0 / (repaymentInterval * kOneTwelfth);
    const double base = 1.0 + stepRate;
    if (!(base >= 0.0)) {
        return std::nullopt;
    }
    const double rate = std::pow(base, stepsPerYear) - 1.0;
    if (!std::isfinite(rate)) {
        return std::nullopt;
    }
    return rate;
}

LoanConditions ConditionsForPayoffYears(const LoanConditions& conditions,
                                        const LoanDetails& details) {
    if (!details.PayoffYears) {
        return conditions;
    }
    const auto annuity = AnnuityForPayoffYears(conditions, details, *details.PayoffYears);
    if (!annuity) {
        return conditions;
    }
    LoanConditions solved = conditions;
    solved.Annuity = *annuity;
    return LimitOfferConditions(solved, true);
}

OfferOutcome EvaluateOffer(const Offer& offer) {
    OfferOutcome outcome;
    outcome.Name = offer.Name;
    outcome.Details = LimitLoanDetails(offer.Details);
    outcome.Conditions = ConditionsForPayoffYears(offer.Conditions, outcome.Details);
    if (outcome.Details.ChangeFixedPeriod()) {
        ComputeDetailedSchedule(outcome.Conditions, outcome.Details, outcome.Schedule,
                                outcome.Results);
    } else {
        ComputeSchedule(outcome.Conditions, outcome.Schedule, outcome.Results);
    }
    outcome.Life = ComputeLoanLife(outcome.Conditions, outcome.Details);
    outcome.EffectiveRate = EffectiveAnnualRate(outcome.Conditions.NominalInterestRate,
                                                outcome.Conditions.RepaymentInterval);
    outcome.Costs = offer.Costs;
    ComputeOutcomeRates(outcome);
    return outcome;
}

void ComputeOutcomeRates(OfferOutcome& outcome) {
    // Without a follow-up rate the whole life already runs at the nominal rate as it is.
    const LoanLife complete = outcome.Details.FollowUpRate
                                  ? CompleteRepaymentLife(outcome.Conditions, outcome.Details)
                                  : LoanLife{};
    outcome.Rates = ComputeOfferEffectiveRates(
        outcome.Conditions, outcome.Schedule,
        outcome.Details.FollowUpRate ? complete : outcome.Life, outcome.Costs);
}

}  // namespace velunara
