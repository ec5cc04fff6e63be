// SPDX-License-Identifier: GPL-3.0-or-later
// The graph's description for screen readers: the three curves, their axes and the term.
#include <gtest/gtest.h>

#include "graph/graph_input.h"

namespace velunara {
namespace {

// Each row passes a language, years and months to GraphDescription and compares the whole
// sentence, so a change of wording, spacing or axis order fails here as well as a wrong term. A
// unit of zero is left out: 0 and 5 give "5 months", 30 and 0 give "30 years". If both are zero,
// the years stay, so the sentence still ends in a term: "0 Jahren".
TEST(GraphDescription, NamesTheCurvesAndTheTermInEitherLanguage) {
    const struct {
        // 0 selects the English sentence, 1 the German one, whose plurals are "Jahren" and
        // "Monaten" because they follow "von".
        int language;
        int years;
        int months;
        const char* text;
    } cases[] = {
        {0, 6, 10,
         "Curves Loan (left axis), Interest and Repayment (right axis) over a term of 6 years "
         "10 months"},
        {0, 1, 1,
         "Curves Loan (left axis), Interest and Repayment (right axis) over a term of "
         "1 year 1 month"},
        {0, 0, 5,
         "Curves Loan (left axis), Interest and Repayment (right axis) over a term of "
         "5 months"},
        {0, 30, 0,
         "Curves Loan (left axis), Interest and Repayment (right axis) over a term of "
         "30 years"},
        // Singular and plural apart: each unit takes the form of its own number.
        {0, 1, 10,
         "Curves Loan (left axis), Interest and Repayment (right axis) over a term of 1 year "
         "10 months"},
        {0, 6, 1,
         "Curves Loan (left axis), Interest and Repayment (right axis) over a term of 6 years "
         "1 month"},
        {1, 1, 10,
         "Kurven Restdarlehen (linke Achse), Zinsen und Tilgung (rechte Achse) über eine "
         "Laufzeit von 1 Jahr 10 Monaten"},
        {1, 6, 1,
         "Kurven Restdarlehen (linke Achse), Zinsen und Tilgung (rechte Achse) über eine "
         "Laufzeit von 6 Jahren 1 Monat"},
        {1, 6, 10,
         "Kurven Restdarlehen (linke Achse), Zinsen und Tilgung (rechte Achse) über eine "
         "Laufzeit von 6 Jahren 10 Monaten"},
        {1, 1, 1,
         "Kurven Restdarlehen (linke Achse), Zinsen und Tilgung (rechte Achse) über "
         "eine Laufzeit von 1 Jahr 1 Monat"},
        {1, 0, 0,
         "Kurven Restdarlehen (linke Achse), Zinsen und Tilgung (rechte Achse) über "
         "eine Laufzeit von 0 Jahren"},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing row;
        // the streamed numbers, such as "1 6 1", tell which row it was.
        EXPECT_EQ(GraphDescription(c.language, c.years, c.months), c.text)
            << c.language << " " << c.years << " " << c.months;
    }
}

}  // namespace
}  // namespace velunara
