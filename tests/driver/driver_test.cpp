// SPDX-License-Identifier: MIT
// Catches a driver that expects the wrong thing: a scene model that puts the
// trunk or the figure elsewhere than the program's transforms do, a key byte
// the toolkit would not produce, a classifier that takes a wireframe for a
// filled picture, timeouts scaled wrongly. (The driver's report lines are
// checked against the program's own, with the keyboard handler's unit tests.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "drawing_mode.h"
#include "program_facts.h"
#include "scene_model.h"
#include "timeouts.h"

namespace {

using namespace driver;

void expectBox(const SceneBox& actual, const SceneBox& expected) {
    EXPECT_NEAR(actual.left, expected.left, 1e-9);
    EXPECT_NEAR(actual.bottom, expected.bottom, 1e-9);
    EXPECT_NEAR(actual.right, expected.right, 1e-9);
    EXPECT_NEAR(actual.top, expected.top, 1e-9);
}

// Outlines worked out by hand from the trunk's 1 x 35 x 1 box.
TEST(SceneModel, TrunkOutlinesMatchTheirHandDerivedShapes) {
    expectBox(trunkOutline({0, 0}), {-0.5, -17.5, 0.5, 17.5});
    // Turned 45 degrees about the vertical: as wide as the square's diagonal.
    expectBox(trunkOutline({0, 45}), {-std::sqrt(0.5), -17.5, std::sqrt(0.5), 17.5});
    // Tipped 45 degrees: (17.5 + 0.5) / sqrt(2) high, an end face showing.
    const double tipped = 18.0 * std::sqrt(0.5);
    expectBox(trunkOutline({45, 0}), {-0.5, -tipped, 0.5, tipped});
    // Tipped 90 degrees: end on, a unit square.
    expectBox(trunkOutline({90, 0}), {-0.5, -0.5, 0.5, 0.5});
}

struct ArrowCase {
    int upMinusDown;
    int rightMinusLeft;
    double angleX;
    double angleY;
};

TEST(SceneModel, ArrowsTurnInFiveDegreeStepsAndWrapAtAFullTurn) {
    const ArrowCase cases[] = {
        {0, 0, 0, 0},   {1, 0, 355, 0},   {-1, 0, 5, 0},        {0, -1, 0, 355},
        {72, 72, 0, 0}, {-81, 9, 45, 45}, {144 + 9, 0, 315, 0},
    };
    for (const ArrowCase& c : cases) {
        const ViewAngles view = viewAfterArrows(c.upMinusDown, c.rightMinusLeft);
        EXPECT_EQ(view.angleX, c.angleX) << c.upMinusDown << " net Up";
        EXPECT_EQ(view.angleY, c.angleY) << c.rightMinusLeft << " net Right";
    }
}

struct PoseCase {
    int tick;
    FigurePose pose;
};

// The program's own edge cases: the wrap of each field.
TEST(SceneModel, PosesFollowTheTickTable) {
    const PoseCase cases[] = {
        {0, {0, 10, 0}},       {5, {25, 8.75, -10}},  {6, {30, 8.5, 0}},
        {72, {360, -8, 0}},    {73, {5, -8.25, -2}},  {100, {140, -15, -8}},
        {101, {145, 15, -10}}, {221, {25, -15, -10}}, {222, {30, 15, 0}},
    };
    for (const PoseCase& c : cases) {
        const FigurePose pose = poseAfter(c.tick);
        EXPECT_EQ(pose.orbitDeg, c.pose.orbitDeg) << "tick " << c.tick;
        EXPECT_EQ(pose.height, c.pose.height) << "tick " << c.tick;
        EXPECT_EQ(pose.tiltDeg, c.pose.tiltDeg) << "tick " << c.tick;
    }
}

TEST(SceneModel, UprightFigureBehindTheTrunkShowsItsBroadFace) {
    const FigureOutline start = figureOutline(poseAfter(0));
    EXPECT_EQ(start.where, "behind the trunk");
    expectBox(start.body, {-1.5, 6, 1.5, 14});
    // A quarter turn on, seen from the side: as wide as the body is deep,
    // the cone reaching the trunk's axis side at x = -0.5.
    const FigureOutline side = figureOutline(poseAfter(18));
    EXPECT_EQ(side.where, "left of the trunk");
    ASSERT_TRUE(side.cone);
    EXPECT_NEAR(side.cone->right, -0.5, 1e-9);
}

// Worked out by hand: the figure's centre starts at (0, 10, -4.5), behind
// the trunk. Right turns it to the left of the trunk, Left to the right;
// Down lifts it (its far side rises), Up lowers it.
TEST(SceneModel, FigureTurnsWithTheViewTheWayEachArrowSays) {
    const FigurePose start = poseAfter(0);
    const double r45 = std::sqrt(0.5);
    struct Turn {
        const char* arrow;
        ViewAngles view;
        double centreX;
        double centreY;
    };
    const Turn turns[] = {
        {"Right", viewAfterArrows(0, 9), -4.5 * r45, 10.0},
        {"Left", viewAfterArrows(0, -9), 4.5 * r45, 10.0},
        {"Down", viewAfterArrows(-9, 0), 0.0, 10.0 * r45 + 4.5 * r45},
        {"Up", viewAfterArrows(9, 0), 0.0, 10.0 * r45 - 4.5 * r45},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(std::string("nine presses of ") + turn.arrow);
        const SceneBox body = bodyOutline(start, turn.view);
        EXPECT_NEAR((body.left + body.right) / 2, turn.centreX, 1e-9);
        EXPECT_NEAR((body.bottom + body.top) / 2, turn.centreY, 1e-9);
        const ScenePoint centre = viewedPoint({0.0, 10.0, -4.5}, turn.view);
        EXPECT_NEAR(centre.x, turn.centreX, 1e-9);
        EXPECT_NEAR(centre.y, turn.centreY, 1e-9);
    }
}

TEST(SceneView, ShorterAxisShowsFiftyUnitsCentred) {
    const SceneView wide(600, 300);
    EXPECT_DOUBLE_EQ(wide.pixelsPerUnit(), 6.0);
    EXPECT_DOUBLE_EQ(wide.columnOf(-50), 0);
    EXPECT_DOUBLE_EQ(wide.rowOf(25), 0);
    EXPECT_EQ(wide.pixelsOf({-0.5, -17.5, 0.5, 17.5}), (Rect{297, 45, 6, 210}));
}

TEST(ProgramFacts, DeliveredBytesAreTheToolkitsOnes) {
    EXPECT_EQ(deliveredByte('a', NO_MODIFIER), 'a');
    EXPECT_EQ(deliveredByte('a', SHIFT), 'A');
    EXPECT_EQ(deliveredByte('a', CTRL), 1);
    EXPECT_EQ(deliveredByte('z', CTRL | SHIFT), 26);
    EXPECT_EQ(deliveredByte('a', ALT), 'a');
    EXPECT_EQ(deliveredByte('7', SHIFT), '7');
}

// The labels and values themselves are held against the program's in its
// menu's unit test.
TEST(ProgramFacts, MenuPositionsFollowTheDisplayOrder) {
    EXPECT_EQ(menuPosition(MenuEntry::ToggleFill), 0);
    EXPECT_EQ(menuPosition(MenuEntry::Exit), 1);
    EXPECT_EQ(&menuEntry(MenuEntry::Exit), &MENU_ENTRIES[1]);
}

TEST(ProgramFacts, WindowsConsoleLinesEndInCarriageReturnLineFeed) {
    EXPECT_EQ(withLineEnds("a\nb\n", "\r\n"), "a\r\nb\r\n");
}

// A 500 x 500 picture with the upright trunk drawn filled or as its outline.
x11_harness::RgbImage trunkPicture(bool filled) {
    const SceneView view(500, 500);
    const Rect trunk = view.pixelsOf(trunkOutline());
    x11_harness::RgbImage image(500, 500);
    for (int y = trunk.y; y < trunk.bottom(); ++y) {
        for (int x = trunk.x; x < trunk.right(); ++x) {
            const bool edge =
                x == trunk.x || x == trunk.right() - 1 || y == trunk.y || y == trunk.bottom() - 1;
            if (filled || edge) {
                image.set(x, y, TRUNK_GREEN);
            }
        }
    }
    return image;
}

TEST(DrawingMode, TellsFilledFromWireframeAndNothingFromAnEmptyPicture) {
    const SceneView view(500, 500);
    EXPECT_EQ(drawingModeOf(trunkPicture(true), view), DrawingMode::Filled);
    EXPECT_EQ(drawingModeOf(trunkPicture(false), view), DrawingMode::Wireframe);
    EXPECT_EQ(drawingModeOf(x11_harness::RgbImage(500, 500), view), DrawingMode::Unclear);
}

TEST(Timeouts, AreScaledByTheEnvironmentAndForValgrind) {
    ASSERT_EQ(setenv("GLUT_ALAP_TIMEOUT_SCALE", "3", 1), 0);
    EXPECT_EQ(timeoutsFor().start, Timeouts{}.start * 3);
    EXPECT_EQ(timeoutsFor({"/usr/bin/valgrind", "--tool=memcheck"}).reaction,
              Timeouts{}.reaction * 60);
    ASSERT_EQ(setenv("GLUT_ALAP_TIMEOUT_SCALE", "fast", 1), 0);
    EXPECT_THROW(timeoutsFor(), std::invalid_argument);
    ASSERT_EQ(unsetenv("GLUT_ALAP_TIMEOUT_SCALE"), 0);
    EXPECT_EQ(timeoutsFor().exit, Timeouts{}.exit);
}

}  // namespace
