// SPDX-License-Identifier: MIT
// What the stress tests share: GoogleTest's view of the console checks, and
// the bounds for a window that is huge.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console_text.h"

namespace reliability {

// How much longer than usual the program may take for anything while its
// window is 16384 pixels a side, the most the software renderer draws: one
// frame there takes it seconds (6 s seen on two busy cores), not milliseconds.
inline constexpr double HUGE_WINDOW_TIMEOUT_SCALE = 12.0;

inline testing::AssertionResult sameLines(const std::string& expected, const std::string& actual) {
    const std::string mismatch = lineMismatch(expected, actual);
    return mismatch.empty() ? testing::AssertionSuccess() : testing::AssertionFailure() << mismatch;
}

}  // namespace reliability
