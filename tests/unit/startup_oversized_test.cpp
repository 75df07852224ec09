// SPDX-License-Identifier: MIT
// Catches a start-up that lets a -geometry size beyond what the GL can draw
// reach the window (Mesa's software renderer crashes drawing into it), or
// that asks for the capped size too late, after the window exists.
//
// Like startup_test.cpp, this executable holds the program's real main; here
// the toolkit reports that the command line asked for a 40000 x 300 window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "gl_stand_in.h"
#include "renderer.h"

namespace {

using stand_in::gl;

[[noreturn]] void runTestsAsTheEventLoop() {
    testing::InitGoogleTest(gl.initArgc, gl.initArgv);
    std::exit(RUN_ALL_TESTS());
}

// Before main runs: what -geometry 40000x300 makes the toolkit answer.
const bool geometryWasOversized = [] {
    gl.initWindowWidth = 40000;
    gl.initWindowHeight = 300;
    stand_in::mainLoopHook = runTestsAsTheEventLoop;
    return true;
}();

TEST(StartupWithOversizedGeometry, AsksForTheLargestDrawableSizeBeforeCreatingTheWindow) {
    const std::vector<std::string> names = gl.callNames();
    const auto resize = std::find(names.begin(), names.end(), "glutInitWindowSize");
    const auto create = std::find(names.begin(), names.end(), "glutCreateWindow");
    ASSERT_NE(resize, names.end()) << "no window size was requested";
    EXPECT_LT(resize, create) << "the size was requested after the window was created";
    EXPECT_EQ(gl.findCall("glutInitWindowSize")->args, (std::vector<double>{MAX_WINDOW_SIDE, 300}));
}

}  // namespace
