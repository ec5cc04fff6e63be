// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/graph_input.h"

#include "text/language_texts.h"

namespace velunara {

// Turns a calculation into the input for drawing its graph and, independently of that, a term into
// a one-sentence description in English or German. BuildGraphInput stores the schedule's address,
// so later changes to the schedule show through the input. GraphDescription first builds the term
// with Amount, then sets it and the curve names into the sentence.
GraphInput BuildGraphInput(const LoanConditions& conditions, const LoanResults& results,
                           const AmortisationSchedule& schedule, const GraphAttributes& attributes,
                           int graphWidth, int languageIndex, char decimalSeparator) {
    GraphInput input;
    input.InitialLoan = conditions.InitialLoan;
    input.TermInYears = results.TermInYears;
    input.Schedule = &schedule;
    input.GraphWidth = graphWidth;
    input.Attributes = attributes;
    input.LanguageIndex = languageIndex;
    input.DecimalSeparator = decimalSeparator;
    return input;
}

namespace {

// A number with its unit, singular exactly for 1. German takes the dative plural after "von".
std::string Amount(int number, int languageIndex, const char* const (&english)[2],
                   const char* const (&german)[2]) {
    const auto& words = NormalizeLanguage(languageIndex) == 1 ? german : english;
    // Zero takes the plural too, giving "0 years".
    return std::to_string(number) + " " + words[number == 1 ? 0 : 1];
}

}  // namespace

std::string GraphDescription(int languageIndex, int termYears, int termMonths) {
    static constexpr const char* kYearsEn[2] = {"year", "years"};
    static constexpr const char* kYearsDe[2] = {"Jahr", "Jahren"};
    static constexpr const char* kMonthsEn[2] = {"month", "months"};
    static constexpr const char* kMonthsDe[2] = {"Monat", "Monaten"};
    std::string term;
    // Zero years are left out only when months follow: 0 and 5 give "5 months", while 0 and 0
    // still give "0 years", so the sentence never ends without a term.
    if (termYears != 0 || termMonths == 0) {
        term = Amount(termYears, languageIndex, kYearsEn, kYearsDe);
    }
    if (termMonths != 0) {
        // The space is needed only after a years part, as in "6 years 10 months".
        if (!term.empty()) {
            term += ' ';
        }
        term.append(Amount(termMonths, languageIndex, kMonthsEn, kMonthsDe));
    }
    const std::string loan(Text(TextId::Loan, languageIndex));
    const std::string interest(Text(TextId::Interest, languageIndex));
    const std::string repayment(Text(TextId::Repayment, languageIndex));
    // The same test as in Amount, so that the sentence and its units stay in one language.
    if (NormalizeLanguage(languageIndex) == 1) {
        return "Kurven " + loan + " (linke Achse), " + interest + " und " + repayment +
               " (rechte Achse) über eine Laufzeit von " + term;
    }
    return "Curves " + loan + " (left axis), " + interest + " and " + repayment +
           " (right axis) over a term of " + term;
}

}  // namespace velunara
