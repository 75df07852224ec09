// SPDX-License-Identifier: MIT
// Catches wrong view steps and wrap-arounds, and key reports that differ by a
// byte, lose a modifier, come out of order or stay stuck in a buffer; and a
// driver whose report lines, which the end-to-end tests expect, are not the
// program's.
#include <sys/wait.h>
#include <set>

#include "input.h"
#include "program_facts.h"
#include "test_support.h"

namespace {

// ---- Arrow keys ----

struct SpecialKeyCase {
    const char* name;
    float startX, startY;
    int key;
    float expectedX, expectedY;
};

// Up subtracts 5 from the X angle and Down adds 5, Left subtracts 5 from the Y angle and Right
// adds 5, always kept within 0 to 355. For example, Up from X = 0 gives -5, which wraps to 355,
// and Down from 350 stops at 355 without wrapping. F1, Page Up and Home leave both angles as they
// were.
const SpecialKeyCase SPECIAL_KEYS[] = {
    {"UpSteps", 10, 20, GLUT_KEY_UP, 5, 20},
    {"DownSteps", 10, 20, GLUT_KEY_DOWN, 15, 20},
    {"LeftSteps", 10, 20, GLUT_KEY_LEFT, 10, 15},
    {"RightSteps", 10, 20, GLUT_KEY_RIGHT, 10, 25},
    {"UpFromZeroWrapsTo355", 0, 0, GLUT_KEY_UP, 355, 0},
    {"DownFrom355WrapsToZero", 355, 0, GLUT_KEY_DOWN, 0, 0},
    {"LeftFromZeroWrapsTo355", 0, 0, GLUT_KEY_LEFT, 0, 355},
    {"RightFrom355WrapsToZero", 0, 355, GLUT_KEY_RIGHT, 0, 0},
    {"DownTo355StaysBelowTheWrap", 350, 0, GLUT_KEY_DOWN, 355, 0},
    {"UpToZeroStaysAboveTheWrap", 5, 0, GLUT_KEY_UP, 0, 0},
    {"F1ChangesNothing", 35, 40, GLUT_KEY_F1, 35, 40},
    {"PageUpChangesNothing", 35, 40, GLUT_KEY_PAGE_UP, 35, 40},
    {"HomeChangesNothing", 0, 355, GLUT_KEY_HOME, 0, 355},
};

class SpecialKeyTest : public HandlerTest, public ::testing::WithParamInterface<SpecialKeyCase> {};

TEST_P(SpecialKeyTest, TurnsTheViewAndAlwaysRedraws) {
    const SpecialKeyCase& c = GetParam();
    sceneState.viewAngleX = c.startX;
    sceneState.viewAngleY = c.startY;
    // The copy is taken after the start angles are set, so the checks below see whether the key
    // touched anything besides the view.
    const SceneState before = sceneState;

    const std::string output = captureStdout([&] { handleSpecialKey(c.key, 120, 45); });

    EXPECT_EQ(sceneState.viewAngleX, c.expectedX);
    EXPECT_EQ(sceneState.viewAngleY, c.expectedY);
    // Exactly one redraw is expected even for the keys that change nothing, such as F1.
    EXPECT_EQ(stand_in::gl.redisplays, 1);
    EXPECT_EQ(output, "");  // arrow keys are not reported
    // Height and fill mode come from the snapshot, so a key that turns the view must leave the
    // rest of the pose and the drawing mode as they were.
    EXPECT_EQ(sceneState.figureHeight, before.figureHeight);
    EXPECT_EQ(sceneState.filledMode, before.filledMode);
}

INSTANTIATE_TEST_SUITE_P(Table, SpecialKeyTest, ::testing::ValuesIn(SPECIAL_KEYS), RowName());

class ArrowCycleTest : public HandlerTest, public ::testing::WithParamInterface<int> {};

TEST_P(ArrowCycleTest, SeventyTwoPressesVisitEveryStepOnceAndReturnToTheStart) {
    const int key = GetParam();
    // The arrow picks the angle it turns: Up and Down move X, and Left and Right move Y.
    const bool turnsX = key == GLUT_KEY_UP || key == GLUT_KEY_DOWN;
    float& angle = turnsX ? sceneState.viewAngleX : sceneState.viewAngleY;
    std::set<float> visited;
    // 72 steps of 5 degrees make 360 degrees. Starting from 0, each multiple of 5 from 0 to 355
    // must be reached once before the angle comes back to 0. Multiples of 5 are exact in float, so
    // the set and the equality checks compare exact values.
    for (int press = 0; press < 72; ++press) {
        handleSpecialKey(key, 0, 0);
        EXPECT_GE(angle, 0.0f);
        EXPECT_LE(angle, 355.0f);
        visited.insert(angle);
    }
    // With 72 distinct values, no step was skipped or repeated.
    EXPECT_EQ(visited.size(), 72u);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(stand_in::gl.redisplays, 72);
}

INSTANTIATE_TEST_SUITE_P(EachArrow, ArrowCycleTest,
                         ::testing::Values(GLUT_KEY_UP, GLUT_KEY_DOWN, GLUT_KEY_LEFT,
                                           GLUT_KEY_RIGHT));

// ---- Key report ----

// The expected line is the driver's: the program and the driver state the
// report's text independently, so a wrong text on either side fails here.
struct KeyReportCase {
    const char* name;
    unsigned char key;
    int x, y;
    int glutModifiers;         // what the toolkit reports as held
    // These are the driver's own flags. The row pairs the toolkit bits with the flags the line
    // must list.
    unsigned listedModifiers;  // what the line must list, as the driver counts them
};

// clang-format off
const KeyReportCase KEY_REPORTS[] = {
    {"NoModifier",                 'a',   120,   45, 0,                                   driver::NO_MODIFIER},
    {"Shift",                      'A',   120,   45, GLUT_ACTIVE_SHIFT,                   driver::SHIFT},
    {"Ctrl",                       'a',   120,   45, GLUT_ACTIVE_CTRL,                    driver::CTRL},
    {"Alt",                        'a',   120,   45, GLUT_ACTIVE_ALT,                     driver::ALT},
    {"ShiftAndAlt",                'A',   120,   45, GLUT_ACTIVE_SHIFT | GLUT_ACTIVE_ALT, driver::SHIFT | driver::ALT},
    {"AllThreeInFixedOrder",       'A',   120,   45, GLUT_ACTIVE_ALT | GLUT_ACTIVE_CTRL | GLUT_ACTIVE_SHIFT,
                                                                                          driver::SHIFT | driver::CTRL | driver::ALT},
    {"ControlCharacterAsRawByte",  0x01,    7,    8, GLUT_ACTIVE_CTRL,                    driver::CTRL},
    {"EscapeIsReportedLikeAnyKey", 0x1b,    0,    0, 0,                                   driver::NO_MODIFIER},
    {"HighByteUnchanged",          0xe9,    3,    4, 0,                                   driver::NO_MODIFIER},
    {"NulIsOneZeroByte",           '\0',   1,    2, 0,                                   driver::NO_MODIFIER},
    {"PositionOutsideTheWindow",   'q',    -5, 1200, 0,                                   driver::NO_MODIFIER},
};
// clang-format on

class KeyReportTest : public HandlerTest, public ::testing::WithParamInterface<KeyReportCase> {};

TEST_P(KeyReportTest, WritesOneExactLineAndRedraws) {
    const KeyReportCase& c = GetParam();
    stand_in::gl.modifiers = c.glutModifiers;

    const std::string output = captureStdout([&] { handleKey(c.key, c.x, c.y); });

    // Expected text comes from the driver. For example, "AllThreeInFixedOrder" passes ALT | CTRL |
    // SHIFT, but the line must list them in the driver's own order.
    EXPECT_EQ(output, driver::keyReportLine(c.key, c.x, c.y, c.listedModifiers));
    EXPECT_EQ(stand_in::gl.redisplays, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyReportTest, ::testing::ValuesIn(KEY_REPORTS), RowName());

using KeyTest = HandlerTest;

TEST_F(KeyTest, OrdinaryKeysChangeNothingInTheScene) {
    captureStdout([] {
        // The literal holds five bytes: a, q, escape, plus and space. Each is cast to unsigned
        // char so a byte above 0x7f could not become negative.
        for (const char key : std::string("aq\x1b+ ")) {
            handleKey(static_cast<unsigned char>(key), 10, 10);
        }
    });
    // A default-built SceneState is the reference, so this test holds only if the fixture starts
    // sceneState at its default values.
    const SceneState initial;
    EXPECT_EQ(sceneState.viewAngleX, initial.viewAngleX);
    EXPECT_EQ(sceneState.viewAngleY, initial.viewAngleY);
    EXPECT_EQ(sceneState.figureHeight, initial.figureHeight);
    EXPECT_EQ(sceneState.filledMode, initial.filledMode);
}

TEST_F(KeyTest, ReportIsFlushedAtOnceWhenOutputIsAPipeOrFile) {
    stand_in::gl.modifiers = GLUT_ACTIVE_SHIFT;
    // The child ends without flushing: only what handleKey flushed arrives.
    const ChildRun run = runInChildWithPipedStdout([] { handleKey('Z', 3, 4); });
    EXPECT_EQ(run.output, driver::keyReportLine('Z', 3, 4, driver::SHIFT));
    // A normal exit with CHILD_RETURNED means the lambda returned. The line therefore left through
    // handleKey's own flush, since the child ends without flushing its streams.
    EXPECT_TRUE(WIFEXITED(run.waitStatus));
    EXPECT_EQ(WEXITSTATUS(run.waitStatus), CHILD_RETURNED);
}

}  // namespace
