// SPDX-License-Identifier: MIT
// GoogleTest's view of the driver's scene comparisons (a failing check
// prints every edge, expected and observed), and the parts of the window
// the caption and the figure keep to in the first seconds.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "rgb_image.h"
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

// The window of the menu tests: 10 pixels per unit, so the trunk is a
// 10 x 350 pixel bar. The menu opens with its corner at the pointer; with the
// pointer here, right of the trunk and below it, the open menu covers none of
// the trunk.
inline constexpr int MENU_WINDOW_SIZE = 500;
inline constexpr int MENU_POINTER_X = 300;
inline constexpr int MENU_POINTER_Y = 440;

// In the first seconds the figure is in the upper half of its first
// descent: nothing of it reaches above this height, and the caption reaches
// no lower.
inline constexpr double CAPTION_REGION_BOTTOM = 16.0;

// The bitmap font's glyphs belong to the toolkit; the bounds only assume a
// font about 18 pixels high: capitals 9 to 18 pixels above the baseline,
// descenders at most 6 below, the first glyph starting at most a few pixels
// right of the raster position, and a 23-letter caption at least 100
// pixels long unless the window cuts it off.
inline constexpr int CAPTION_MIN_ASCENT_PX = 9;
inline constexpr int CAPTION_MAX_ASCENT_PX = 18;
inline constexpr int CAPTION_MAX_DESCENT_PX = 6;
inline constexpr int CAPTION_MAX_INDENT_PX = 3;
inline constexpr int CAPTION_MIN_LENGTH_PX = 100;

inline driver::SceneBox captionRegion(const driver::SceneView& view) {
    const driver::SceneBox visible = view.visibleBox();
    return {visible.left, CAPTION_REGION_BOTTOM, visible.right, visible.top};
}

inline driver::SceneBox figureRegion(const driver::SceneView& view) {
    const driver::SceneBox visible = view.visibleBox();
    return {visible.left, visible.bottom, visible.right, CAPTION_REGION_BOTTOM};
}

// The caption, in red (any frame but the very first), where its raster
// position puts it in eye coordinates, whatever the view.
inline void expectCaption(const x11_harness::RgbImage& image, const driver::SceneView& view) {
    const auto caption = x11_harness::boundingBox(image, driver::CONE_RED, driver::COLOUR_TOLERANCE,
                                                  view.pixelsOf(captionRegion(view)));
    ASSERT_TRUE(caption) << "no red caption";
    const int start = static_cast<int>(std::lround(view.columnOf(driver::CAPTION_X)));
    const int baseline = static_cast<int>(std::lround(view.rowOf(driver::CAPTION_BASELINE_Y)));
    EXPECT_GE(caption->x, start) << "caption starts left of its raster position";
    EXPECT_LE(caption->x, start + CAPTION_MAX_INDENT_PX) << "caption starts too far right";
    EXPECT_GE(caption->y, baseline - CAPTION_MAX_ASCENT_PX) << "caption too high";
    EXPECT_LE(caption->y, baseline - CAPTION_MIN_ASCENT_PX) << "caption too low";
    EXPECT_LE(caption->bottom(), baseline + CAPTION_MAX_DESCENT_PX) << "caption too low";
    EXPECT_GE(caption->right(), std::min(start + CAPTION_MIN_LENGTH_PX, view.width()))
        << "caption too short";
}

}  // namespace e2e
