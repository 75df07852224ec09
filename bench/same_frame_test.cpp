// SPDX-License-Identifier: MIT
// Catches a same-frame baseline that no longer draws the program's frame (a
// different projection, caption, colour, transform or drawing state), that
// turns its view otherwise on the arrow keys, or that moves its figure
// otherwise on the timer: then the benchmark's ratios would compare
// different work.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "program_facts.h"
#include "program_session.h"

namespace {

using driver::KeySymbol;
using x11_harness::RgbImage;

struct WindowCase {
    std::string name;
    int width;
    int height;
};

// Square, wide and tall: the projection widens along the longer axis.
const WindowCase WINDOWS[] = {{"Square", 300, 300}, {"Wide", 400, 240}, {"Tall", 240, 400}};

// Both axes, both ways, past a wrap: Up from 0 goes to 355.
const std::vector<KeySymbol> ARROWS = {XK_Right, XK_Right, XK_Up, XK_Up, XK_Left, XK_Down};

// Animation steps past the bottom of the first descent, where the figure
// starts again at the top, and through more than one tilt cycle there.
constexpr int TICKS = driver::TICKS_TO_BOTTOM + driver::TILT_CYCLE_TICKS + 1;

struct Picture {
    std::string when;
    RgbImage image;
};

// The first picture, the picture after each arrow and after each animation
// step. The clock is held still and moved on one timer period at a time, so
// each press and each step draws exactly one frame.
std::vector<Picture> picturesOf(driver::SessionOptions options, const WindowCase& window) {
    options.arguments = {
        "-geometry", std::to_string(window.width) + "x" + std::to_string(window.height) + "+0+0"};
    driver::HeldClock clock;
    options.environment = clock.environment();
    driver::ProgramSession session(driver::sharedDisplay(), options);
    std::vector<Picture> pictures{{"first frame", session.firstPicture().image}};
    auto& frames = session.frames();
    // Waits for the frame that `act` causes and keeps its picture.
    const auto keepNextFrame = [&](const std::string& when, const auto& act) {
        // Counted before acting: the frame may arrive before the wait begins.
        frames.collectPending();
        const std::size_t framesBefore = frames.frameCount();
        act();
        frames.waitForFrames(framesBefore + 1, session.timeouts().reaction);
        pictures.push_back({when, frames.capture().image});
    };
    for (std::size_t i = 0; i < ARROWS.size(); ++i) {
        keepNextFrame("after " + std::to_string(i + 1) + " arrow key(s)",
                      [&] { session.type(ARROWS[i]); });
    }
    for (int tick = 1; tick <= TICKS; ++tick) {
        keepNextFrame("after the arrows and " + std::to_string(tick) + " animation step(s)",
                      [&] { clock.advanceBy(driver::FRAME_PERIOD); });
    }
    return pictures;
}

int differingPixels(const RgbImage& a, const RgbImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += a.at(x, y) != b.at(x, y) ? 1 : 0;
        }
    }
    return count;
}

void PrintTo(const WindowCase& window, std::ostream* out) { *out << window.name; }

class SameFrameBaseline : public testing::TestWithParam<WindowCase> {};

TEST_P(SameFrameBaseline, DrawsThePictureOfTheProgramAfterEveryArrowKeyAndAnimationStep) {
    const WindowCase& window = GetParam();
    driver::SessionOptions baseline;
    baseline.program = BENCH_SAME_FRAME_BASELINE;
    baseline.windowTitle = BENCH_SAME_FRAME_TITLE;

    const auto expected = picturesOf({}, window);
    const auto observed = picturesOf(baseline, window);
    ASSERT_EQ(observed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const RgbImage& seen = observed[i].image;
        const RgbImage& wanted = expected[i].image;
        ASSERT_EQ(seen.width(), wanted.width());
        ASSERT_EQ(seen.height(), wanted.height());
        // The same GL calls on the same renderer give the same pixels.
        EXPECT_EQ(differingPixels(seen, wanted), 0) << expected[i].when;
    }
    // A picture that never changed would make the comparison above empty.
    EXPECT_NE(expected.front().image, expected[ARROWS.size()].image);
    EXPECT_NE(expected[ARROWS.size()].image, expected.back().image);
}

std::string nameOf(const testing::TestParamInfo<WindowCase>& window) { return window.param.name; }

INSTANTIATE_TEST_SUITE_P(Windows, SameFrameBaseline, testing::ValuesIn(WINDOWS), nameOf);

}  // namespace
