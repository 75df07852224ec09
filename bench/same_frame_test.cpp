// SPDX-License-Identifier: MIT
// Catches a same-frame baseline that no longer draws the program's frame (a
// different projection, caption, colour, transform or drawing state), or
// that turns its view otherwise on the arrow keys: then the benchmark's
// ratios would compare different work.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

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

// The first picture and the picture after each arrow, with the clock held
// still: no animation step, so each press draws exactly one frame.
std::vector<RgbImage> picturesOf(driver::SessionOptions options, const WindowCase& window) {
    options.arguments = {
        "-geometry", std::to_string(window.width) + "x" + std::to_string(window.height) + "+0+0"};
    const driver::HeldClock clock;  // never advanced
    options.environment = clock.environment();
    driver::ProgramSession session(driver::sharedDisplay(), options);
    std::vector<RgbImage> pictures{session.firstPicture().image};
    auto& frames = session.frames();
    for (const KeySymbol key : ARROWS) {
        // Counted before the press: its frame may arrive before the wait begins.
        frames.collectPending();
        const std::size_t framesBefore = frames.frameCount();
        session.type(key);
        frames.waitForFrames(framesBefore + 1, session.timeouts().reaction);
        pictures.push_back(frames.capture().image);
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

TEST_P(SameFrameBaseline, DrawsThePictureOfTheProgramBeforeAndAfterEveryArrowKey) {
    const WindowCase& window = GetParam();
    driver::SessionOptions baseline;
    baseline.program = BENCH_SAME_FRAME_BASELINE;
    baseline.windowTitle = BENCH_SAME_FRAME_TITLE;

    const auto expected = picturesOf({}, window);
    const auto observed = picturesOf(baseline, window);
    ASSERT_EQ(observed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(observed[i].width(), expected[i].width());
        ASSERT_EQ(observed[i].height(), expected[i].height());
        // The same GL calls on the same renderer give the same pixels.
        EXPECT_EQ(differingPixels(observed[i], expected[i]), 0)
            << (i == 0 ? std::string("first frame")
                       : "after " + std::to_string(i) + " arrow key(s)");
    }
    // A picture that never changed would make the comparison above empty.
    EXPECT_NE(expected.front(), expected.back());
}

std::string nameOf(const testing::TestParamInfo<WindowCase>& window) { return window.param.name; }

INSTANTIATE_TEST_SUITE_P(Windows, SameFrameBaseline, testing::ValuesIn(WINDOWS), nameOf);

}  // namespace
