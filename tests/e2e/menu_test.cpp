// SPDX-License-Identifier: MIT
// Catches a menu toggle that writes the wrong line, misses the drawing mode, or moves the view.
#include <gtest/gtest.h>

#include <string>

#include "drawing_mode.h"
#include "expect_scene.h"
#include "program_session.h"

namespace e2e {
namespace {

using driver::withArguments;

using driver::DrawingMode;
using driver::MenuEntry;
using driver::ProgramSession;
using driver::SceneView;
using driver::TOGGLE_LINE;

// 10 pixels per unit: the trunk is a 10 x 350 pixel bar.
constexpr int WINDOW_SIZE = 500;
// The menu opens with its corner at the pointer. Right of the trunk and
// below it, the open menu covers none of the trunk.
constexpr int MENU_CORNER_X = 300;
constexpr int MENU_CORNER_Y = 440;

// The picture is drawn in `mode`, with the trunk where it always is.
void expectDrawnAs(DrawingMode mode, const x11_harness::RgbImage& picture, const SceneView& view) {
    EXPECT_EQ(driver::drawingModeOf(picture, view), mode)
        << "the trunk's outline is " << 100 * driver::trunkCoverage(picture, view) << "% green";
    EXPECT_TRUE(
        edgesMatch(x11_harness::boundingBox(picture, driver::TRUNK_GREEN, driver::COLOUR_TOLERANCE),
                   driver::trunkOutline(), view))
        << "the trunk moved";
}

x11_harness::RgbImage pictureDrawnAs(DrawingMode mode, ProgramSession& program,
                                     const SceneView& view) {
    return program.pictureWhere([&](const x11_harness::RgbImage& image) {
        return driver::drawingModeOf(image, view) == mode;
    });
}

TEST(Menu, FirstEntrySwitchesToWireframeAndBackWritingOneLineEachTime) {
    ProgramSession program(
        driver::sharedDisplay(),
        withArguments({"-geometry", geometryAtCorner(WINDOW_SIZE, WINDOW_SIZE)}));
    const SceneView view(WINDOW_SIZE, WINDOW_SIZE);
    program.pointAt(MENU_CORNER_X, MENU_CORNER_Y);
    expectDrawnAs(DrawingMode::Filled, program.capture(), view);

    program.chooseFromMenu(MenuEntry::ToggleFill);
    EXPECT_EQ(program.waitForLines(1), TOGGLE_LINE);
    expectDrawnAs(DrawingMode::Wireframe, pictureDrawnAs(DrawingMode::Wireframe, program, view),
                  view);

    program.chooseFromMenu(MenuEntry::ToggleFill);
    EXPECT_EQ(program.waitForLines(2), TOGGLE_LINE + TOGGLE_LINE);
    expectDrawnAs(DrawingMode::Filled, pictureDrawnAs(DrawingMode::Filled, program, view), view);

    EXPECT_NO_THROW(program.waitForFrames(2)) << "the animation stopped";
}

}  // namespace
}  // namespace e2e
