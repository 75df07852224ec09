// SPDX-License-Identifier: MIT
// Catches an animation that stalls, misplaces the figure, steps wrongly, runs at the wrong
// speed, or never restarts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform.h"
#include "scene_expectations.h"

namespace e2e {
namespace {

using namespace driver;
using x11_harness::boundingBox;
using x11_harness::Clock;

// 12.8 pixels per unit: one height step of 0.25 units is 3.2 pixels.
constexpr int WINDOW_SIZE = 640;

// The steps watched with the clock held: the first descent, the jump back
// to the top, and one more.
constexpr int RECORDED_TICKS = TICKS_TO_BOTTOM + 2;
// How long the speed is watched on the real clock.
constexpr x11_harness::Milliseconds SPEED_WATCH{3000};

// "About ten ticks a second": the toolkit's timer fires no earlier than
// asked, and may fire late on a busy machine, but never makes up late ticks.
constexpr double MIN_TICKS_PER_SECOND = 7.0;
constexpr double MAX_TICKS_PER_SECOND = 10.5;
// A height measured from the body's picture lies this close to a whole
// number of steps; the body's top and bottom edges may each be a pixel off.
constexpr double HEIGHT_TOLERANCE_PX = 1.5;

// One frame as the window showed it: its number (1 for the first) and
// where the body and the cone were.
struct Sample {
    std::size_t frame;
    std::optional<Rect> body;
    std::optional<Rect> cone;
};

// A frame of the first descent: the figure's height, the number of steps
// that height shows, and how many timer periods the clock had moved on.
struct DescentSample {
    Sample sample;
    double height;
    int tick;
    int periods;
};

struct Recording {
    std::vector<DescentSample> descent;  // in frame order
    std::optional<Sample> restart;       // the first frame after the jump back to the top
};

// The column of the scene the figure moves in, below the caption.
SceneBox figureStrip(const SceneView& view) {
    const double reach = ORBIT_RADIUS + BODY_HALF_WIDTH + 1.0;
    return {-reach, view.visibleBox().bottom, reach, CAPTION_BASELINE_Y - 0.5};
}

double bodyHeight(const Rect& body, const SceneView& view) {
    return view.sceneYOf(body.y + body.height / 2.0);
}

// Ticks since the start for a height on the first descent. Negative once
// the figure is back above its start height, after the restart.
int ticksFor(double height) {
    return static_cast<int>(std::lround((START_HEIGHT - height) / HEIGHT_STEP));
}

Sample sampleOf(const x11_harness::FramePicture& picture, const Rect& strip) {
    return {picture.frame, boundingBox(picture.image, BODY_WHITE, COLOUR_TOLERANCE, strip),
            boundingBox(picture.image, CONE_RED, COLOUR_TOLERANCE, strip)};
}

// Moves the program's held clock on one timer period at a time and reads
// the frame each period draws: every step of the first descent is seen,
// however busy the machine is.
Recording recordFirstDescent(ProgramSession& program, HeldClock& clock, const SceneView& view) {
    const Rect strip = view.pixelsOf(figureStrip(view));
    Recording recording;
    Sample sample = sampleOf(program.firstPicture(), strip);
    for (int periods = 0; periods <= RECORDED_TICKS; ++periods) {
        if (!sample.body) {
            ADD_FAILURE() << "frame " << sample.frame << " shows no figure";
            break;
        }
        const double height = bodyHeight(*sample.body, view);
        if (ticksFor(height) < -1) {
            recording.restart = sample;
            break;
        }
        recording.descent.push_back({sample, height, ticksFor(height), periods});
        program.frames().collectPending();
        const std::size_t framesBefore = program.frames().frameCount();
        clock.advanceBy(FRAME_PERIOD);
        program.frames().waitForFrames(framesBefore + 1, program.timeouts().reaction);
        sample = sampleOf(program.captureFrame(), strip);
    }
    return recording;
}

void expectHeightsOnGrid(const Recording& recording, const SceneView& view) {
    int reported = 0;
    for (const DescentSample& seen : recording.descent) {
        const double expected = START_HEIGHT - HEIGHT_STEP * seen.tick;
        const bool onGrid =
            std::abs(seen.height - expected) * view.pixelsPerUnit() <= HEIGHT_TOLERANCE_PX;
        if (!onGrid && ++reported <= 5) {
            ADD_FAILURE() << "frame " << seen.sample.frame << ": height " << seen.height
                          << " is not a whole number of " << HEIGHT_STEP << "-unit steps below "
                          << START_HEIGHT;
        }
    }
}

// The first frame shows the start height, and each timer period moves the
// figure down by exactly one step.
void expectOneStepPerTick(const Recording& recording) {
    ASSERT_EQ(recording.descent.front().sample.frame, 1u) << "the first frame was not seen";
    int reported = 0;
    for (const DescentSample& seen : recording.descent) {
        if (seen.tick != seen.periods && ++reported <= 5) {
            ADD_FAILURE() << "after " << seen.periods << " timer periods the height is "
                          << seen.height << ", " << seen.tick << " steps below " << START_HEIGHT;
        }
    }
}

// The descent ends exactly at BOTTOM_HEIGHT, and the next frame shows the
// figure at TOP_HEIGHT.
void expectRestartAtTheTop(const Recording& recording, const SceneView& view) {
    ASSERT_TRUE(recording.restart) << "the figure never reappeared at the top";
    const double restartHeight = bodyHeight(*recording.restart->body, view);
    const DescentSample& bottom = recording.descent.back();
    EXPECT_EQ(bottom.tick, TICKS_TO_BOTTOM)
        << "the last height before the restart was " << bottom.height << ", not " << BOTTOM_HEIGHT;
    EXPECT_NEAR(restartHeight, TOP_HEIGHT, HEIGHT_TOLERANCE_PX / view.pixelsPerUnit())
        << "the figure reappeared elsewhere than at " << TOP_HEIGHT;
}

// Upright at a quarter turn (ticks 18, 36, 54, 72), and tilted fully back
// just before a side-on quarter turn (ticks 17 and 53, orbit 85 and 265).
constexpr int CHECKED_POSE_TICKS[] = {17, 18, 36, 53, 54, 72};

void expectFigure(const Sample& seen, const FigureOutline& pose, const SceneView& view) {
    EXPECT_TRUE(edgesMatch(seen.body, pose.body, view)) << "body";
    if (pose.cone) {
        EXPECT_TRUE(edgesMatch(seen.cone, *pose.cone, view)) << "cone";
    } else {
        EXPECT_FALSE(seen.cone) << "the cone shows through the body at "
                                << x11_harness::describe(seen.cone);
    }
}

// In the checked poses, the body and the cone are where the pose puts them.
void expectPoses(const Recording& recording, const SceneView& view) {
    const auto& descent = recording.descent;
    for (const int tick : CHECKED_POSE_TICKS) {
        const FigureOutline pose = figureOutline(poseAfter(tick));
        SCOPED_TRACE(std::string("after ") + std::to_string(tick) + " ticks, " + pose.where);
        const auto shown = std::find_if(descent.begin(), descent.end(),
                                        [tick](const DescentSample& s) { return s.tick == tick; });
        if (shown == descent.end()) {
            ADD_FAILURE() << "no frame showed this pose";
            continue;
        }
        expectFigure(shown->sample, pose, view);
    }
}

using AnimationStepByStep = OnPlatform;

TEST_P(AnimationStepByStep, FigureSpiralsDownAQuarterUnitPerTickAndRestartsAtTheTop) {
    HeldClock clock;
    ProgramSession program(
        displayOf(GetParam()),
        sessionOn(GetParam(), clock, {"-geometry", geometryAtCorner(WINDOW_SIZE, WINDOW_SIZE)}));
    const SceneView view(WINDOW_SIZE, WINDOW_SIZE);

    const Recording recording = recordFirstDescent(program, clock, view);
    ASSERT_GE(recording.descent.size(), 2u) << "the figure was not seen";

    expectHeightsOnGrid(recording, view);
    expectOneStepPerTick(recording);
    expectRestartAtTheTop(recording, view);
    expectPoses(recording, view);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(AnimationStepByStep);  // not under Wine
INSTANTIATE_TEST_SUITE_P(Platforms, AnimationStepByStep,
                         testing::ValuesIn(suitePlatformsWhere([](const Platform& platform) {
                             return platform.heldClockMovesOn;
                         })),
                         PlatformName());

using Animation = OnPlatform;

// On the real clock: one frame per tick, about ten a second. The first
// frame comes before any tick and is not counted.
TEST_P(Animation, RunsAtAboutTenTicksASecond) {
    ProgramSession program(displayOf(GetParam()),
                           sessionOn(GetParam(), {"-geometry", "300x300+0+0"}));

    program.frames().collectUntil(Clock::now() + SPEED_WATCH);
    const auto& times = program.frames().frameTimes();
    ASSERT_GE(times.size(), 3u) << "the animation does not run";
    const double seconds = std::chrono::duration<double>(times.back() - times[1]).count();
    const double ticksPerSecond = static_cast<double>(times.size() - 2) / seconds;
    EXPECT_GE(ticksPerSecond, MIN_TICKS_PER_SECOND);
    EXPECT_LE(ticksPerSecond, MAX_TICKS_PER_SECOND);
}

INSTANTIATE_TEST_SUITE_P(Platforms, Animation, testing::ValuesIn(suitePlatforms()), PlatformName());

}  // namespace
}  // namespace e2e
