// SPDX-License-Identifier: MIT
// Catches arrow keys or menu toggles lost, doubled or applied to the wrong angle when they come in
// storms mixed with typing, and a program that stops answering under that load.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drawing_mode.h"
#include "key_strokes.h"
#include "program_session.h"
#include "reliability_checks.h"
#include "scene_model.h"

namespace reliability {
namespace {

using driver::DrawingMode;
using driver::KeyStroke;
using driver::KeySymbol;
using driver::ProgramSession;
using driver::SceneView;
using driver::ViewAngles;

// One burst of input: arrow presses, typed keys mixed in between them,
// then optionally a menu toggle.
struct Burst {
    int up;
    int down;
    int left;
    int right;
    int typed;
    bool toggle;
};

struct Storm {
    std::string name;
    std::vector<Burst> bursts;
};

std::string nameOf(const testing::TestParamInfo<Storm>& info) { return info.param.name; }
void PrintTo(const Storm& storm, std::ostream* out) { *out << storm.name; }

// The bursts cross the 0/355 wrap on both axes many times over.
const Storm STORMS[] = {
    {"EndsWireframeTilted",
     {{40, 3, 17, 0, 40, true},
      {0, 25, 30, 11, 60, true},
      {13, 13, 0, 44, 20, true},
      {72, 0, 0, 72, 80, true},
      {5, 59, 9, 10, 30, true}}},  // view (210, 45), 5 toggles
    {"EndsFilledTiltedBack",
     {{100, 0, 0, 30, 50, true},
      {0, 37, 81, 0, 50, false},
      {20, 2, 3, 54, 50, true}}},  // view (315, 0), 2 toggles
};

// 18 pixels per scene unit.
constexpr int WINDOW_SIDE = 900;

// What the whole storm adds up to.
struct StormTotals {
    ViewAngles view;
    DrawingMode mode;
    int typed;
};

StormTotals totalsOf(const Storm& storm) {
    int upMinusDown = 0;
    int rightMinusLeft = 0;
    int toggles = 0;
    int typed = 0;
    for (const Burst& burst : storm.bursts) {
        upMinusDown += burst.up - burst.down;
        rightMinusLeft += burst.right - burst.left;
        toggles += burst.toggle ? 1 : 0;
        typed += burst.typed;
    }
    return {driver::viewAfterArrows(upMinusDown, rightMinusLeft),
            toggles % 2 == 0 ? DrawingMode::Filled : DrawingMode::Wireframe, typed};
}

// Sends the burst's arrows and typed keys interleaved, a few of each at a time.
void sendBurst(ProgramSession& program, const Burst& burst, const std::vector<KeyStroke>& typed) {
    std::vector<KeySymbol> arrows;
    arrows.insert(arrows.end(), static_cast<std::size_t>(burst.up), XK_Up);
    arrows.insert(arrows.end(), static_cast<std::size_t>(burst.left), XK_Left);
    arrows.insert(arrows.end(), static_cast<std::size_t>(burst.down), XK_Down);
    arrows.insert(arrows.end(), static_cast<std::size_t>(burst.right), XK_Right);
    constexpr std::size_t CHUNK = 5;
    std::size_t arrow = 0;
    std::size_t key = 0;
    while (arrow < arrows.size() || key < typed.size()) {
        const std::size_t arrowEnd = std::min(arrows.size(), arrow + CHUNK);
        driver::sendKeys(program.x(),
                         std::vector<KeySymbol>(arrows.begin() + static_cast<long>(arrow),
                                                arrows.begin() + static_cast<long>(arrowEnd)));
        arrow = arrowEnd;
        const std::size_t keyEnd = std::min(typed.size(), key + CHUNK);
        driver::sendStrokes(program.x(), program.window(),
                            std::vector<KeyStroke>(typed.begin() + static_cast<long>(key),
                                                   typed.begin() + static_cast<long>(keyEnd)));
        key = keyEnd;
    }
}

// True when a picture of `shown` would pass for one of `expected`.
bool looksAlike(const ViewAngles& shown, const ViewAngles& expected, const SceneView& scene) {
    return driver::compareEdges(scene.pixelsOf(driver::trunkOutline(shown)),
                                driver::trunkOutline(expected), scene)
        .matches;
}

class ViewStorm : public testing::TestWithParam<Storm> {};

TEST_P(ViewStorm, StaysResponsiveAndShowsTheViewAndModeTheInputImplies) {
    const Storm& storm = GetParam();
    const StormTotals totals = totalsOf(storm);
    const SceneView scene(WINDOW_SIDE, WINDOW_SIDE);
    const ViewAngles& view = totals.view;
    // One step about X more or less must show in the picture, or the check
    // proves nothing. About Y the square trunk only turns about itself: its
    // outline widens from 0 to 45 degrees and narrows again, so only an
    // error of about 45 degrees shows.
    ASSERT_FALSE(looksAlike({view.angleX + driver::VIEW_STEP_DEG, view.angleY}, view, scene));
    ASSERT_FALSE(looksAlike({view.angleX - driver::VIEW_STEP_DEG, view.angleY}, view, scene));
    ASSERT_FALSE(looksAlike({view.angleX, view.angleY + 45}, view, scene));

    const std::string side = std::to_string(WINDOW_SIDE);
    ProgramSession program(driver::sharedDisplay(),
                           driver::withArguments({"-geometry", side + "x" + side + "+0+0"}));
    const auto strokes = driver::strokeSequence(totals.typed + 1, WINDOW_SIDE, WINDOW_SIDE);
    std::string expectedOutput;
    auto next = strokes.begin();
    for (const Burst& burst : storm.bursts) {
        const std::vector<KeyStroke> typed(next, next + burst.typed);
        next += burst.typed;
        sendBurst(program, burst, typed);
        for (const KeyStroke& stroke : typed) {
            expectedOutput += driver::reportLineOf(stroke);
        }
        if (burst.toggle) {
            program.pointAt(WINDOW_SIDE / 2, WINDOW_SIDE / 4);
            program.chooseFromMenu(driver::MenuEntry::ToggleFill);
            expectedOutput += driver::TOGGLE_LINE;
        }
    }
    ASSERT_TRUE(sameLines(expectedOutput, outputOnceComplete(program, expectedOutput)));

    // Responsive: one more key is answered promptly once the storm is over.
    driver::sendStrokes(program.x(), program.window(), {strokes.back()});
    expectedOutput += driver::reportLineOf(strokes.back());
    program.waitForOutput("the report of a key sent after the storm",
                          [&](const std::string& text) { return text == expectedOutput; });

    // Every input has been handled: from the second frame on, the frames
    // show its outcome (the first may have been on its way before). The
    // figure passes in front of the trunk now and then: wait for a frame in
    // which the whole trunk shows.
    program.waitForFrames(2);
    const auto trunkOf = [](const x11_harness::RgbImage& image) {
        return x11_harness::boundingBox(image, driver::TRUNK_GREEN, driver::COLOUR_TOLERANCE);
    };
    const auto picture = program.pictureWhere([&](const x11_harness::RgbImage& image) {
        return driver::compareEdges(trunkOf(image), driver::trunkOutline(view), scene).matches &&
               driver::drawingModeOf(image, scene, view) == totals.mode;
    });
    const auto edges = driver::compareEdges(trunkOf(picture), driver::trunkOutline(view), scene);
    EXPECT_TRUE(edges.matches) << "view (" << view.angleX << ", " << view.angleY
                               << "): " << edges.report;
    EXPECT_STREQ(driver::describe(driver::drawingModeOf(picture, scene, view)),
                 driver::describe(totals.mode))
        << "trunk coverage " << driver::trunkCoverage(picture, scene, view);
}

INSTANTIATE_TEST_SUITE_P(Storms, ViewStorm, testing::ValuesIn(STORMS), nameOf);

}  // namespace
}  // namespace reliability
