// SPDX-License-Identifier: MIT
// Catches a menu exit or window close that ends with a bad status or loses console text.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing_mode.h"
#include "platform.h"
#include "scene_expectations.h"

namespace e2e {
namespace {

using driver::keyReportLine;
using driver::MenuEntry;
using driver::ProgramSession;

// Three key reports, then the menu's line; the animation goes on. Returns
// the whole text the program must have written when it ends.
std::string writeConsoleText(ProgramSession& program) {
    program.pointAt(MENU_POINTER_X, MENU_POINTER_Y);
    for (const driver::KeySymbol key : std::vector<driver::KeySymbol>{XK_x, XK_y, XK_z}) {
        program.type(key);
    }
    program.waitForLines(3);
    program.chooseFromMenu(MenuEntry::ToggleFill);
    // The wireframe shows that the choice, and so its line, has been handled.
    const driver::SceneView view(MENU_WINDOW_SIZE, MENU_WINDOW_SIZE);
    const auto wireframe = program.pictureWhere([&](const x11_harness::RgbImage& image) {
        return driver::drawingModeOf(image, view) == driver::DrawingMode::Wireframe;
    });
    EXPECT_EQ(driver::drawingModeOf(wireframe, view), driver::DrawingMode::Wireframe);
    EXPECT_NO_THROW(program.waitForFrames(2)) << "the animation stopped after the menu choice";
    return keyReportLine('x', MENU_POINTER_X, MENU_POINTER_Y) +
           keyReportLine('y', MENU_POINTER_X, MENU_POINTER_Y) +
           keyReportLine('z', MENU_POINTER_X, MENU_POINTER_Y) + driver::TOGGLE_LINE;
}

// The console is a pipe, where the C library holds text back until a flush.
driver::SessionOptions shutdownSession(const Platform& platform) {
    driver::SessionOptions options =
        sessionOn(platform, {"-geometry", geometryAtCorner(MENU_WINDOW_SIZE, MENU_WINDOW_SIZE)});
    options.console = driver::Console::Pipe;
    return options;
}

void expectCleanEnd(ProgramSession& program, const Platform& platform, const std::string& written) {
    const auto status = program.waitForExit();
    EXPECT_TRUE(status.isSuccess())
        << status.describe()
        << "; error output: " << x11_harness::printable(program.process().errorOutput());
    EXPECT_EQ(x11_harness::printable(program.process().output()),
              x11_harness::printable(consoleText(platform, written)));
}

using Shutdown = OnPlatform;

TEST_P(Shutdown, ClickExitEndsWithStatusZeroAndLosesNoConsoleText) {
    ProgramSession program(displayOf(GetParam()), shutdownSession(GetParam()));
    const std::string written = writeConsoleText(program);

    program.chooseFromMenu(MenuEntry::Exit, driver::MenuGesture::Click);

    expectCleanEnd(program, GetParam(), written);
}

// Through the window manager where there is one, as its close button does.
TEST_P(Shutdown, WindowCloseEndsWithStatusZeroAndLosesNoConsoleText) {
    ProgramSession program(displayOf(GetParam()), shutdownSession(GetParam()));
    const std::string written = writeConsoleText(program);

    program.closeWindow();

    expectCleanEnd(program, GetParam(), written);
}

INSTANTIATE_TEST_SUITE_P(Platforms, Shutdown, testing::ValuesIn(suitePlatforms()), PlatformName());

}  // namespace
}  // namespace e2e
