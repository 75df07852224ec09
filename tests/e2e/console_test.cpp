// SPDX-License-Identifier: MIT
// Catches console output that a signal loses (the menu line left in a file's
// buffer), a program frozen by a closed standard output (its console text
// written into the X connection), and a program killed by a console reader
// that has gone away (SIGPIPE).
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "expect_scene.h"
#include "program_session.h"

namespace e2e {
namespace {

using driver::Console;
using driver::MenuEntry;
using driver::ProgramSession;
using driver::sharedDisplay;

// Below and right of the trunk: the open menu hides none of it.
constexpr int POINTER_X = 220;
constexpr int POINTER_Y = 260;

std::string contentsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

driver::SessionOptions consoleOptions(Console console) {
    driver::SessionOptions options;
    options.arguments = {"-geometry", geometryAtCorner(300, 300)};
    options.console = console;
    return options;
}

TEST(ConsoleFile, MenuLineIsInTheFileAtOnceAndSurvivesSigterm) {
    auto options = consoleOptions(Console::File);
    options.outputFile = testing::TempDir() + "glut-alap-console.txt";
    ProgramSession program(sharedDisplay(), options);
    program.pointAt(POINTER_X, POINTER_Y);

    program.chooseFromMenu(MenuEntry::ToggleFill);
    // No further input: only a flush can have put the line there.
    const auto seen = x11_harness::pollFor(
        program.timeouts().reaction, [&] { return contentsOf(options.outputFile); },
        [](const std::string& text) { return text == driver::TOGGLE_LINE; });
    EXPECT_TRUE(seen.accepted) << "the file holds \"" << x11_harness::printable(seen.lastSeen)
                               << "\"";

    program.process().signal(SIGTERM);
    const auto status = program.waitForExit();
    EXPECT_FALSE(status.exitedNormally) << status.describe();
    EXPECT_EQ(contentsOf(options.outputFile), driver::TOGGLE_LINE);
}

struct ClosedCase {
    std::string name;
    bool errorOutputClosedToo;
};

class ClosedOutput : public testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedOutput, KeysChangeNothingTheAnimationGoesOnAndExitGivesZero) {
    auto options = consoleOptions(Console::Closed);
    options.closeErrorOutput = GetParam().errorOutputClosedToo;
    ProgramSession program(sharedDisplay(), options);
    program.pointAt(POINTER_X, POINTER_Y);

    program.type(XK_a);
    program.type(XK_b, {XK_Shift_L});
    // A program that wrote its reports into the X connection stops drawing.
    EXPECT_NO_THROW(program.waitForFrames(3)) << "the animation stopped after a key";

    program.chooseFromMenu(MenuEntry::Exit);
    const auto status = program.waitForExit();
    EXPECT_TRUE(status.isSuccess()) << status.describe();
}

INSTANTIATE_TEST_SUITE_P(Streams, ClosedOutput,
                         testing::Values(ClosedCase{"StandardOutput", false},
                                         ClosedCase{"StandardOutputAndError", true}),
                         [](const testing::TestParamInfo<ClosedCase>& param) {
                             return param.param.name;
                         });

struct GoneReaderCase {
    std::string name;
    bool closeThroughMenu;
};

class ReaderGone : public testing::TestWithParam<GoneReaderCase> {};

TEST_P(ReaderGone, ProgramLivesThroughThreeKeysAndEndsWithStatusZero) {
    ProgramSession program(sharedDisplay(), consoleOptions(Console::PipeWithoutReader));
    program.pointAt(POINTER_X, POINTER_Y);

    for (const driver::KeySymbol key : std::vector<driver::KeySymbol>{XK_x, XK_y, XK_z}) {
        program.type(key);
    }
    EXPECT_NO_THROW(program.waitForFrames(3)) << "the program stopped drawing";
    EXPECT_TRUE(program.process().isRunning()) << program.process().exitStatus()->describe();

    if (GetParam().closeThroughMenu) {
        program.chooseFromMenu(MenuEntry::Exit);
    } else {
        program.closeWindow();
    }
    const auto status = program.waitForExit();
    EXPECT_TRUE(status.isSuccess()) << status.describe();
}

INSTANTIATE_TEST_SUITE_P(Endings, ReaderGone,
                         testing::Values(GoneReaderCase{"ExitMenuEntry", true},
                                         GoneReaderCase{"WindowClose", false}),
                         [](const testing::TestParamInfo<GoneReaderCase>& param) {
                             return param.param.name;
                         });

}  // namespace
}  // namespace e2e
