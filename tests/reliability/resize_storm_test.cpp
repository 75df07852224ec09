// SPDX-License-Identifier: MIT
// Catches a crash or a stretched picture after the window has been resized many times in a row to
// extreme shapes (1x1, as wide and as thin as the GL draws, larger than it draws) and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_strokes.h"
#include "program_session.h"
#include "reliability_checks.h"
#include "scene_model.h"
#include "x_windows.h"

namespace reliability {
namespace {

using driver::ProgramSession;

struct Size {
    int width;
    int height;
};

std::string describe(const Size& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}
std::string nameOf(const testing::TestParamInfo<Size>& info) { return describe(info.param); }
void PrintTo(const Size& size, std::ostream* out) { *out << describe(size); }

// 16384 is the largest viewport side Mesa's software renderer supports
// (GL_MAX_VIEWPORT_DIMS); windows beyond it are a separate case.
const std::vector<Size> STORM = {{1, 1},   {16384, 1}, {1, 16384}, {16384, 2}, {2, 16384},
                                 {1, 1},   {3000, 7},  {7, 3000},  {1, 2},     {2, 1},
                                 {800, 1}, {1, 800},   {1, 1},     {16384, 1}, {1, 16384}};
constexpr int STORM_ROUNDS = 4;

// A size every window can take again after the storm.
constexpr Size NORMAL{800, 300};

void resize(ProgramSession& program, Size size) {
    x11_harness::resizeWindow(program.x(), program.window(), size.width, size.height);
}

// Waits for a frame at `size` in which the whole trunk shows (the figure
// passes in front of it now and then) and checks it is not stretched.
testing::AssertionResult trunkUnstretched(ProgramSession& program, Size size) {
    const driver::SceneView scene(size.width, size.height);
    const auto expected = driver::trunkOutline();
    const auto trunkOf = [](const x11_harness::RgbImage& image) {
        return x11_harness::boundingBox(image, driver::TRUNK_GREEN, driver::COLOUR_TOLERANCE);
    };
    const auto picture = program.pictureWhere([&](const x11_harness::RgbImage& image) {
        return driver::compareEdges(trunkOf(image), expected, scene).matches;
    });
    const auto edges = driver::compareEdges(trunkOf(picture), expected, scene);
    return (edges.matches ? testing::AssertionSuccess() : testing::AssertionFailure())
           << "at " << describe(size) << ": " << edges.report;
}

class ResizeStorm : public testing::TestWithParam<Size> {};

TEST_P(ResizeStorm, ProgramSurvivesAndDrawsUnstretchedAtTheFinalSize) {
    ProgramSession program(driver::sharedDisplay());

    for (int round = 0; round < STORM_ROUNDS; ++round) {
        for (const Size& size : STORM) {
            resize(program, size);
        }
        ASSERT_TRUE(program.process().isRunning())
            << "after resize round " << round << ": " << stateOf(program);
    }
    resize(program, GetParam());

    EXPECT_TRUE(trunkUnstretched(program, GetParam()));
    EXPECT_TRUE(program.process().isRunning()) << stateOf(program);
}

INSTANTIATE_TEST_SUITE_P(FinalSize, ResizeStorm, testing::Values(NORMAL, Size{300, 800}), nameOf);

// Any X client may make a window larger than Mesa's software renderer can
// draw. Each size is held until the program has drawn at it: a key is
// reported, and a second one after it, so a frame came in between.
TEST(ResizeBeyondTheRenderer, ProgramSurvivesAndDrawsAgainAtANormalSize) {
    const std::vector<Size> huge = {{32767, 32767}, {65535, 16384}, {40000, 40000}};
    driver::SessionOptions options;
    options.timeoutScale = HUGE_WINDOW_TIMEOUT_SCALE;
    ProgramSession program(driver::sharedDisplay(), options);
    const auto strokes = driver::strokeSequence(2 * static_cast<int>(huge.size()), 100, 100);
    std::string expected;

    auto stroke = strokes.begin();
    for (const Size& size : huge) {
        resize(program, size);
        for (int key = 0; key < 2; ++key, ++stroke) {
            driver::sendStrokes(program.x(), program.window(), {*stroke});
            expected += driver::reportLineOf(*stroke);
            ASSERT_TRUE(sameLines(expected, outputOnceComplete(program, expected)))
                << "at " << describe(size) << ": " << stateOf(program);
        }
    }
    resize(program, NORMAL);

    EXPECT_TRUE(trunkUnstretched(program, NORMAL));
}

}  // namespace
}  // namespace reliability
