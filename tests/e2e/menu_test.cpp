// SPDX-License-Identifier: MIT
// Catches a menu toggle that writes the wrong line, misses the drawing mode,
// waits for the next animation step to show it, or moves the view; a menu
// that other buttons open; and what each gesture chooses, where the toolkit
// reads it right and where it misreads it.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "drawing_mode.h"
#include "key_reports.h"
#include "platform.h"
#include "scene_expectations.h"
#include "x_compositing.h"

namespace e2e {
namespace {

using driver::DrawingMode;
using driver::MenuEntry;
using driver::MenuGesture;
using driver::ProgramSession;
using driver::SceneView;

const SceneView MENU_VIEW(MENU_WINDOW_SIZE, MENU_WINDOW_SIZE);

// The picture is drawn in `mode`, with the trunk where it always is.
void expectDrawnAs(DrawingMode mode, const x11_harness::RgbImage& picture) {
    EXPECT_STREQ(describe(driver::drawingModeOf(picture, MENU_VIEW)), describe(mode))
        << "the trunk's outline is " << 100 * driver::trunkCoverage(picture, MENU_VIEW)
        << "% green";
    EXPECT_TRUE(
        edgesMatch(x11_harness::boundingBox(picture, driver::TRUNK_GREEN, driver::COLOUR_TOLERANCE),
                   driver::trunkOutline(), MENU_VIEW))
        << "the trunk moved";
}

// The first frame drawn in `mode`, or the last one seen when none came.
x11_harness::RgbImage pictureDrawnAs(DrawingMode mode, ProgramSession& program) {
    return program.pictureWhere([&](const x11_harness::RgbImage& image) {
        return driver::drawingModeOf(image, MENU_VIEW) == mode;
    });
}

std::vector<std::string> menuWindow() {
    return {"-geometry", geometryAtCorner(MENU_WINDOW_SIZE, MENU_WINDOW_SIZE)};
}

driver::SessionOptions menuSession(const Platform& platform) {
    return sessionOn(platform, menuWindow());
}

driver::SessionOptions menuSession(const Platform& platform, const driver::HeldClock& clock) {
    return sessionOn(platform, clock, menuWindow());
}

using Menu = OnPlatform;

// The program's clock is held, so no animation step redraws the window, and
// the screen is composited, so the closing menu uncovers nothing that the
// program would have to draw again: each switch must bring its own frame.
TEST_P(Menu, ClickFirstEntrySwitchesToWireframeAndBackWritingOneLineEachTime) {
    const driver::HeldClock clock;
    const x11_harness::AutomaticCompositing compositing(displayOf(GetParam()).x());
    ProgramSession program(displayOf(GetParam()), menuSession(GetParam(), clock));
    program.pointAt(MENU_POINTER_X, MENU_POINTER_Y);
    expectDrawnAs(DrawingMode::Filled, program.capture());

    program.chooseFromMenu(MenuEntry::ToggleFill, MenuGesture::Click);
    EXPECT_EQ(x11_harness::printable(program.waitForLines(1)),
              x11_harness::printable(consoleText(GetParam(), driver::TOGGLE_LINE)));
    expectDrawnAs(DrawingMode::Wireframe, pictureDrawnAs(DrawingMode::Wireframe, program));

    program.chooseFromMenu(MenuEntry::ToggleFill, MenuGesture::Click);
    EXPECT_EQ(
        x11_harness::printable(program.waitForLines(2)),
        x11_harness::printable(consoleText(GetParam(), driver::TOGGLE_LINE + driver::TOGGLE_LINE)));
    expectDrawnAs(DrawingMode::Filled, pictureDrawnAs(DrawingMode::Filled, program));
}

// The program has no mouse handler: only the right button does anything.
TEST_P(Menu, LeftAndMiddleButtonsOpenNothingAndReportNothing) {
    const driver::HeldClock clock;
    ProgramSession program(displayOf(GetParam()), menuSession(GetParam(), clock));
    program.pointAt(MENU_POINTER_X, MENU_POINTER_Y);

    for (const unsigned button : {driver::LEFT_BUTTON, driver::MIDDLE_BUTTON}) {
        program.click(button);
    }

    EXPECT_EQ(outputOfKey(program, MENU_POINTER_X, MENU_POINTER_Y, XK_F1, {}, GetParam().lineEnd),
              "");
    EXPECT_FALSE(program.menuIsOpen());
    expectDrawnAs(DrawingMode::Filled, program.pictureAfterPendingInput());
}

INSTANTIATE_TEST_SUITE_P(Platforms, Menu, testing::ValuesIn(suitePlatforms()), PlatformName());

// Drags onto an entry and releases there, and checks that what the program
// did is what choosing `chosen` does, or, with none, that nothing was
// chosen and the menu stayed open. On the real clock: the program may end
// here, and a program ending with its clock held by libfaketime can abort
// in libfaketime's own lock, in a sanitizer build.
void expectDragChooses(ProgramSession& program, const Platform& platform, MenuEntry pointed,
                       std::optional<MenuEntry> chosen) {
    program.pointAt(MENU_POINTER_X, MENU_POINTER_Y);
    program.useMenu(pointed, MenuGesture::Drag);
    if (chosen == MenuEntry::Exit) {
        const auto status = program.waitForExit();
        EXPECT_TRUE(status.isSuccess())
            << status.describe()
            << "; error output: " << x11_harness::printable(program.process().errorOutput());
    } else if (chosen == MenuEntry::ToggleFill) {
        EXPECT_EQ(x11_harness::printable(program.waitForLines(1)),
                  x11_harness::printable(consoleText(platform, driver::TOGGLE_LINE)));
        expectDrawnAs(DrawingMode::Wireframe, pictureDrawnAs(DrawingMode::Wireframe, program));
        EXPECT_FALSE(program.menuIsOpen());
    } else {
        // The markers' lines, once the release has been handled, and no other.
        program.pictureAfterPendingInput();
        EXPECT_EQ(program.process().output().find(consoleText(platform, driver::TOGGLE_LINE)),
                  std::string::npos)
            << "the first entry was chosen";
        EXPECT_TRUE(program.menuIsOpen()) << "the menu closed";
        program.dismissMenu();
        expectDrawnAs(DrawingMode::Filled, program.pictureAfterPendingInput());
        EXPECT_TRUE(program.process().isRunning());
    }
}

using MenuDrag = RowOnPlatform<MenuEntry>;

TEST_P(MenuDrag, DragOntoAnEntryChoosesIt) {
    const auto& [platform, entry] = GetParam();
    ProgramSession program(displayOf(platform), menuSession(platform));

    expectDragChooses(program, platform, entry, entry);
}

// A toolkit limit, pinned as it is: in a window that a window manager has
// framed, freeglut 3.4 reads the release of a drag as many pixels higher as
// the window sits below its frame's top (see the platforms). This fails on
// the day the toolkit reads it right; then the platform's values and the
// README's words on the drag gesture go.
using MenuDragToolkitLimit = RowOnPlatform<MenuEntry>;

TEST_P(MenuDragToolkitLimit, DragReleasedOnAnEntryIsMisread) {
    const auto& [platform, entry] = GetParam();
    ProgramSession program(displayOf(platform), menuSession(platform));

    expectDragChooses(program, platform, entry,
                      entry == MenuEntry::ToggleFill ? platform.dragOntoToggleChooses
                                                     : platform.dragOntoExitChooses);
}

std::vector<Cell<MenuEntry>> dragCells(MenuEntry entry, bool readAsPointed) {
    std::vector<Cell<MenuEntry>> cells;
    for (const Cell<MenuEntry>& cell : onEachPlatform(entry)) {
        if (cell.platform.dragChoosesAsPointed() == readAsPointed) {
            cells.push_back(cell);
        }
    }
    return cells;
}

// Each executable runs either kind of platform, not always both.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(MenuDrag);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(MenuDragToolkitLimit);
INSTANTIATE_TEST_SUITE_P(FirstEntry, MenuDrag,
                         testing::ValuesIn(dragCells(MenuEntry::ToggleFill, true)), PlatformName());
INSTANTIATE_TEST_SUITE_P(Exit, MenuDrag, testing::ValuesIn(dragCells(MenuEntry::Exit, true)),
                         PlatformName());
INSTANTIATE_TEST_SUITE_P(FirstEntry, MenuDragToolkitLimit,
                         testing::ValuesIn(dragCells(MenuEntry::ToggleFill, false)),
                         PlatformName());
INSTANTIATE_TEST_SUITE_P(Exit, MenuDragToolkitLimit,
                         testing::ValuesIn(dragCells(MenuEntry::Exit, false)), PlatformName());

}  // namespace
}  // namespace e2e
