// SPDX-License-Identifier: MIT
// Catches an animation that stalls, misplaces the figure, steps wrongly, or never restarts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "expect_scene.h"
#include "program_session.h"

namespace e2e {
namespace {

using namespace driver;
using x11_harness::boundingBox;
using x11_harness::Clock;

// 12.8 pixels per unit: one height step of 0.25 units is 3.2 pixels.
constexpr int WINDOW_SIZE = 640;

// The first descent and the jump back to the top take about 10 s at ten
// ticks a second; give a slow machine twice that before giving up.
constexpr x11_harness::Milliseconds RECORDING_LIMIT{25000};

// "About ten ticks a second": the toolkit's timer fires no earlier than
// asked, and may fire late on a busy machine, but never makes up late ticks.
constexpr double MIN_TICKS_PER_SECOND = 7.0;
constexpr double MAX_TICKS_PER_SECOND = 10.5;
// A height measured from the body's picture lies this close to a whole
// number of steps; the body's top and bottom edges may each be a pixel off.
constexpr double HEIGHT_TOLERANCE_PX = 1.5;

// One frame as the window showed it: its number (1 for the first), when
// it arrived, and where the body and the cone were.
struct Sample {
    std::size_t frame;
    Clock::time_point arrived;
    std::optional<Rect> body;
    std::optional<Rect> cone;
};

// A frame of the first descent, with the figure's height and the number of
// ticks that height shows.
struct DescentSample {
    Sample sample;
    double height;
    int tick;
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

Sample sampleOf(ProgramSession& program, const x11_harness::FramePicture& picture,
                const Rect& strip) {
    const auto& times = program.frames().frameTimes();
    return {picture.frame, times.at(picture.frame - 1),
            boundingBox(picture.image, BODY_WHITE, COLOUR_TOLERANCE, strip),
            boundingBox(picture.image, CONE_RED, COLOUR_TOLERANCE, strip)};
}

// Looks at every frame the program draws, from the first until the one
// after the figure has jumped back to the top. Each picture is read with
// the number of the frame it shows, so a frame that came and went while
// another was being read is known to be missing, not guessed at.
Recording recordFirstDescent(ProgramSession& program, const SceneView& view) {
    const Rect strip = view.pixelsOf(figureStrip(view));
    const auto deadline = Clock::now() + RECORDING_LIMIT;
    Recording recording;
    Sample sample = sampleOf(program, program.firstPicture(), strip);
    while (Clock::now() < deadline) {
        if (sample.body) {
            const double height = bodyHeight(*sample.body, view);
            if (ticksFor(height) < -1) {
                recording.restart = sample;
                break;
            }
            recording.descent.push_back({sample, height, ticksFor(height)});
        }
        program.frames().collectUntilFrames(sample.frame + 1, deadline);
        sample = sampleOf(program, program.captureFrame(), strip);
    }
    return recording;
}

// Every frame of the descent was seen: no frame number is skipped.
void expectEveryFrameSeen(const Recording& recording) {
    for (std::size_t i = 1; i < recording.descent.size(); ++i) {
        const auto& earlier = recording.descent[i - 1].sample;
        const auto& later = recording.descent[i].sample;
        EXPECT_EQ(later.frame, earlier.frame + 1)
            << "frames " << earlier.frame + 1 << " to " << later.frame - 1
            << " were replaced before they could be read";
    }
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

// The first frame shows the start height, and from one frame to the next
// the height falls by exactly one step. (A frame the toolkit redraws for
// the window system, between two ticks, repeats a height.)
void expectSingleStepsDownFromTheStart(const Recording& recording) {
    ASSERT_EQ(recording.descent.front().sample.frame, 1u) << "the first frame was not seen";
    EXPECT_EQ(recording.descent.front().tick, 0)
        << "the first frame shows height " << recording.descent.front().height << ", not "
        << START_HEIGHT;
    int reported = 0;
    for (std::size_t i = 1; i < recording.descent.size(); ++i) {
        const DescentSample& earlier = recording.descent[i - 1];
        const DescentSample& later = recording.descent[i];
        const int step = later.tick - earlier.tick;
        const auto frames = static_cast<int>(later.sample.frame - earlier.sample.frame);
        if ((step < 0 || step > frames) && ++reported <= 5) {
            ADD_FAILURE() << "height went from " << earlier.height << " to " << later.height
                          << " in " << frames << " frame(s), instead of falling by " << HEIGHT_STEP
                          << " a frame";
        }
    }
}

void expectAboutTenTicksASecond(const Recording& recording) {
    const DescentSample& first = recording.descent.front();
    const DescentSample& last = recording.descent.back();
    const double seconds =
        std::chrono::duration<double>(last.sample.arrived - first.sample.arrived).count();
    const double ticksPerSecond = (last.tick - first.tick) / seconds;
    EXPECT_GE(ticksPerSecond, MIN_TICKS_PER_SECOND);
    EXPECT_LE(ticksPerSecond, MAX_TICKS_PER_SECOND);
}

// The descent ends exactly at BOTTOM_HEIGHT, and the next frame shows the
// figure at TOP_HEIGHT.
void expectRestartAtTheTop(const Recording& recording, const SceneView& view) {
    ASSERT_TRUE(recording.restart) << "the figure never reappeared at the top";
    const double restartHeight = bodyHeight(*recording.restart->body, view);
    const DescentSample& bottom = recording.descent.back();
    EXPECT_EQ(recording.restart->frame, bottom.sample.frame + 1)
        << "the frame before the restart was not seen";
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

TEST(Animation, FigureSpiralsDownAQuarterUnitPerTickAtTenTicksASecondAndRestartsAtTheTop) {
    ProgramSession program(
        sharedDisplay(), withArguments({"-geometry", geometryAtCorner(WINDOW_SIZE, WINDOW_SIZE)}));
    const SceneView view(WINDOW_SIZE, WINDOW_SIZE);

    const Recording recording = recordFirstDescent(program, view);
    ASSERT_GE(recording.descent.size(), 2u) << "the figure was not seen";

    expectEveryFrameSeen(recording);
    expectHeightsOnGrid(recording, view);
    expectSingleStepsDownFromTheStart(recording);
    expectAboutTenTicksASecond(recording);
    expectRestartAtTheTop(recording, view);
    expectPoses(recording, view);
}

}  // namespace
}  // namespace e2e
