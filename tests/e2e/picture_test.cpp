// SPDX-License-Identifier: MIT
// Catches a stretched, off-centre or mis-scaled scene, wrong colours, or a missing scene element.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform.h"
#include "scene_expectations.h"

namespace e2e {
namespace {

using namespace driver;
using x11_harness::boundingBox;
using x11_harness::countNear;
using x11_harness::countNotNear;

// The figure's tilt runs from 0 back to 10 degrees. Tilted, the body shows
// a little of its top and bottom faces, and seen from the side its slanted
// height adds to its depth.
const double MAX_TILT = radians(10.0);
const double TILTED_BODY_HALF_HEIGHT =
    BODY_HALF_HEIGHT * std::cos(MAX_TILT) + BODY_HALF_DEPTH * std::sin(MAX_TILT);
const double TILTED_BODY_HALF_DEPTH =
    BODY_HALF_HEIGHT * std::sin(MAX_TILT) + BODY_HALF_DEPTH * std::cos(MAX_TILT);

// How far left or right of the trunk's axis the figure can reach: the
// corner of its (tilted) cross-section furthest from the axis.
const double FIGURE_REACH = std::hypot(ORBIT_RADIUS + TILTED_BODY_HALF_DEPTH, BODY_HALF_WIDTH);

// The body seen from the side, upright, is as wide as it is deep; turned and
// tilted, at most as wide as the diagonal of its tilted cross-section.
const double BODY_MIN_VISIBLE_WIDTH = 2.0 * BODY_HALF_DEPTH;
const double BODY_MAX_VISIBLE_WIDTH = 2.0 * std::hypot(BODY_HALF_WIDTH, TILTED_BODY_HALF_DEPTH);

// A filled trunk shows green over nearly its whole box; the figure passing
// in front of it covers at most 8 of its 35 units of height.
constexpr double FILLED_TRUNK_MIN_COVERAGE = 0.7;

const SceneBox TRUNK_BOX = trunkOutline();

// Parts of the window where nothing but background may appear, whatever
// the figure's pose in its first descent.
std::vector<std::pair<std::string, SceneBox>> emptyRegions(const SceneView& view) {
    const SceneBox visible = view.visibleBox();
    const double besideFigure = FIGURE_REACH + 1.0;
    const double belowEverything =
        std::min(-TRUNK_HALF_HEIGHT, BOTTOM_HEIGHT - TILTED_BODY_HALF_HEIGHT) - 1.0;
    const double aboveCaption =
        CAPTION_BASELINE_Y + (CAPTION_MAX_ASCENT_PX + 1) / view.pixelsPerUnit();
    const double leftOfCaption = CAPTION_X - 1.0 / view.pixelsPerUnit();
    return {
        {"left of the figure",
         {visible.left, visible.bottom, -besideFigure, CAPTION_REGION_BOTTOM}},
        {"right of the figure",
         {besideFigure, visible.bottom, visible.right, CAPTION_REGION_BOTTOM}},
        {"below the trunk", {visible.left, visible.bottom, visible.right, belowEverything}},
        {"left of the caption", {visible.left, CAPTION_REGION_BOTTOM, leftOfCaption, visible.top}},
        {"above the caption", {visible.left, aboveCaption, visible.right, visible.top}},
    };
}

void expectBackground(const x11_harness::RgbImage& image, const SceneView& view) {
    for (const auto& [name, box] : emptyRegions(view)) {
        const Rect region = view.pixelsOf(box);
        EXPECT_EQ(countNotNear(image, BACKGROUND, COLOUR_TOLERANCE, region), 0)
            << "something drawn " << name << ", " << x11_harness::describe(region);
    }
}

void expectTrunk(const x11_harness::RgbImage& image, const SceneView& view) {
    EXPECT_TRUE(edgesMatch(boundingBox(image, TRUNK_GREEN, COLOUR_TOLERANCE), TRUNK_BOX, view))
        << "trunk";
    const Rect trunk = view.pixelsOf(TRUNK_BOX);
    const double area = trunk.width * trunk.height;
    EXPECT_GE(countNear(image, TRUNK_GREEN, COLOUR_TOLERANCE, trunk),
              FILLED_TRUNK_MIN_COVERAGE * area)
        << "trunk not filled green, " << x11_harness::describe(trunk);
}

void expectFigure(const x11_harness::RgbImage& image, const SceneView& view) {
    const Rect region = view.pixelsOf(figureRegion(view));
    const auto body = boundingBox(image, BODY_WHITE, COLOUR_TOLERANCE, region);
    ASSERT_TRUE(body) << "no white figure body";
    const double k = view.pixelsPerUnit();
    EXPECT_GE(body->height, 2 * BODY_HALF_HEIGHT * k - EDGE_TOLERANCE_PX) << "body too short";
    EXPECT_LE(body->height, 2 * TILTED_BODY_HALF_HEIGHT * k + EDGE_TOLERANCE_PX) << "body too tall";
    EXPECT_GE(body->width, BODY_MIN_VISIBLE_WIDTH * k - EDGE_TOLERANCE_PX) << "body too narrow";
    EXPECT_LE(body->width, BODY_MAX_VISIBLE_WIDTH * k + EDGE_TOLERANCE_PX) << "body too wide";

    const double centreY = view.sceneYOf(body->y + body->height / 2.0);
    EXPECT_LE(centreY, START_HEIGHT + EDGE_TOLERANCE_PX / k) << "figure above its start";
    const SceneBox reach = {-FIGURE_REACH, BOTTOM_HEIGHT - TILTED_BODY_HALF_HEIGHT, FIGURE_REACH,
                            CAPTION_REGION_BOTTOM};
    const Rect reachPixels = view.pixelsOf(reach);
    EXPECT_EQ(x11_harness::intersection(*body, reachPixels), *body)
        << "figure body beyond the figure's reach: " << x11_harness::describe(*body);

    const auto cone = boundingBox(image, CONE_RED, COLOUR_TOLERANCE, region);
    ASSERT_TRUE(cone) << "no red cone";
    EXPECT_EQ(x11_harness::intersection(*cone, reachPixels), *cone)
        << "cone beyond the figure's reach: " << x11_harness::describe(*cone);
}

// Every check on one picture; each failing region is reported, not just the first.
void expectScene(const x11_harness::RgbImage& image, const SceneView& view) {
    expectBackground(image, view);
    expectTrunk(image, view);
    expectCaption(image, view);
    expectFigure(image, view);
}

// A picture worth checking: drawn for this window size (the trunk where
// the projection puts it), after the first frame (whose caption is white),
// with the cone turned far enough towards the viewer to be seen.
bool isSettled(const x11_harness::RgbImage& image, const SceneView& view) {
    return image.width() == view.width() && image.height() == view.height() &&
           edgesMatch(boundingBox(image, TRUNK_GREEN, COLOUR_TOLERANCE), TRUNK_BOX, view) &&
           countNear(image, CONE_RED, COLOUR_TOLERANCE, view.pixelsOf(captionRegion(view))) > 0 &&
           countNear(image, CONE_RED, COLOUR_TOLERANCE, view.pixelsOf(figureRegion(view))) > 0;
}

x11_harness::RgbImage settledPicture(ProgramSession& program, const SceneView& view) {
    // On a timeout the last picture is checked anyway, to report what is wrong with it.
    return program.pictureWhere(
        [&](const x11_harness::RgbImage& image) { return isSettled(image, view); });
}

struct WindowShape {
    int width;
    int height;
};

std::string geometryOption(const WindowShape& shape) {
    return std::to_string(shape.width) + "x" + std::to_string(shape.height);
}

using PictureInWindow = RowOnPlatform<WindowShape>;

TEST_P(PictureInWindow, ShowsTheSceneUndistortedWithFiftyUnitsOnTheShorterAxis) {
    const auto& [platform, shape] = GetParam();
    ProgramSession program(displayOf(platform),
                           sessionOn(platform, {"-geometry", geometryOption(shape)}));
    const SceneView view(shape.width, shape.height);

    expectScene(settledPicture(program, view), view);
}

INSTANTIATE_TEST_SUITE_P(Square, PictureInWindow,
                         testing::ValuesIn(onEachPlatform(WindowShape{300, 300})), PlatformName());
INSTANTIATE_TEST_SUITE_P(TwiceAsWide, PictureInWindow,
                         testing::ValuesIn(onEachPlatform(WindowShape{600, 300})), PlatformName());
INSTANTIATE_TEST_SUITE_P(TwiceAsTall, PictureInWindow,
                         testing::ValuesIn(onEachPlatform(WindowShape{300, 600})), PlatformName());
INSTANTIATE_TEST_SUITE_P(LargeSquare, PictureInWindow,
                         testing::ValuesIn(onEachPlatform(WindowShape{640, 640})), PlatformName());

using PictureAfterResize = RowOnPlatform<WindowShape>;

TEST_P(PictureAfterResize, FollowsTheNewWindowSize) {
    const auto& [platform, shape] = GetParam();
    ProgramSession program(displayOf(platform), sessionOn(platform, {"-geometry", "400x400+0+0"}));

    x11_harness::resizeWindow(program.x(), program.window(), shape.width, shape.height);
    const SceneView view(shape.width, shape.height);

    expectScene(settledPicture(program, view), view);
}

INSTANTIATE_TEST_SUITE_P(ToWide, PictureAfterResize,
                         testing::ValuesIn(onEachPlatform(WindowShape{500, 250})), PlatformName());
INSTANTIATE_TEST_SUITE_P(ToTall, PictureAfterResize,
                         testing::ValuesIn(onEachPlatform(WindowShape{250, 500})), PlatformName());
INSTANTIATE_TEST_SUITE_P(ToLargerSquare, PictureAfterResize,
                         testing::ValuesIn(onEachPlatform(WindowShape{520, 520})), PlatformName());

using PictureCaption = OnPlatform;

// The caption takes whatever colour is current when it is drawn: GL's
// initial white in the very first frame, the cone's red in every later one.
// The program's clock is held still, so no animation step replaces the
// first frame; a key press then asks for the next one, with the figure
// still in its start pose.
TEST_P(PictureCaption, IsWhiteInTheFirstFrameAndRedInTheNext) {
    const HeldClock clock;
    ProgramSession program(displayOf(GetParam()),
                           sessionOn(GetParam(), clock, {"-geometry", geometryAtCorner(500, 500)}));
    const SceneView view(500, 500);
    const Rect caption = view.pixelsOf(captionRegion(view));
    const SceneBox startPose = figureOutline(poseAfter(0)).body;

    const auto& first = program.firstPicture();
    ASSERT_EQ(first.frame, 1u) << "the picture read is not the first frame";
    EXPECT_TRUE(edgesMatch(
        boundingBox(first.image, BODY_WHITE, COLOUR_TOLERANCE, view.pixelsOf(figureRegion(view))),
        startPose, view))
        << "the first frame does not show the figure's start pose";
    EXPECT_GT(countNear(first.image, BODY_WHITE, COLOUR_TOLERANCE, caption), 0)
        << "no white caption";
    EXPECT_EQ(countNear(first.image, CONE_RED, COLOUR_TOLERANCE, caption), 0)
        << "red in the caption";

    // The window system may ask for the same frame again: count from here.
    program.frames().collectPending();
    const std::size_t framesBefore = program.frames().frameCount();
    program.type(XK_period);
    program.waitForLines(1);  // the key was handled, so its frame is coming
    program.frames().waitForFrames(framesBefore + 1, program.timeouts().reaction);
    const auto next = program.captureFrame();
    EXPECT_TRUE(edgesMatch(
        boundingBox(next.image, BODY_WHITE, COLOUR_TOLERANCE, view.pixelsOf(figureRegion(view))),
        startPose, view))
        << "the clock was not held: the figure moved";
    EXPECT_GT(countNear(next.image, CONE_RED, COLOUR_TOLERANCE, caption), 0) << "no red caption";
    EXPECT_EQ(countNear(next.image, BODY_WHITE, COLOUR_TOLERANCE, caption), 0)
        << "white in the caption";
}

// 16 pixels per unit: the trunk is 16 pixels wide, and the two bottom edges
// of a trunk tipped by 45 degrees lie 11 pixels apart.
constexpr int WIREFRAME_WINDOW_SIZE = 800;
// An edge drawn as a line may fall a pixel or two either way of its place.
constexpr int LINE_SLACK_PX = 2;

// The pixel row and columns of a scene box's edges.
int rowOf(const SceneView& view, double sceneY) {
    return static_cast<int>(std::lround(view.rowOf(sceneY)));
}
int columnOf(const SceneView& view, double sceneX) {
    return static_cast<int>(std::lround(view.columnOf(sceneX)));
}

// Rows, from `top` to `bottom`, with no green within the slack of `column`.
std::vector<int> rowsWithoutLineAt(const x11_harness::RgbImage& image, int column, int top,
                                   int bottom) {
    std::vector<int> missing;
    for (int row = top; row <= bottom; ++row) {
        const Rect near{column - LINE_SLACK_PX, row, 2 * LINE_SLACK_PX + 1, 1};
        if (countNear(image, TRUNK_GREEN, COLOUR_TOLERANCE, near) == 0) {
            missing.push_back(row);
        }
    }
    return missing;
}

// Green pixels in the middle third of the trunk's width, on the rows around `sceneY`.
int greenAcrossTheMiddle(const x11_harness::RgbImage& image, const SceneView& view, double sceneY) {
    const int left = columnOf(view, -TRUNK_HALF_WIDTH / 3);
    const int right = columnOf(view, TRUNK_HALF_WIDTH / 3);
    const int row = rowOf(view, sceneY);
    const Rect band{left, row - 1, right - left, 3};
    return countNear(image, TRUNK_GREEN, COLOUR_TOLERANCE, band);
}

using PictureWireframe = OnPlatform;

// Tipped 45 degrees towards the viewer (nine presses of Down), the trunk
// turns its front face and its top to the viewer, and its back and bottom
// away. As outlines, the faces turned to the viewer are drawn in unbroken
// lines and the others not at all: back faces stay culled. The sides are
// looked at below the figure, which stays at its start with the clock held.
TEST_P(PictureWireframe, DrawsUnbrokenOutlinesOfTheFacesTurnedToTheViewerOnly) {
    const HeldClock clock;
    ProgramSession program(
        displayOf(GetParam()),
        sessionOn(GetParam(), clock,
                  {"-geometry", geometryAtCorner(WIREFRAME_WINDOW_SIZE, WIREFRAME_WINDOW_SIZE)}));
    program.chooseFromMenu(MenuEntry::ToggleFill);
    program.typeRepeatedly(XK_Down, 9);
    const x11_harness::RgbImage picture = program.pictureAfterPendingInput();

    const SceneView view(WIREFRAME_WINDOW_SIZE, WIREFRAME_WINDOW_SIZE);
    const ViewAngles tipped = viewAfterArrows(-9, 0);
    const double frontBottomEdge = viewedPoint({0, -TRUNK_HALF_HEIGHT, TRUNK_HALF_WIDTH}, tipped).y;
    const double backBottomEdge = viewedPoint({0, -TRUNK_HALF_HEIGHT, -TRUNK_HALF_WIDTH}, tipped).y;
    const double belowFigure = bodyOutline(poseAfter(0), tipped).bottom;

    const int top = rowOf(view, belowFigure) + LINE_SLACK_PX;
    const int bottom = rowOf(view, frontBottomEdge) - LINE_SLACK_PX;
    for (const double side : {-TRUNK_HALF_WIDTH, TRUNK_HALF_WIDTH}) {
        const auto missing = rowsWithoutLineAt(picture, columnOf(view, side), top, bottom);
        EXPECT_TRUE(missing.empty())
            << "the side at x = " << side << " is broken: " << missing.size() << " of "
            << bottom - top + 1 << " rows without it, the first " << missing.front();
    }
    EXPECT_GT(greenAcrossTheMiddle(picture, view, frontBottomEdge), 0)
        << "no line along the front face's bottom edge";
    EXPECT_EQ(greenAcrossTheMiddle(picture, view, backBottomEdge), 0)
        << "the bottom face, turned away, is drawn";
}

INSTANTIATE_TEST_SUITE_P(Platforms, PictureWireframe, testing::ValuesIn(suitePlatforms()),
                         PlatformName());

INSTANTIATE_TEST_SUITE_P(Platforms, PictureCaption, testing::ValuesIn(suitePlatforms()),
                         PlatformName());

}  // namespace
}  // namespace e2e
