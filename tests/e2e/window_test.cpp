// SPDX-License-Identifier: MIT
// Catches a wrong window title or size, toolkit options on the command line
// being ignored, a window a window manager cannot frame or focus, and a
// program that dies at start unnoticed.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform.h"
#include "window_checks.h"
#include "x_visual.h"

namespace e2e {
namespace {

using driver::ProgramSession;

using Window = OnPlatform;

// The window's corner as -geometry places it: that of its outermost frame
// (the window itself where nothing frames it), or, for the Windows build,
// that of the frame Windows would draw.
void expectCornerAt(const ProgramSession& program, const Platform& platform, int x, int y) {
    const auto geometry = program.geometry();
    if (const auto inset = platform.windowsFrameInset) {
        EXPECT_EQ(geometry.x, x + inset->left);
        EXPECT_EQ(geometry.y, y + inset->top);
    } else {
        const auto outer = x11_harness::windowGeometry(
            program.x(), x11_harness::topLevelWindowOf(program.x(), program.window()));
        EXPECT_EQ(outer.x, x);
        EXPECT_EQ(outer.y, y);
    }
}

void expectDefaultSize(const ProgramSession& program) {
    const auto geometry = program.geometry();
    EXPECT_EQ(geometry.width, driver::TOOLKIT_DEFAULT_SIDE);
    EXPECT_EQ(geometry.height, driver::TOOLKIT_DEFAULT_SIDE);
}

TEST_P(Window, IsTitledGlutAlapWithTheToolkitsDefaultSize) {
    const driver::SessionOptions options = sessionOn(GetParam());
    std::vector<std::string> command = options.wrapper;
    command.push_back(options.program.empty() ? driver::programPath() : options.program);
    expectOneTitledWindowOfDefaultSize(displayOf(GetParam()), command, options.environment);
}

TEST_P(Window, TakesSizeAndPositionFromTheGeometryOption) {
    ProgramSession program(displayOf(GetParam()),
                           sessionOn(GetParam(), {"-geometry", "420x260+35+45"}));

    const auto geometry = program.geometry();
    EXPECT_EQ(geometry.width, 420);
    EXPECT_EQ(geometry.height, 260);
    expectCornerAt(program, GetParam(), 35, 45);
}

// X's syntax lets -geometry give a position alone; the toolkit then has no
// size, and the program asks for its default one.
TEST_P(Window, PositionWithoutASizeGetsTheDefaultSizeThere) {
    ProgramSession program(displayOf(GetParam()), sessionOn(GetParam(), {"-geometry", "+100+100"}));

    expectDefaultSize(program);
    expectCornerAt(program, GetParam(), 100, 100);
}

// Where a window manager frames the window, the frame's decorations add to
// its size, and the toolkit sets no gravity that would keep them on the
// screen: the window may end up to a title bar's height past the corner.
constexpr int FRAME_ALLOWANCE_PX = 30;

TEST_P(Window, MinusZeroMinusZeroPutsTheDefaultSizeInTheBottomRightCorner) {
    ProgramSession program(displayOf(GetParam()), sessionOn(GetParam(), {"-geometry", "-0-0"}));

    expectDefaultSize(program);
    const auto screen = x11_harness::windowGeometry(program.x(), program.x().root());
    const auto geometry = program.geometry();
    EXPECT_NEAR(geometry.x + geometry.width, screen.width, FRAME_ALLOWANCE_PX);
    EXPECT_NEAR(geometry.y + geometry.height, screen.height, FRAME_ALLOWANCE_PX);
}

// 2^32 - 1 reads back from the toolkit as -1: not a size at all. Asked for as
// it is, the X server made a 65535-pixel window and Mesa crashed drawing it.
TEST_P(Window, SizeThatWrapsToMinusOneGetsTheDefaultSizeAndDraws) {
    ProgramSession program(displayOf(GetParam()),
                           sessionOn(GetParam(), {"-geometry", "4294967295x4294967295"}));

    expectDefaultSize(program);
    EXPECT_NO_THROW(program.waitForFrames(2)) << "the program stopped drawing";
    EXPECT_TRUE(program.process().isRunning());
}

// What the program asks the toolkit for, as the X server made it: the GL
// draws into an RGBA, double-buffered visual with a depth buffer.
TEST_P(Window, HasAnRgbaDoubleBufferedVisualWithADepthBuffer) {
    ProgramSession program(displayOf(GetParam()), sessionOn(GetParam()));

    const auto visual = x11_harness::glVisualOf(program.x(), program.window());
    SCOPED_TRACE(x11_harness::describe(visual));
    EXPECT_TRUE(visual.supportsGl);
    EXPECT_TRUE(visual.rgba);
    EXPECT_TRUE(visual.doubleBuffered);
    EXPECT_GT(visual.depthBits, 0);
}

INSTANTIATE_TEST_SUITE_P(Platforms, Window, testing::ValuesIn(suitePlatforms()), PlatformName());

using WindowFramed = OnPlatform;

TEST_P(WindowFramed, UnderAWindowManagerIsFramedAndTakesTheKeysAfterAClick) {
    // The session clicks into the window, as a user does, before typing.
    ProgramSession program(displayOf(GetParam()),
                           sessionOn(GetParam(), {"-geometry", "320x240+40+30"}));

    EXPECT_NE(x11_harness::parentOf(program.x(), program.window()), program.x().root())
        << "the window manager did not put a frame around the window";
    const auto geometry = program.geometry();
    EXPECT_EQ(geometry.width, 320);
    EXPECT_EQ(geometry.height, 240);
    program.pointAt(10, 20);
    program.type(XK_q);
    EXPECT_EQ(x11_harness::printable(program.waitForLines(1)),
              x11_harness::printable(consoleText(GetParam(), driver::keyReportLine('q', 10, 20))));
}

INSTANTIATE_TEST_SUITE_P(Platforms, WindowFramed,
                         testing::ValuesIn(suitePlatformsWhere([](const Platform& platform) {
                             return platform.hasWindowManager();
                         })),
                         PlatformName());

using WindowNeverShown = OnPlatform;

TEST_P(WindowNeverShown, ProgramThatDiesAtStartIsReportedAtOnceWithItsMessage) {
    // A display that does not exist: the toolkit says so and ends.
    const auto started = x11_harness::Clock::now();
    try {
        ProgramSession program(displayOf(GetParam()),
                               sessionOn(GetParam(), {"-display", ":999999"}));
        FAIL() << "the session started";
    } catch (const driver::ProgramEnded& ended) {
        EXPECT_NE(std::string(ended.what()).find("failed to open display"), std::string::npos)
            << ended.what();
    }
    EXPECT_LT(x11_harness::Clock::now() - started, driver::timeoutsFor().start / 2)
        << "the end was noticed only when the wait ran out";
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WindowNeverShown);  // no X display under Wine
INSTANTIATE_TEST_SUITE_P(Platforms, WindowNeverShown,
                         testing::ValuesIn(suitePlatformsWhere([](const Platform& platform) {
                             return platform.opensAnXDisplay;
                         })),
                         PlatformName());

}  // namespace
}  // namespace e2e
