// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/effective_rate.h"

#include <algorithm>
#include <cmath>

#include "engine/calculate.h"

namespace velunara {

namespace {

// The range of rates searched, as fractions: -99.99 % to 1,000,000 %.
constexpr double kLowestRate = -0.9999;
constexpr double kHighestRate = 10000.0;
constexpr double kTolerance = 1e-10;
constexpr int kMaxIterations = 200;
// Whole months up to this many (100 years of steps of up to 100 years) take the quick path.
constexpr double kLongestWholeMonths = 1440000.0;

bool Invalid(double value) {
    return !std::isfinite(value) || value < 0.0;
}

// Sum of the payments discounted at ln(1 + X) = v, less the payout, and its derivative in v.
struct Value {
    double f;
    double slope;
};

Value Evaluate(double v, double payout, std::span<const CashFlow> flows, bool wholeMonths) {
    double sum = 0.0;
    double slope = 0.0;
    if (wholeMonths) {
        // Whole months in order: the discount factor of a month is q^month with q the factor of
        // one month, carried from payment to payment by multiplication instead of one exp each.
        const double q = std::exp(-v * kOneTwelfth);
        double month = 0.0;
        double factor = 1.0;
        double gap = 0.0;
        double gapFactor = 1.0;
        for (const CashFlow& flow : flows) {
            if (flow.Month != month) {
                if (flow.Month - month != gap) {
                    gap = flow.Month - month;
                    gapFactor = gap == 1.0 ? q : std::pow(q, gap);
                }
                factor *= gapFactor;
                month = flow.Month;
            }
            if (flow.Amount == 0.0) {
                continue;  // 0 x an overflowing factor would give NaN
            }
            const double discounted = flow.Amount * factor;
            sum += discounted;
            slope -= month * kOneTwelfth * discounted;
        }
    } else {
        for (const CashFlow& flow : flows) {
            if (flow.Amount == 0.0) {
                continue;
            }
            const double t = flow.Month * kOneTwelfth;
            const double discounted = flow.Amount * std::exp(-v * t);
            sum += discounted;
            slope -= t * discounted;
        }
    }
    return {sum - payout, slope};
}

}  // namespace

EffectiveRate SolveEffectiveRate(double payout, std::span<const CashFlow> payments) {
    EffectiveRate result;
    if (!std::isfinite(payout)) {
        result.Error = EffectiveRateError::InvalidCashFlow;
        return result;
    }
    double netPayout = payout;
    double total = 0.0;
    double weightedYears = 0.0;
    bool anyLater = false;
    bool wholeMonths = true;
    double previousMonth = 0.0;
    for (const CashFlow& flow : payments) {
        if (Invalid(flow.Month) || Invalid(flow.Amount)) {
            result.Error = EffectiveRateError::InvalidCashFlow;
            return result;
        }
        wholeMonths = wholeMonths && flow.Month == std::floor(flow.Month) &&
                      flow.Month >= previousMonth && flow.Month <= kLongestWholeMonths;
        previousMonth = flow.Month;
        if (flow.Month * kOneTwelfth == 0.0) {
            netPayout -= flow.Amount;
        } else if (flow.Amount > 0.0) {
            anyLater = true;
            total += flow.Amount;
            weightedYears += flow.Amount * (flow.Month * kOneTwelfth);
        }
    }
    if (!(netPayout > 0.0)) {
        result.Error = EffectiveRateError::NoPayout;
        return result;
    }
    if (!anyLater) {
        result.Error = EffectiveRateError::NoPayments;
        return result;
    }

    // The discounted sum falls strictly as v = ln(1 + X) rises, so the root is unique and lies
    // between the ends of the range when the sum is above the payout at the lower end and below
    // it at the upper end.
    double lo = std::log1p(kLowestRate);
    double hi = std::log1p(kHighestRate);
    if (!(Evaluate(lo, payout, payments, wholeMonths).f >= 0.0) ||
        !(Evaluate(hi, payout, payments, wholeMonths).f <= 0.0)) {
        result.Error = EffectiveRateError::OutOfRange;
        return result;
    }

    // Start where all payments fell due at once at their weighted mean time.
    const double meanYears = weightedYears / total;
    double v = std::clamp(std::log(total / netPayout) / meanYears, lo, hi);
    if (!std::isfinite(v)) {
        v = 0.5 * (lo + hi);
    }
    // A Newton step larger than half the step before the last one does not converge fast
    // enough: far from the root a payment decades away lets Newton's method creep towards it by
    // about one over that payment's time a step. Bisection takes over then, so that the bracket
    // at least halves every other step.
    double stepBeforeLast = hi - lo;
    double lastStep = stepBeforeLast;
    for (int i = 0; i < kMaxIterations; ++i) {
        ++result.Steps;
        const Value value = Evaluate(v, payout, payments, wholeMonths);
        if (value.f == 0.0) {
            break;
        }
        (value.f > 0.0 ? lo : hi) = v;
        double next = v - value.f / value.slope;
        if (!std::isfinite(next) || next <= lo || next >= hi ||
            std::abs(next - v) > 0.5 * stepBeforeLast) {
            next = 0.5 * (lo + hi);
        }
        stepBeforeLast = lastStep;
        lastStep = std::abs(next - v);
        const double step = std::abs(std::expm1(next) - std::expm1(v));
        v = next;
        if (step < kTolerance || std::expm1(hi) - std::expm1(lo) < kTolerance) {
            break;
        }
    }
    result.Rate = std::expm1(v);
    result.RoundedPercent = RoundRatePercent(*result.Rate);
    return result;
}

double RoundRatePercent(double rate) {
    // Whole basis points: the second decimal of the percentage.
    const double basisPoints = std::abs(rate * 10000.0);
    double whole = std::floor(basisPoints);
    if (basisPoints - whole >= 0.5 - 1e-7) {
        whole += 1.0;
    }
    if (whole == 0.0) {
        return 0.0;  // never -0.00
    }
    return std::copysign(whole / 100.0, rate);
}

}  // namespace velunara
