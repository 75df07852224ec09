// SPDX-License-Identifier: MIT
// The few statistics the benchmark reports. Medians, because one slow run on
// a shared machine must not move the figure; a high percentile for the
// latency, whose slow tail is what a user notices; mean and standard
// deviation only for the tick periods, where the spread itself is asked.
#pragma once

#include <vector>

namespace bench {

// The middle value, or the mean of the two middle values for an even count.
// Throws std::invalid_argument for no values.
double median(std::vector<double> values);

// The value below which `fraction` (0..1) of the values lie, interpolated
// linearly between the two nearest ranks: 0.5 gives the median, 0.95 the
// 95th percentile. Throws std::invalid_argument for no values or a fraction
// outside 0..1.
double percentile(std::vector<double> values, double fraction);

// Throws std::invalid_argument for no values.
double mean(const std::vector<double>& values);

// The sample standard deviation (divided by n - 1); 0 for a single value.
// Throws std::invalid_argument for no values.
double standardDeviation(const std::vector<double>& values);

}  // namespace bench
