// SPDX-License-Identifier: MIT
// Catches a start-up that registers a handler late or not at all, asks for
// the wrong window, arms the first tick wrongly, sets GL state before the
// menu exists, lets the toolkit open its display before the console is
// guarded, or asks for a window the X server refuses or the GL cannot draw.
//
// The program's real main is compiled into this test as programMain (see
// CMakeLists.txt) and runs once per test, against a fresh stand-in whose
// glutMainLoop returns at once. The program never calls an idle, mouse,
// motion, visibility or key-release registration: the stand-in defines
// none, so such a call would not even link.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "animation.h"
#include "input.h"
#include "menu.h"
#include "program_facts.h"
#include "renderer.h"
#include "test_support.h"
#include "window_size.h"

int programMain(int argc, char** argv);

namespace {

using stand_in::gl;

// The scene as it was when main entered the event loop.
SceneState sceneAtMainLoop;

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        stand_in::reset();
        sceneState = SceneState{};
        stand_in::mainLoopHook = [] { sceneAtMainLoop = sceneState; };
    }
    void TearDown() override { stand_in::mainLoopHook = nullptr; }

    // Runs main with `arguments` after the program's name. What the toolkit
    // answers after reading them is set in the stand-in beforehand.
    void runMain(const std::vector<std::string>& arguments = {}) {
        commandLine = {"glut-alap"};
        commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
        argv.clear();
        for (std::string& argument : commandLine) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        argc = static_cast<int>(commandLine.size());
        programMain(argc, argv.data());
    }

    std::vector<std::string> commandLine;
    std::vector<char*> argv;
    int argc = 0;
};

TEST_F(StartupTest, CallsFollowTheFixedOrder) {
    runMain();
    const std::vector<std::string> expected = {
        "glutInit",             // the command line first, before any window exists
        "glutGet",              // the size the toolkit would ask for, checked
        "glutGet",              // (sound: no glutInitWindowSize, the toolkit decides)
        "glutInitDisplayMode",  //
        "glutCreateWindow",     //
        "glutReshapeFunc",      // handlers, in this order
        "glutSpecialFunc",      //
        "glutKeyboardFunc",     //
        "glutDisplayFunc",      //
        "glutTimerFunc",        // the first tick
        "glutCreateMenu",       // the menu, on the new window
        "glutAddMenuEntry",     //
        "glutAddMenuEntry",     //
        "glutAttachMenu",       //
        "glClearColor",         // one-time GL state, in the window's context
        "glEnable",             //
        "glCullFace",           //
        "glEnable",             //
        "glutMainLoop",         // and nothing after it
    };
    EXPECT_EQ(gl.callNames(), expected);
}

TEST_F(StartupTest, GivesTheWholeCommandLineToTheToolkitUntouched) {
    runMain({"-geometry", "-0-0", "-display", "-geometry", "-iconic"});
    EXPECT_EQ(gl.initArgc, argc);
    EXPECT_EQ(gl.initArgv, argv.data());  // main's own, for the toolkit to take its options out
    ASSERT_EQ(gl.initArgvEntries.size(), commandLine.size() + 1);
    for (std::size_t i = 0; i < commandLine.size(); ++i) {
        EXPECT_EQ(gl.initArgvEntries[i], commandLine[i].data()) << "argument " << i;
        EXPECT_STREQ(gl.initArgvEntries[i], commandLine[i].c_str()) << "argument " << i;
    }
    EXPECT_EQ(gl.initArgvEntries.back(), nullptr);
}

TEST_F(StartupTest, GuardsTheConsoleBeforeTheToolkitOpensItsDisplay) {
    // Started with standard input closed (standard output stays: GoogleTest
    // writes to it) and SIGPIPE at its default.
    const int savedInput = dup(STDIN_FILENO);
    ASSERT_NE(savedInput, -1);
    close(STDIN_FILENO);
    std::signal(SIGPIPE, SIG_DFL);
    ASSERT_EQ(fcntl(STDIN_FILENO, F_GETFD), -1) << "standard input is still open";

    runMain();

    dup2(savedInput, STDIN_FILENO);
    close(savedInput);
    EXPECT_TRUE(gl.standardDescriptorsOpenAtInit[0]) << "standard input closed at glutInit";
    EXPECT_TRUE(gl.standardDescriptorsOpenAtInit[1]) << "standard output closed at glutInit";
    EXPECT_TRUE(gl.standardDescriptorsOpenAtInit[2]) << "standard error closed at glutInit";
    EXPECT_TRUE(gl.brokenPipeIgnoredAtInit) << "SIGPIPE not yet ignored at glutInit";
}

