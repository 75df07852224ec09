// SPDX-License-Identifier: MIT
// Catches a wrong window title or size of the Windows build, or toolkit options it ignores.
#include <gtest/gtest.h>

#include <vector>

#include "program_session.h"
#include "wine_program.h"

namespace windows_tests {
namespace {

using driver::ProgramSession;

// freeglut's window size when the program asks for none.
constexpr int TOOLKIT_DEFAULT_SIZE = 300;

TEST_F(UnderWine, WindowIsTitledGlutAlapWithTheToolkitsDefaultSize) {
    // Started by hand rather than through ProgramSession, which finds the
    // window by its title and so could not notice a wrong one.
    auto& display = wineDisplay();
    display.waitUntilNoWindowsLeft();
    const driver::SessionOptions wine = underWine();
    x11_harness::ProcessOptions options;
    options.arguments = {wine.wrapper.front(), wine.program};
    options.environment = display.clientEnvironment();
    options.environment.insert(options.environment.end(), wine.environment.begin(),
                               wine.environment.end());
    x11_harness::ChildProcess program(options);
    auto& x = display.x();

    const auto windows = x11_harness::waitFor(
        "the program's window", driver::timeoutsFor().start,
        [&] { return x11_harness::clientWindows(x); },
        [](const std::vector<x11_harness::WindowId>& found) { return !found.empty(); },
        [&](const std::vector<x11_harness::WindowId>&) {
            return "no window; error output: " + x11_harness::printable(program.errorOutput());
        });

    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(x11_harness::windowTitle(x, windows.front()), driver::WINDOW_TITLE);
    const auto geometry = x11_harness::windowGeometry(x, windows.front());
    EXPECT_EQ(geometry.width, TOOLKIT_DEFAULT_SIZE);
    EXPECT_EQ(geometry.height, TOOLKIT_DEFAULT_SIZE);
}

TEST_F(UnderWine, WindowTakesItsSizeFromTheGeometryOption) {
    ProgramSession program(wineDisplay(), underWine({"-geometry", "420x260"}));

    const auto geometry = program.geometry();
    EXPECT_EQ(geometry.width, 420);
    EXPECT_EQ(geometry.height, 260);
}

}  // namespace
}  // namespace windows_tests
