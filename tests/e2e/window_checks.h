// SPDX-License-Identifier: MIT
// The program's one window, found without knowing its title, and the
// toolkit's default size.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_session.h"

namespace e2e {

// Starts `command` (the program, or a wrapper and the program) with the
// display's environment and `environment` added, and checks that it opens one
// window, with the program's title, in the toolkit's default size. The
// program is started by hand rather than through ProgramSession, which finds
// the window by its title and so could not notice a wrong one.
inline void expectOneTitledWindowOfDefaultSize(driver::TestDisplay& display,
                                               const std::vector<std::string>& command,
                                               const std::vector<std::string>& environment = {}) {
    display.waitUntilNoWindowsLeft();
    x11_harness::ProcessOptions options;
    options.arguments = command;
    options.environment = display.clientEnvironment();
    options.environment.insert(options.environment.end(), environment.begin(), environment.end());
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
    EXPECT_EQ(geometry.width, driver::TOOLKIT_DEFAULT_SIDE);
    EXPECT_EQ(geometry.height, driver::TOOLKIT_DEFAULT_SIDE);
}

}  // namespace e2e
