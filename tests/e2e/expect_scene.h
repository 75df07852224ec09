// SPDX-License-Identifier: MIT
// GoogleTest's view of the driver's scene comparisons, so that a failing
// check prints every edge, expected and observed.
#pragma once

#include <gtest/gtest.h>

#include "scene_model.h"

namespace e2e {

inline testing::AssertionResult edgesMatch(const std::optional<driver::Rect>& observed,
                                           const driver::SceneBox& expected,
                                           const driver::SceneView& view,
                                           double tolerancePx = driver::EDGE_TOLERANCE_PX) {
    const auto comparison = driver::compareEdges(observed, expected, view, tolerancePx);
    auto result = comparison.matches ? testing::AssertionSuccess() : testing::AssertionFailure();
    return result << comparison.report;
}

// The -geometry option for a window of `width` x `height` at the screen's corner.
inline std::string geometryAtCorner(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height) + "+0+0";
}

}  // namespace e2e
