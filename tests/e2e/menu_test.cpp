// SPDX-License-Identifier: MIT
// Catches a menu toggle that writes the wrong line, misses the drawing mode, or moves the view.
#include <gtest/gtest.h>

#include <string>

#include "drawing_mode.h"
#include "program_session.h"
#include "scene_expectations.h"

namespace e2e {
namespace {

using namespace test_support;

using driver::withArguments;

using driver::DrawingMode;
using driver::MenuEntry;
using driver::ProgramSession;
using driver::SceneView;
using driver::TOGGLE_LINE;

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
        withArguments({"-geometry", geometryAtCorner(MENU_WINDOW_SIZE, MENU_WINDOW_SIZE)}));
    const SceneView view(MENU_WINDOW_SIZE, MENU_WINDOW_SIZE);
    program.pointAt(MENU_POINTER_X, MENU_POINTER_Y);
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
