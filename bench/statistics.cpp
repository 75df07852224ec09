// SPDX-License-Identifier: MIT
#include "statistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>

namespace bench {
namespace {

// Every statistic below calls this first, so empty input throws instead of dividing by zero or
// reading past the end.
void requireValues(const std::vector<double>& values, const char* what) {
    if (values.empty()) {
        throw std::invalid_argument(std::string(what) + " of no values");
    }
}

}  // namespace

// Takes its copy by value, so sorting leaves the caller's vector as it was; for example {3, 1, 2,
// 4} sorts to {1, 2, 3, 4} and gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
    requireValues(values, "median");
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) {
        return values[middle];
    }
    return (values[middle - 1] + values[middle]) / 2.0;
}

double percentile(std::vector<double> values, double fraction) {
    requireValues(values, "percentile");
    // Written as a negated range test so that a NaN fraction, which fails both comparisons, also
    // throws.
    if (!(fraction >= 0.0 && fraction <= 1.0)) {
        throw std::invalid_argument("percentile at " + std::to_string(fraction) + ", outside 0..1");
    }
    std::sort(values.begin(), values.end());
    // For five values at 0.95: rank 3.8, below 3, weight 0.8, giving values[3] + 0.8 × (values[4]
    // − values[3]).
    const double rank = fraction * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    // At fraction 1, below is already the last index, so this keeps above in range; weight is then
    // 0.
    const std::size_t above = std::min(below + 1, values.size() - 1);
    const double weight = rank - static_cast<double>(below);
    return values[below] + weight * (values[above] - values[below]);
}

double mean(const std::vector<double>& values) {
    requireValues(values, "mean");
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

double standardDeviation(const std::vector<double>& values) {
    requireValues(values, "standard deviation");
    // One value would divide by n − 1 = 0.
    if (values.size() == 1) {
        return 0.0;
    }
    const double centre = mean(values);
    double squares = 0.0;
    for (const double value : values) {
        squares += (value - centre) * (value - centre);
    }
    return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

}  // namespace bench
