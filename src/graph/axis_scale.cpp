// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/axis_scale.h"

#include <cmath>
#include <iterator>
#include <limits>

namespace velunara {

namespace {

// Pulls a value that is exactly a band edge or a power of ten just below it.
constexpr double kJustBelow = 0.999999999999;

// Every band spans a ratio of at least 1.2 and each interval count occurs in every decade, so
// growth by 1.1 reaches a wanted count of 3 to 6 within 23 passes; the cap only protects against
// an impossible wish.
constexpr int kMaxTickPasses = 64;

struct Band {
    double Below;
    NiceRange Range;
};

constexpr Band kBands[] = {
    {1.2, {1.2, 0.2, 6}}, {1.5, {1.5, 0.5, 3}},   {2.0, {2.0, 0.5, 4}}, {2.5, {2.5, 0.5, 5}},
    {3.0, {3.0, 0.5, 6}}, {4.0, {4.0, 1.0, 4}},   {5.0, {5.0, 1.0, 5}}, {6.0, {6.0, 1.0, 6}},
    {8.0, {8.0, 2.0, 4}}, {10.0, {10.0, 2.0, 5}},
};

}  // namespace

int32_t RoundHalfAway(double x) {
    if (std::isnan(x)) {
        return 0;
    }
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    if (x <= kMin) {
        return std::numeric_limits<int32_t>::min();
    }
    if (x >= kMax) {
        return std::numeric_limits<int32_t>::max();
    }
    // std::lround rounds halves away from zero without forming x + 0.5 in double precision, so
    // 0.49999999999999994 stays 0.
    return static_cast<int32_t>(std::lround(x));
}

Magnitude SplitMagnitude(double x) {
    Magnitude result;
    if (!(x > 0.0) || !std::isfinite(x)) {
        return result;
    }
    const double y = x * kJustBelow;
    result.Exponent = static_cast<int32_t>(std::floor(std::log10(y)));
    if (result.Exponent >= 0) {
        result.Power = std::pow(10.0, result.Exponent);
    } else {
        result.Power = 1.0 / std::pow(10.0, -result.Exponent);
    }
    result.Mantissa = x / result.Power;
    return result;
}

NiceRange NiceAxisRange(double mantissa) {
    const double m = mantissa * kJustBelow;
    for (const Band& band : kBands) {
        if (m < band.Below) {
            return band.Range;
        }
    }
    // Only reachable with a mantissa SplitMagnitude never delivers; the widest band is the
    // closest fit.
    return kBands[std::size(kBands) - 1].Range;
}

AxisScale ScaleAxis(double maximum) {
    const Magnitude magnitude = SplitMagnitude(maximum);
    const NiceRange range = NiceAxisRange(magnitude.Mantissa);
    AxisScale scale;
    scale.IntegerDigits = range.Top < 10.0 ? magnitude.Exponent + 1 : magnitude.Exponent + 2;
    if (scale.IntegerDigits < 1) {
        scale.IntegerDigits = 1;
    }
    scale.Top = range.Top * magnitude.Power;
    scale.Step = range.Step * magnitude.Power;
    scale.Intervals = range.Intervals;
    if (scale.Step < 0.1) {
        scale.Decimals = 2;
    } else if (scale.Step < 1.0) {
        scale.Decimals = 1;
    } else {
        scale.Decimals = 0;
    }
    scale.LabelWidth =
        scale.Decimals == 0 ? scale.IntegerDigits : scale.IntegerDigits + scale.Decimals + 1;
    return scale;
}

AxisScale ScaleAxisToTicks(double maximum, int32_t intervals) {
    AxisScale scale = ScaleAxis(maximum);
    for (int pass = 1; pass < kMaxTickPasses && scale.Intervals != intervals; ++pass) {
        maximum *= 1.1;
        scale = ScaleAxis(maximum);
    }
    return scale;
}

}  // namespace velunara
