// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace velunara {

// Nearest integer of x, halves rounded away from zero (2.5 -> 3, -2.5 -> -3). Values beyond the
// 32-bit range are clamped to it and NaN gives 0, so no input leads to undefined behaviour.
int32_t RoundHalfAway(double x);

// x = Mantissa * Power with Power = 10^Exponent. A value that is exactly a power of ten falls into
// the decade below it (100 -> 10 * 10^1), so a positive x has a mantissa above 1 and at most 10.
struct Magnitude {
    double Mantissa = 0.0;
    double Power = 1.0;
    int32_t Exponent = 0;
};
// x is zero or positive; zero, negative and non-finite values give mantissa 0, power 1, exponent 0.
Magnitude SplitMagnitude(double x);

// Top, tick step and interval count of an axis for one decade.
struct NiceRange {
    double Top = 0.0;
    double Step = 0.0;
    int32_t Intervals = 0;
};
// mantissa as SplitMagnitude delivers it; a mantissa equal to a band edge takes that edge as top.
NiceRange NiceAxisRange(double mantissa);

// The scale of one axis running from 0 to Top with ticks at 0, Step, ..., Top.
struct AxisScale {
    double Top = 0.0;
    double Step = 0.0;
    int32_t Intervals = 0;      // 3 to 6
    int32_t IntegerDigits = 1;  // digits before the decimal point of the widest label
    int32_t Decimals = 0;       // 0, 1 or 2 decimals of every label
    int32_t LabelWidth = 1;     // characters of the widest label
};

// Scale for an axis that must show the values 0 to maximum (zero or positive).
AxisScale ScaleAxis(double maximum);

// Like ScaleAxis, with the maximum raised by 10 % at a time until the scale has the wanted number
// of intervals. For a wanted number outside 3..6 the search stops after a bounded number of passes
// and returns the last scale.
AxisScale ScaleAxisToTicks(double maximum, int32_t intervals);

}  // namespace velunara
