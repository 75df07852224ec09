// SPDX-License-Identifier: MIT
#include "timeouts.h"

#include <cstdlib>
#include <stdexcept>

namespace driver {
namespace {

// valgrind's memcheck runs a program twenty to fifty times slower; Mesa's
// software renderer suffers most.
constexpr double VALGRIND_FACTOR = 20.0;

// Truncates toward zero after multiplying. For example, 5000 ms times 1.5 gives 7500 ms.
Milliseconds scaled(Milliseconds bound, double factor) {
    return Milliseconds{static_cast<long long>(static_cast<double>(bound.count()) * factor)};
}

bool runsUnderValgrind(const std::vector<std::string>& wrapper) {
    // Matches by substring of the first word only, so a path such as "/usr/bin/valgrind" counts.
    return !wrapper.empty() && wrapper.front().find("valgrind") != std::string::npos;
}

}  // namespace

Timeouts Timeouts::scaledBy(double factor) const {
    return {scaled(start, factor), scaled(reaction, factor), scaled(exit, factor)};
}

double environmentScale() {
    const char* text = std::getenv("GLUT_ALAP_TIMEOUT_SCALE");
    if (text == nullptr || *text == '\0') {
        return 1.0;
    }
    char* end = nullptr;
    const double scale = std::strtod(text, &end);
    // Unparsable or trailing text leaves end on a non-null character. The negated comparison also
    // rejects NaN, which fails every comparison.
    if (*end != '\0' || !(scale >= 1.0)) {
        throw std::invalid_argument(std::string("GLUT_ALAP_TIMEOUT_SCALE must be a number of 1 "
                                                "or more, not \"") +
                                    text + "\"");
    }
    return scale;
}

Timeouts timeoutsFor(const std::vector<std::string>& wrapper) {
    const double wrapperFactor = runsUnderValgrind(wrapper) ? VALGRIND_FACTOR : 1.0;
    // The factors multiply. A scale of 2 under valgrind makes the start bound 10000 × 2 × 20 =
    // 400000 ms.
    return Timeouts{}.scaledBy(environmentScale() * wrapperFactor);
}

}  // namespace driver
