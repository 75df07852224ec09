// SPDX-License-Identifier: MIT
// Catches a menu toggle in the Windows build that writes the wrong line or misses the drawing mode.
#include <gtest/gtest.h>

#include "drawing_mode.h"
#include "program_session.h"
#include "wine_program.h"

namespace windows_tests {
namespace {

using driver::DrawingMode;
using driver::MenuEntry;
using driver::ProgramSession;
using driver::SceneView;

// 10 pixels per unit: the trunk is a 10 x 350 pixel bar.
constexpr int WINDOW_SIZE = 500;
// The menu opens with its corner at the pointer. Right of the trunk and
// below it, the open menu covers none of the trunk.
constexpr int MENU_CORNER_X = 300;
constexpr int MENU_CORNER_Y = 440;

x11_harness::RgbImage pictureDrawnAs(DrawingMode mode, ProgramSession& program,
                                     const SceneView& view) {
    return program.pictureWhere([&](const x11_harness::RgbImage& image) {
        return driver::drawingModeOf(image, view) == mode;
    });
}

TEST_F(UnderWine, MenuFirstEntrySwitchesToWireframeAndBackWritingItsLine) {
    const std::string size = std::to_string(WINDOW_SIZE);
    ProgramSession program(wineDisplay(), underWine({"-geometry", size + "x" + size}));
    const SceneView view(WINDOW_SIZE, WINDOW_SIZE);
    program.pointAt(MENU_CORNER_X, MENU_CORNER_Y);
    ASSERT_STREQ(describe(driver::drawingModeOf(program.capture(), view)),
                 describe(DrawingMode::Filled));

    program.chooseFromWindowsMenu(MenuEntry::ToggleFill);
    EXPECT_EQ(x11_harness::printable(program.waitForLines(1)),
              x11_harness::printable(asWindowsText(driver::TOGGLE_LINE)));
    const auto wireframe = pictureDrawnAs(DrawingMode::Wireframe, program, view);
    EXPECT_STREQ(describe(driver::drawingModeOf(wireframe, view)), describe(DrawingMode::Wireframe))
        << "the trunk's outline is " << 100 * driver::trunkCoverage(wireframe, view) << "% green";

    program.chooseFromWindowsMenu(MenuEntry::ToggleFill);
    EXPECT_EQ(x11_harness::printable(program.waitForLines(2)),
              x11_harness::printable(asWindowsText(driver::TOGGLE_LINE + driver::TOGGLE_LINE)));
    const auto filled = pictureDrawnAs(DrawingMode::Filled, program, view);
    EXPECT_STREQ(describe(driver::drawingModeOf(filled, view)), describe(DrawingMode::Filled))
        << "the trunk's outline is " << 100 * driver::trunkCoverage(filled, view) << "% green";
}

}  // namespace
}  // namespace windows_tests
