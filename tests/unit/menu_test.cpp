// SPDX-License-Identifier: MIT
// Catches a menu built wrong (labels, values, order, button), a toggle that
// fails to flip, to report or to flush its line, and an exit that loses
// console text.
#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>

#include "menu.h"
#include "program_facts.h"
#include "test_support.h"

namespace {

using driver::TOGGLE_LINE;

using MenuTest = HandlerTest;

TEST_F(MenuTest, BuildsTwoEntriesOnTheRightButtonWithHandleMenuAsHandler) {
    buildContextMenu();

    // Entries go to the menu created last, so creation must come first.
    const std::vector<std::string> expectedOrder = {"glutCreateMenu", "glutAddMenuEntry",
                                                    "glutAddMenuEntry", "glutAttachMenu"};
    EXPECT_EQ(stand_in::gl.callNames(), expectedOrder);
    EXPECT_EQ(stand_in::gl.menuCallback, &handleMenu);
    ASSERT_EQ(stand_in::gl.menuEntries.size(), driver::MENU_ENTRIES.size());
    for (std::size_t position = 0; position < driver::MENU_ENTRIES.size(); ++position) {
        const auto& built = stand_in::gl.menuEntries[position];
        EXPECT_EQ(built.label, driver::MENU_ENTRIES[position].label) << "entry " << position;
        EXPECT_EQ(built.value, driver::MENU_ENTRIES[position].value) << "entry " << position;
    }
    EXPECT_EQ(stand_in::gl.calls.back().args.at(0), GLUT_RIGHT_BUTTON);
}

TEST_F(MenuTest, ToggleSwitchesToWireframeAndBackWithOneLineAndOneRedrawEach) {
    const std::string first = captureStdout([] { handleMenu(MENU_TOGGLE_FILL); });
    EXPECT_EQ(first, TOGGLE_LINE);
    EXPECT_EQ(sceneState.filledMode, 0);
    EXPECT_EQ(stand_in::gl.redisplays, 1);

    const std::string second = captureStdout([] { handleMenu(MENU_TOGGLE_FILL); });
    EXPECT_EQ(second, TOGGLE_LINE);
    EXPECT_EQ(sceneState.filledMode, 1);
    EXPECT_EQ(stand_in::gl.redisplays, 2);
}

TEST_F(MenuTest, ToggleLeavesViewAndPoseAlone) {
    sceneState.viewAngleX = 45.0f;
    sceneState.figureOrbit = 120.0f;
    sceneState.figureHeight = -3.25f;
    sceneState.figureTilt = -6.0f;
    captureStdout([] { handleMenu(MENU_TOGGLE_FILL); });
    EXPECT_EQ(sceneState.viewAngleX, 45.0f);
    EXPECT_EQ(sceneState.figureOrbit, 120.0f);
    EXPECT_EQ(sceneState.figureHeight, -3.25f);
    EXPECT_EQ(sceneState.figureTilt, -6.0f);
}

TEST_F(MenuTest, ToggleLineReachesAPipeAtOnce) {
    // Through a pipe or into a file the stream is fully buffered: the line
    // arrives while the program runs only if the handler flushes it.
    const ChildRun run = runInChildWithPipedStdout([] { handleMenu(MENU_TOGGLE_FILL); });
    EXPECT_EQ(run.output, TOGGLE_LINE);
    EXPECT_EQ(WEXITSTATUS(run.waitStatus), CHILD_RETURNED);
}

TEST_F(MenuTest, UnknownValueDoesNothing) {
    const std::string output = captureStdout([] { handleMenu(3); });
    EXPECT_EQ(output, "");
    EXPECT_EQ(sceneState.filledMode, 1);
    EXPECT_EQ(stand_in::gl.redisplays, 0);
}

TEST_F(MenuTest, ExitEndsWithStatusZeroAndWritesBufferedTextWithoutRedrawing) {
    const ChildRun run = runInChildWithPipedStdout([] {
        std::printf("earlier text, still buffered\n");
        handleMenu(MENU_TOGGLE_FILL);
        // Runs during exit, before the streams are flushed, so its line comes last.
        std::atexit([] { std::printf("redisplays at exit: %d\n", stand_in::gl.redisplays); });
        handleMenu(MENU_EXIT);
    });
    ASSERT_TRUE(WIFEXITED(run.waitStatus));
    EXPECT_EQ(WEXITSTATUS(run.waitStatus), 0);
    EXPECT_EQ(run.output, "earlier text, still buffered\n" + TOGGLE_LINE +
                              "redisplays at exit: 1\n");  // the toggle's redraw only
}

}  // namespace
