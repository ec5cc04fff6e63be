#include "compare/offers.h"

#include <cmath>

#include "compare/compare_texts.h"
#include "engine/calculate.h"
#include "engine/text_condition_fields.h"
#include "text/utf8_text.h"

namespace velunara {

namespace {

// Months are turned into years by multiplying with this constant, as the calculation does.
constexpr double kOneTwelfth = 1.0 / 12.0;

}  // namespace

std::string DefaultOfferName(int number, int languageIndex) {
    std::string name(CompareText(CompareTextId::OfferName, languageIndex));
    const auto placeholder = name.find("%1");
    if (placeholder != std::string::npos) {
        name.replace(placeholder, 2, std::to_string(number));
    }
    return name;
}

bool IsDefaultOfferName(std::string_view name, int languageIndex) {
    const std::string_view pattern = CompareText(CompareTextId::OfferName, languageIndex);
    const auto placeholder = pattern.find("%1");
    if (placeholder == std::string_view::npos || name.size() <= pattern.size() - 2 ||
        !name.starts_with(pattern.substr(0, placeholder)) ||
        !name.ends_with(pattern.substr(placeholder + 2))) {
        return false;
    }
    const std::string_view number = name.substr(placeholder, name.size() - (pattern.size() - 2));
    return number.size() <= 3 && number.front() >= '1' && number.front() <= '9' &&
           number.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string CleanOfferName(std::string_view name) {
    // Leading blanks (and control characters, which become blanks) go before the characters are
    // counted, so that they take no room.
    const auto isBlank = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    };
    while (!name.empty() && isBlank(name.front())) {
        name.remove_prefix(1);
    }
    std::string clean;
    int characters = 0;
    for (std::size_t at = 0; at < name.size() && characters < kMaxOfferNameLength; ++characters) {
        const int length = Utf8CharacterLength(name, at);
        if (length == 0) {
            // A byte that is no UTF-8 counts as one character, shown as the replacement sign.
            clean += "\xEF\xBF\xBD";
            ++at;
            continue;
        }
        const auto byte = static_cast<unsigned char>(name[at]);
        if (length == 1 && (byte < 0x20 || byte == 0x7F)) {
            clean.push_back(' ');
        } else {
            clean.append(name.substr(at, static_cast<std::size_t>(length)));
        }
        at += static_cast<std::size_t>(length);
    }
    const auto last = clean.find_last_not_of(' ');
    if (last == std::string::npos) {
        return {};
    }
    return clean.substr(0, last + 1);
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
