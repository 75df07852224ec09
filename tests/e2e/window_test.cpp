// SPDX-License-Identifier: MIT
// Catches a wrong window title or size, and toolkit options on the command line being ignored.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "program_session.h"

namespace e2e {
namespace {

using driver::withArguments;

using driver::ProgramSession;
using driver::sharedDisplay;

// freeglut's window size when the program asks for none.
constexpr int TOOLKIT_DEFAULT_SIZE = 300;

TEST(Window, IsTitledGlutAlapWithTheToolkitsDefaultSize) {
    // Started by hand rather than through ProgramSession, which finds the
    // window by its title and so could not notice a wrong one.
    auto& display = sharedDisplay();
    display.waitUntilNoWindowsLeft();
    x11_harness::ProcessOptions options;
    options.arguments = {driver::programPath()};
    options.environment = display.clientEnvironment();
    x11_harness::ChildProcess program(options);
    auto& x = display.x();

    const auto windows = x11_harness::waitFor(
        "the program's window", driver::timeoutsFor().start,
        [&] { return x11_harness::clientWindows(x); },
        [](const std::vector<x11_harness::WindowId>& found) { return !found.empty(); },
        [](const std::vector<x11_harness::WindowId>&) { return std::string("no window"); });

    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(x11_harness::windowTitle(x, windows.front()), driver::WINDOW_TITLE);
    const auto geometry = x11_harness::windowGeometry(x, windows.front());
    EXPECT_EQ(geometry.width, TOOLKIT_DEFAULT_SIZE);
    EXPECT_EQ(geometry.height, TOOLKIT_DEFAULT_SIZE);
}

TEST(Window, TakesSizeAndPositionFromTheGeometryOption) {
    ProgramSession program(sharedDisplay(), withArguments({"-geometry", "420x260+35+45"}));

    const auto geometry = program.geometry();
    EXPECT_EQ(geometry.width, 420);
    EXPECT_EQ(geometry.height, 260);
    EXPECT_EQ(geometry.x, 35);
    EXPECT_EQ(geometry.y, 45);
}

TEST(Window, UnderAWindowManagerIsFramedAndTakesTheKeysAfterAClick) {
    // The session clicks into the window, as a user does, before typing.
    ProgramSession program(sharedDisplay(driver::WindowManager::Openbox),
                           withArguments({"-geometry", "320x240+40+30"}));

    EXPECT_NE(x11_harness::parentOf(program.x(), program.window()), program.x().root())
        << "the window manager did not put a frame around the window";
    const auto geometry = program.geometry();
    EXPECT_EQ(geometry.width, 320);
    EXPECT_EQ(geometry.height, 240);
    program.pointAt(10, 20);
    program.type(XK_q);
    EXPECT_EQ(program.waitForLines(1), driver::keyReportLine('q', 10, 20));
}

TEST(Window, ProgramThatDiesAtStartIsReportedAtOnceWithItsMessage) {
    // A display that does not exist: the toolkit says so and ends.
    const auto started = x11_harness::Clock::now();
    try {
        ProgramSession program(sharedDisplay(), withArguments({"-display", ":999999"}));
        FAIL() << "the session started";
    } catch (const driver::ProgramEnded& ended) {
        EXPECT_NE(std::string(ended.what()).find("failed to open display"), std::string::npos)
            << ended.what();
    }
    EXPECT_LT(x11_harness::Clock::now() - started, driver::timeoutsFor().start / 2)
        << "the end was noticed only when the wait ran out";
}

}  // namespace
}  // namespace e2e
