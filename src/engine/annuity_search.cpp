// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/annuity_search.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/calculate.h"

namespace velunara {

namespace {

double Cents(int64_t cents) {
    return static_cast<double>(cents) * 0.01;
}

}  // namespace

double AnnuityGuess(double balance, double rate, double months) {
    const double monthly = rate * kOneTwelfth;
    if (!(months >= 1.0)) {
        return 0.0;
    }
    if (!(monthly > 0.0)) {
        return balance / months;
    }
    return balance * monthly / (1.0 - std::pow(1.0 + monthly, -months));
}

std::optional<double> SearchAnnuity(double lowest, double balance, double stepRate, double interval,
                                    double guess, const std::function<bool(double)>& repays) {
    const double highest = balance * (1.0 + std::max(0.0, stepRate)) / interval;
    if (!std::isfinite(highest) || !std::isfinite(lowest) || highest > 1e15) {
        return std::nullopt;
    }
    // Invariant: `low` does not repay (below `lowest` counts as not repaying), `high` does.
    int64_t low = static_cast<int64_t>(std::nearbyint(std::max(0.0, lowest) * 100.0)) - 1;
    int64_t high = static_cast<int64_t>(std::ceil(highest * 100.0)) + 1;
    if (high <= low) {
        high = low + 1;
    }
    if (!repays(Cents(high))) {
        return std::nullopt;
    }
    if (std::isfinite(guess) && guess * 100.0 > static_cast<double>(low) &&
        guess * 100.0 < static_cast<double>(high)) {
        const auto start = static_cast<int64_t>(std::nearbyint(guess * 100.0));
        int64_t step = std::max<int64_t>(100, start / 100);
        if (repays(Cents(start))) {
            high = start;
            for (int64_t probe = high - step; probe > low; probe = high - step) {
                if (!repays(Cents(probe))) {
                    low = probe;
                    break;
                }
                high = probe;
                step *= 4;
            }
        } else {
            low = start;
            for (int64_t probe = low + step; probe < high; probe = low + step) {
                if (repays(Cents(probe))) {
                    high = probe;
                    break;
                }
                low = probe;
                step *= 4;
            }
        }
    }
    while (high - low > 1) {
        const int64_t middle = low + (high - low) / 2;
        if (repays(Cents(middle))) {
            high = middle;
        } else {
            low = middle;
        }
    }
    return Cents(high);
}

}  // namespace velunara
