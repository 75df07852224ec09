// SPDX-License-Identifier: MIT
// Catches a menu exit or window close that ends with a bad status or loses console text.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "drawing_mode.h"
#include "program_session.h"
#include "scene_expectations.h"

namespace e2e {
namespace {

using namespace test_support;

using driver::keyReportLine;
using driver::MenuEntry;
using driver::ProgramSession;
using driver::WindowManager;

// Three key reports, then the menu's line (without a window manager: see
// the README on freeglut's menu in a framed window). Returns the whole text
// the program must have written when it ends.
std::string writeConsoleText(ProgramSession& program) {
    program.pointAt(MENU_POINTER_X, MENU_POINTER_Y);
    for (const driver::KeySymbol key : std::vector<driver::KeySymbol>{XK_x, XK_y, XK_z}) {
        program.type(key);
    }
    program.waitForLines(3);
    const std::string keyLines = keyReportLine('x', MENU_POINTER_X, MENU_POINTER_Y) +
                                 keyReportLine('y', MENU_POINTER_X, MENU_POINTER_Y) +
                                 keyReportLine('z', MENU_POINTER_X, MENU_POINTER_Y);
    if (program.display().hasWindowManager()) {
        return keyLines;
    }
    program.chooseFromMenu(MenuEntry::ToggleFill);
    // The wireframe shows that the choice, and so its line, has been handled.
    const driver::SceneView view(MENU_WINDOW_SIZE, MENU_WINDOW_SIZE);
    const auto wireframe = program.pictureWhere([&](const x11_harness::RgbImage& image) {
        return driver::drawingModeOf(image, view) == driver::DrawingMode::Wireframe;
    });
    EXPECT_EQ(driver::drawingModeOf(wireframe, view), driver::DrawingMode::Wireframe);
    return keyLines + driver::TOGGLE_LINE;
}

struct ShutdownCase {
    std::string name;
    WindowManager windowManager;
    std::function<void(ProgramSession&)> shutDown;
};

std::string nameOf(const testing::TestParamInfo<ShutdownCase>& info) { return info.param.name; }
void PrintTo(const ShutdownCase& shutdown, std::ostream* out) { *out << shutdown.name; }

class Shutdown : public testing::TestWithParam<ShutdownCase> {};

TEST_P(Shutdown, EndsWithStatusZeroAndLosesNoConsoleText) {
    driver::SessionOptions options;
    options.arguments = {"-geometry", geometryAtCorner(MENU_WINDOW_SIZE, MENU_WINDOW_SIZE)};
    options.console = driver::Console::Pipe;
    ProgramSession program(driver::sharedDisplay(GetParam().windowManager), options);
    const std::string expected = writeConsoleText(program);

    GetParam().shutDown(program);
    const auto status = program.waitForExit();

    EXPECT_TRUE(status.isSuccess())
        << status.describe()
        << "; error output: " << x11_harness::printable(program.process().errorOutput());
    EXPECT_EQ(x11_harness::printable(program.process().output()), x11_harness::printable(expected));
}

void chooseExit(ProgramSession& program) { program.chooseFromMenu(MenuEntry::Exit); }
void closeWindow(ProgramSession& program) { program.closeWindow(); }

INSTANTIATE_TEST_SUITE_P(
    Ways, Shutdown,
    testing::Values(ShutdownCase{"ExitMenuEntry", WindowManager::None, chooseExit},
                    ShutdownCase{"WindowClose", WindowManager::None, closeWindow},
                    ShutdownCase{"WindowCloseByOpenbox", WindowManager::Openbox, closeWindow}),
    nameOf);

}  // namespace
}  // namespace e2e
