// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/axis_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace velunara {
namespace {

// Adding 0.5 and flooring would fail the 0.49999999999999994 row: that sum is rounded to 1.0 in
// double arithmetic, giving 1 where 0 is expected. Halves go outward on both sides, so -2.5 gives
// -3 and not -2, and NaN maps to 0.
TEST(RoundHalfAway, RoundsHalvesAwayFromZeroWithoutDoubleRounding) {
    struct Case {
        double x;
        int32_t expected;
    };
    const Case cases[] = {
        {2.5, 3},
        {-2.5, -3},
        {-0.5, -1},
        {0.0, 0},
        {0.49999999999999994, 0},
        {-0.49999999999999994, 0},
        {1.4999999999999998, 1},
        {7.0, 7},
        {13.5, 14},
        // Beyond the 32-bit range: clamped rather than undefined.
        {4503599627370497.0, std::numeric_limits<int32_t>::max()},
        {1e300, std::numeric_limits<int32_t>::max()},
        {-1e300, std::numeric_limits<int32_t>::min()},
        {std::nan(""), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundHalfAway(c.x), c.expected) << "x = " << c.x;
    }
}

// Mantissa times Power gives back x, with a nonzero mantissa above 1 and at most 10. So 100 splits
// into 10 x 10 with exponent 1, not 1 x 100 with exponent 2, while 250 is the usual 2.5 x 100.
// Zero has no decade and gets mantissa 0 with power 1.
TEST(SplitMagnitude, PutsPowersOfTenIntoTheDecadeBelow) {
    struct Case {
        double x;
        double mantissa;
        double power;
        int32_t exponent;
    };
    const Case cases[] = {
        {0.0, 0.0, 1.0, 0},     {1.0, 10.0, 0.1, -1},  {100.0, 10.0, 10.0, 1},
        {250.0, 2.5, 100.0, 2}, {0.05, 5.0, 0.01, -2},
    };
    for (const Case& c : cases) {
        const Magnitude m = SplitMagnitude(c.x);
        // Compared within a few units in the last place, since powers such as 0.1 and 0.01 have no
        // exact double.
        EXPECT_DOUBLE_EQ(m.Mantissa, c.mantissa) << "x = " << c.x;
        EXPECT_DOUBLE_EQ(m.Power, c.power) << "x = " << c.x;
        EXPECT_EQ(m.Exponent, c.exponent) << "x = " << c.x;
    }
}

// Upper band edges are inclusive: 1.2 keeps the top 1.2, and 1.2000001 already moves on to 1.5. In
// each row Step times Intervals equals Top, for example 4 x 2.0 = 8.0 for 7.3.
TEST(NiceAxisRange, BandEdgeSelectsItselfAsTop) {
    struct Case {
        double mantissa;
        double top;
        double step;
        int32_t intervals;
    };
    const Case cases[] = {
        {0.0, 1.2, 0.2, 6}, {1.2, 1.2, 0.2, 6}, {1.2000001, 1.5, 0.5, 3},        {1.5, 1.5, 0.5, 3},
        {2.2, 2.5, 0.5, 5}, {7.3, 8.0, 2.0, 4}, {9.9999999999999, 10.0, 2.0, 5},
    };
    for (const Case& c : cases) {
        const NiceRange r = NiceAxisRange(c.mantissa);
        EXPECT_DOUBLE_EQ(r.Top, c.top) << "mantissa = " << c.mantissa;
        EXPECT_DOUBLE_EQ(r.Step, c.step) << "mantissa = " << c.mantissa;
        EXPECT_EQ(r.Intervals, c.intervals) << "mantissa = " << c.mantissa;
    }
}

// The band is chosen on the mantissa and scaled back: 150000.01 has mantissa 1.5000001, just past
// the 1.5 edge, so the top becomes 200000 in four steps of 50000. With a wanted count the axis may
// end higher: 1500 alone fits three intervals, but five are first reached at 2500.
TEST(ScaleAxis, WorkedValues) {
    struct Case {
        std::string call;
        double maximum;
        int32_t wanted;  // 0: plain ScaleAxis
        // Order: Top, Step, Intervals, IntegerDigits, Decimals, LabelWidth. The width counts the
        // decimal point only when there are decimals, so 1 and 2 digits give 4.
        AxisScale expected;
    };
    const Case cases[] = {
        {"ScaleAxis(100000)", 100000, 0, {100000, 20000, 5, 6, 0, 6}},
        {"ScaleAxis(150000)", 150000, 0, {150000, 50000, 3, 6, 0, 6}},
        {"ScaleAxis(150000.01)", 150000.01, 0, {200000, 50000, 4, 6, 0, 6}},
        {"ScaleAxis(1234567.89)", 1234567.89, 0, {1500000, 500000, 3, 7, 0, 7}},
        {"ScaleAxis(25)", 25, 0, {25, 5, 5, 2, 0, 2}},
        {"ScaleAxis(7.3)", 7.3, 0, {8, 2, 4, 1, 0, 1}},
        {"ScaleAxis(3)", 3, 0, {3, 0.5, 6, 1, 1, 3}},
        // A step of exactly 1 needs no decimal, one of exactly 0.1 needs one.
        {"ScaleAxis(5)", 5, 0, {5, 1, 5, 1, 0, 1}},
        {"ScaleAxis(0.5)", 0.5, 0, {0.5, 0.1, 5, 1, 1, 3}},
        {"ScaleAxis(1)", 1, 0, {1, 0.2, 5, 1, 1, 3}},
        {"ScaleAxis(0.05)", 0.05, 0, {0.05, 0.01, 5, 1, 2, 4}},
        {"ScaleAxis(0)", 0, 0, {1.2, 0.2, 6, 1, 1, 3}},
        {"ScaleAxisToTicks(1500, 5)", 1500, 5, {2500, 500, 5, 4, 0, 4}},
        // Already five intervals: no growth.
        {"ScaleAxisToTicks(100000, 5)", 100000, 5, {100000, 20000, 5, 6, 0, 6}},
        // The longest search: three intervals wanted just above 1.5.
        {"ScaleAxisToTicks(1.5000001, 3)", 1.5000001, 3, {15, 5, 3, 2, 0, 2}},
        {"ScaleAxisToTicks(0.05, 6)", 0.05, 6, {0.06, 0.01, 6, 1, 2, 4}},
    };
    for (const Case& c : cases) {
        const AxisScale s =
            c.wanted == 0 ? ScaleAxis(c.maximum) : ScaleAxisToTicks(c.maximum, c.wanted);
        // The tolerance is relative, so a step of 0.01 is held as strictly as a top of 1500000.
        EXPECT_NEAR(s.Top, c.expected.Top, 1e-9 * c.expected.Top) << c.call;
        EXPECT_NEAR(s.Step, c.expected.Step, 1e-9 * c.expected.Step) << c.call;
        EXPECT_EQ(s.Intervals, c.expected.Intervals) << c.call;
        EXPECT_EQ(s.IntegerDigits, c.expected.IntegerDigits) << c.call;
        EXPECT_EQ(s.Decimals, c.expected.Decimals) << c.call;
        EXPECT_EQ(s.LabelWidth, c.expected.LabelWidth) << c.call;
    }
}

TEST(ScaleAxisToTicks, UnreachableWishEndsWithAScale) {
    // Seven intervals never occur; the search must still end.
    const AxisScale s = ScaleAxisToTicks(1500, 7);
    // Only the range of interval counts is pinned, not which scale the search stops at.
    EXPECT_GE(s.Intervals, 3);
    EXPECT_LE(s.Intervals, 6);
    // A zero maximum never grows; the search must not spin forever either.
    EXPECT_EQ(ScaleAxisToTicks(0, 5).Intervals, 6);
}

}  // namespace
}  // namespace velunara
