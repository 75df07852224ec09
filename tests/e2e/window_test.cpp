// SPDX-License-Identifier: MIT
// Catches a wrong window title or size, and toolkit options on the command line being ignored.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "program_session.h"
#include "window_checks.h"

namespace e2e {
namespace {

using driver::withArguments;

using driver::ProgramSession;
using driver::sharedDisplay;

TEST(Window, IsTitledGlutAlapWithTheToolkitsDefaultSize) {
    test_support::expectOneTitledWindowOfDefaultSize(sharedDisplay(), {driver::programPath()});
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
