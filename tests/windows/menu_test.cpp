// SPDX-License-Identifier: MIT
// Catches a menu toggle in the Windows build that writes the wrong line or misses the drawing mode.
#include <gtest/gtest.h>

#include "drawing_mode.h"
#include "program_session.h"
#include "scene_expectations.h"
#include "wine_program.h"

namespace windows_tests {
namespace {

using namespace test_support;

using driver::DrawingMode;
using driver::MenuEntry;
using driver::ProgramSession;
using driver::SceneView;

// Returns the picture that pictureWhere yields for the condition "drawingModeOf judges it drawn as
// `mode`", so the check waits for the redraw instead of relying on one capture.
x11_harness::RgbImage pictureDrawnAs(DrawingMode mode, ProgramSession& program,
                                     const SceneView& view) {
    return program.pictureWhere([&](const x11_harness::RgbImage& image) {
        return driver::drawingModeOf(image, view) == mode;
    });
}

TEST_F(UnderWine, MenuFirstEntrySwitchesToWireframeAndBackWritingItsLine) {
    const std::string size = std::to_string(MENU_WINDOW_SIZE);
    // The -geometry option makes the window MENU_WINDOW_SIZE square, so the SceneView built below
    // maps scene units onto the same pixels.
    ProgramSession program(wineDisplay(), underWine({"-geometry", size + "x" + size}));
    const SceneView view(MENU_WINDOW_SIZE, MENU_WINDOW_SIZE);
    program.pointAt(MENU_POINTER_X, MENU_POINTER_Y);
    // This is an assertion because, if the program does not start filled, the toggles below cannot
    // show a switch; describe turns each mode into its name for the failure message.
    ASSERT_STREQ(describe(driver::drawingModeOf(program.capture(), view)),
                 describe(DrawingMode::Filled));

    program.chooseFromWindowsMenu(MenuEntry::ToggleFill);
    // waitForLines(1) returns the console output so far, so the first toggle must write exactly
    // one TOGGLE_LINE with Windows line ends.
    EXPECT_EQ(x11_harness::printable(program.waitForLines(1)),
              x11_harness::printable(asWindowsText(driver::TOGGLE_LINE)));
    const auto wireframe = pictureDrawnAs(DrawingMode::Wireframe, program, view);
    EXPECT_STREQ(describe(driver::drawingModeOf(wireframe, view)), describe(DrawingMode::Wireframe))
        << "the trunk's outline is " << 100 * driver::trunkCoverage(wireframe, view) << "% green";

    program.chooseFromWindowsMenu(MenuEntry::ToggleFill);
    // Output is cumulative, so after the second toggle two TOGGLE_LINEs are expected, not one.
    EXPECT_EQ(x11_harness::printable(program.waitForLines(2)),
              x11_harness::printable(asWindowsText(driver::TOGGLE_LINE + driver::TOGGLE_LINE)));
    const auto filled = pictureDrawnAs(DrawingMode::Filled, program, view);
    EXPECT_STREQ(describe(driver::drawingModeOf(filled, view)), describe(DrawingMode::Filled))
        << "the trunk's outline is " << 100 * driver::trunkCoverage(filled, view) << "% green";
}

}  // namespace
}  // namespace windows_tests