TEST_F(StartupTest, AsksForADoubleBufferedRgbWindowWithDepthTitledGlutAlap) {
    runMain();
    EXPECT_EQ(gl.findCall("glutInitDisplayMode")->args.at(0), GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    EXPECT_EQ(gl.findCall("glutCreateWindow")->text, driver::WINDOW_TITLE);
}

TEST_F(StartupTest, RegistersEachHandlerForItsEvent) {
    runMain();
    EXPECT_EQ(gl.reshapeCallback, &reshapeView);
    EXPECT_EQ(gl.specialCallback, &handleSpecialKey);
    EXPECT_EQ(gl.keyboardCallback, &handleKey);
    EXPECT_EQ(gl.displayCallback, &displayScene);
    EXPECT_EQ(gl.menuCallback, &handleMenu);
}

TEST_F(StartupTest, ArmsTheFirstTickOnceWithValueOneAfterOneFramePeriod) {
    runMain();
    ASSERT_EQ(gl.timers.size(), 1u);
    EXPECT_EQ(std::chrono::milliseconds(gl.timers[0].milliseconds), driver::FRAME_PERIOD);
    EXPECT_EQ(gl.timers[0].callback, &animationTick);
    EXPECT_EQ(gl.timers[0].value, 1);
}

TEST_F(StartupTest, DrawsNothingBeforeTheEventLoop) {
    runMain();
    EXPECT_EQ(gl.swaps, 0);
    EXPECT_TRUE(gl.primitives.empty());
    EXPECT_EQ(gl.redisplays, 0);
}

TEST_F(StartupTest, SceneIsInItsInitialStateWhenTheLoopStarts) {
    sceneAtMainLoop.figureHeight = -1.0f;  // not the initial state: the loop must overwrite it
    runMain();
    expectInitialScene(sceneAtMainLoop);
}

// ---- The window asked for, whatever -geometry said ----

// The sides as the driver states them: a wrong default or cap in the
// program fails here.
constexpr int DEFAULT = driver::TOOLKIT_DEFAULT_SIDE;
constexpr int MAX = driver::MAX_WINDOW_SIDE;
constexpr WindowSize DEFAULT_SIZE{DEFAULT, DEFAULT};
// The screen the toolkit found: it puts the left edge of a window placed
// with "-0" at SCREEN_WIDTH - width, the top edge of one placed with "-0"
// for y at SCREEN_HEIGHT - height.
constexpr int SCREEN_WIDTH = 1280;
constexpr int SCREEN_HEIGHT = 1024;
// What glutGet answers for the position when the toolkit uses none.
constexpr WindowPosition NO_POSITION{-1, -1};

struct WindowCase {
    std::string name;
    std::vector<std::string> arguments;
    WindowSize toolkitSize;  // what glutGet answers after glutInit
    WindowPosition toolkitPosition;
    std::optional<WindowSize> size;          // what main asks for, if anything
    std::optional<WindowPosition> position;  // likewise
};

// Each row: its name and command line, then what the toolkit answers, then
// what main must ask for.
// clang-format off
const WindowCase WINDOWS[] = {
    {"NoGeometry", {},
     {300, 300}, NO_POSITION, {}, {}},
    {"GivenSize", {"-geometry", "640x480"},
     {640, 480}, NO_POSITION, {}, {}},
    {"GivenSizeAndPosition", {"-geometry", "640x480+5+5"},
     {640, 480}, {5, 5}, {}, {}},
    // No size given: the toolkit's leftovers, 0 on Linux, any number on Windows.
    {"PositionOnly", {"-geometry", "+100+100"},
     {0, 0}, {100, 100}, DEFAULT_SIZE, {}},
    {"PositionOnlyWindowsLeftover", {"-geometry", "+100+100"},
     {1028, 1}, {100, 100}, DEFAULT_SIZE, {}},
    {"NotASize", {"-geometry", "abc"},
     {0, 0}, NO_POSITION, DEFAULT_SIZE, {}},
    {"ZeroSize", {"-geometry", "0x0"},
     {0, 0}, NO_POSITION, DEFAULT_SIZE, {}},
    {"SizeReadAsMinusOne", {"-geometry", "4294967295x4294967295"},
     {-1, -1}, NO_POSITION, DEFAULT_SIZE, {}},
    {"Oversized", {"-geometry", "40000x300"},
     {40000, 300}, NO_POSITION, WindowSize{MAX, 300}, {}},
    // Placed by the right and bottom edges: those stay where the toolkit put them.
    {"BottomRightCorner", {"-geometry", "-0-0"},
     {0, 0}, {SCREEN_WIDTH, SCREEN_HEIGHT},
     DEFAULT_SIZE, WindowPosition{SCREEN_WIDTH - DEFAULT, SCREEN_HEIGHT - DEFAULT}},
    {"BottomRightCornerWindowsLeftover", {"-geometry", "-0-0"},
     {1028, 1}, {SCREEN_WIDTH - 1028, SCREEN_HEIGHT - 1},
     DEFAULT_SIZE, WindowPosition{SCREEN_WIDTH - DEFAULT, SCREEN_HEIGHT - DEFAULT}},
    {"BottomEdge", {"-geometry", "+10-20"},
     {0, 0}, {10, SCREEN_HEIGHT - 20},
     DEFAULT_SIZE, WindowPosition{10, SCREEN_HEIGHT - 20 - DEFAULT}},
    {"BottomRightGivenSize", {"-geometry", "400x200-0-0"},
     {400, 200}, {SCREEN_WIDTH - 400, SCREEN_HEIGHT - 200}, {}, {}},
    {"BottomRightOversized", {"-geometry", "40000x300-0-0"},
     {40000, 300}, {SCREEN_WIDTH - 40000, SCREEN_HEIGHT - 300},
     WindowSize{MAX, 300}, WindowPosition{0, SCREEN_HEIGHT - 300}},
    // Which -geometry counts.
    {"LastGeometryCounts", {"-geometry", "640x480", "-geometry", "+5+5"},
     {0, 0}, {5, 5}, DEFAULT_SIZE, {}},
    {"DisplayNamedGeometry", {"-geometry", "640x480", "-display", "-geometry", "+5+5"},
     {640, 480}, NO_POSITION, {}, {}},
};
// clang-format on

class StartupWindowTest : public StartupTest, public ::testing::WithParamInterface<WindowCase> {};

// A two-value call's arguments as the stand-in records them.
std::optional<std::vector<double>> argumentsOf(int first, int second) {
    return std::vector<double>{static_cast<double>(first), static_cast<double>(second)};
}

// Checks that main asked for the window's `what` (size or position) with
// `call` between reading the command line and creating the window, with
// `expected`; or, with nothing expected, that it did not ask at all.
void expectWindowRequest(const std::vector<std::string>& names, const std::string& call,
                         const std::string& what,
                         const std::optional<std::vector<double>>& expected,
                         const std::string& whyNotAsked) {
    const auto init = std::find(names.begin(), names.end(), "glutInit");
    const auto create = std::find(names.begin(), names.end(), "glutCreateWindow");
    const auto request = std::find(names.begin(), names.end(), call);
    if (!expected) {
        EXPECT_EQ(request, names.end()) << "a " << what << " was asked for: " << whyNotAsked;
        return;
    }
    ASSERT_NE(request, names.end()) << "no window " << what << " was asked for";
    EXPECT_TRUE(init < request && request < create)
        << "the " << what
        << " was not asked for in between reading the command line and creating the window";
    EXPECT_EQ(gl.findCall(call)->args, *expected);
}

TEST_P(StartupWindowTest, AsksForASoundWindowBeforeCreatingIt) {
    const WindowCase& c = GetParam();
    gl.initWindowWidth = c.toolkitSize.width;
    gl.initWindowHeight = c.toolkitSize.height;
    gl.initWindowX = c.toolkitPosition.x;
    gl.initWindowY = c.toolkitPosition.y;
    runMain(c.arguments);

    const std::vector<std::string> names = gl.callNames();
    ASSERT_LT(std::find(names.begin(), names.end(), "glutInit"),
              std::find(names.begin(), names.end(), "glutCreateWindow"));
    expectWindowRequest(names, "glutInitWindowSize", "size",
                        c.size ? argumentsOf(c.size->width, c.size->height) : std::nullopt,
                        "the toolkit's is sound");
    expectWindowRequest(names, "glutInitWindowPosition", "position",
                        c.position ? argumentsOf(c.position->x, c.position->y) : std::nullopt,
                        "the toolkit's stands");
}

INSTANTIATE_TEST_SUITE_P(Table, StartupWindowTest, ::testing::ValuesIn(WINDOWS), RowName());

}  // namespace
