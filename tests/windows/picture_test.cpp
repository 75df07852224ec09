// SPDX-License-Identifier: MIT
// Catches a Windows build whose first picture misplaces, mis-scales or leaves out a scene element.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "program_session.h"
#include "scene_expectations.h"
#include "scene_model.h"
#include "wine_program.h"

namespace windows_tests {
namespace {

using namespace driver;
using namespace test_support;
using x11_harness::boundingBox;

// 10 pixels per unit.
constexpr int WINDOW_SIZE = 500;

// The body's outline is exact for every step. The cone's rows are too, but
// when it points at the viewer the model centres its columns on the trunk,
// which holds only at step 0: its columns need only lie within the body's.
bool figureMatches(const x11_harness::RgbImage& image, const SceneView& view,
                   const FigureOutline& figure) {
    const Rect region = view.pixelsOf(figureRegion(view));
    const auto body = boundingBox(image, BODY_WHITE, COLOUR_TOLERANCE, region);
    const auto cone = boundingBox(image, CONE_RED, COLOUR_TOLERANCE, region);
    if (!compareEdges(body, figure.body, view).matches) {
        return false;
    }
    if (!figure.cone) {
        return !cone.has_value();
    }
    const SceneBox coneRows{view.sceneXOf(cone ? cone->x : 0), figure.cone->bottom,
                            view.sceneXOf(cone ? cone->right() : 0), figure.cone->top};
    return compareEdges(cone, coneRows, view).matches && cone->x >= body->x &&
           cone->right() <= body->right();
}

// The animation step whose figure, body and cone, the picture shows, among
// steps 0 to `lastTick`.
std::optional<int> stepShown(const x11_harness::RgbImage& image, const SceneView& view,
                             int lastTick) {
    for (int tick = 0; tick <= lastTick; ++tick) {
        if (figureMatches(image, view, figureOutline(poseAfter(tick)))) {
            return tick;
        }
    }
    return std::nullopt;
}

// Under Wine the window shows up later than the first animation step is
// due, so the first frame may show the figure a few steps on; the check
// finds the step it shows among those that can have passed since the
// start. The caption is white in the very first frame and red in every
// later one (the colour left current), and the first picture read may be
// either.
TEST_F(UnderWine, FirstPictureShowsTrunkFigureAndCaptionWhereTheSceneModelPutsThem) {
    const std::string size = std::to_string(WINDOW_SIZE);
    ProgramSession program(wineDisplay(), underWine({"-geometry", size + "x" + size}));
    const int lastTick =
        static_cast<int>((x11_harness::Clock::now() - program.launchTime()) / FRAME_PERIOD);
    const SceneView view(WINDOW_SIZE, WINDOW_SIZE);
    const x11_harness::RgbImage& picture = program.firstPicture().image;
    ASSERT_EQ(picture.width(), WINDOW_SIZE);
    ASSERT_EQ(picture.height(), WINDOW_SIZE);

    EXPECT_TRUE(
        edgesMatch(boundingBox(picture, TRUNK_GREEN, COLOUR_TOLERANCE), trunkOutline(), view))
        << "trunk";

    const Rect figureArea = view.pixelsOf(figureRegion(view));
    EXPECT_TRUE(stepShown(picture, view, lastTick))
        << "the figure is in no pose of steps 0 to " << lastTick << "; body "
        << x11_harness::describe(boundingBox(picture, BODY_WHITE, COLOUR_TOLERANCE, figureArea))
        << ", cone "
        << x11_harness::describe(boundingBox(picture, CONE_RED, COLOUR_TOLERANCE, figureArea));

    const Rect captionArea = view.pixelsOf(captionRegion(view));
    auto caption = boundingBox(picture, CONE_RED, COLOUR_TOLERANCE, captionArea);
    if (!caption) {
        caption = boundingBox(picture, BODY_WHITE, COLOUR_TOLERANCE, captionArea);
    }
    ASSERT_TRUE(caption) << "no red or white caption";
    const int startColumn = static_cast<int>(std::lround(view.columnOf(CAPTION_X)));
    const int baseline = static_cast<int>(std::lround(view.rowOf(CAPTION_BASELINE_Y)));
    EXPECT_GE(caption->x, startColumn) << "caption starts left of its raster position";
    EXPECT_LE(caption->x, startColumn + CAPTION_MAX_INDENT_PX) << "caption starts too far right";
    EXPECT_GE(caption->y, baseline - CAPTION_MAX_ASCENT_PX) << "caption too high";
    EXPECT_LE(caption->y, baseline - CAPTION_MIN_ASCENT_PX) << "caption too low";
}

}  // namespace
}  // namespace windows_tests
