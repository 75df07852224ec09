// SPDX-License-Identifier: MIT
// Catches console output that a signal loses (the menu line left in a file's
// buffer), a program frozen by a closed standard output (its console text
// written into the X connection), and a program killed by a console reader
// that has gone away (SIGPIPE).
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform.h"
#include "scene_expectations.h"

namespace e2e {
namespace {

using driver::Console;
using driver::MenuEntry;
using driver::ProgramSession;

// Below and right of the trunk: the open menu hides none of it.
constexpr int POINTER_X = 220;
constexpr int POINTER_Y = 260;

std::string contentsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

driver::SessionOptions consoleOptions(const Platform& platform, Console console) {
    driver::SessionOptions options = sessionOn(platform, {"-geometry", geometryAtCorner(300, 300)});
    options.console = console;
    return options;
}

using ConsoleFile = OnPlatform;

TEST_P(ConsoleFile, MenuLineIsInTheFileAtOnceAndSurvivesSigterm) {
    auto options = consoleOptions(GetParam(), Console::File);
    options.outputFile = testing::TempDir() + "glut-alap-console.txt";
    ProgramSession program(displayOf(GetParam()), options);
    program.pointAt(POINTER_X, POINTER_Y);

    program.chooseFromMenu(MenuEntry::ToggleFill);
    // No further input: only a flush can have put the line there.
    const auto seen = x11_harness::pollFor(
        program.timeouts().reaction, [&] { return contentsOf(options.outputFile); },
        [&](const std::string& text) {
            return text == consoleText(GetParam(), driver::TOGGLE_LINE);
        });
    EXPECT_TRUE(seen.accepted) << "the file holds \"" << x11_harness::printable(seen.lastSeen)
                               << "\"";

    program.process().signal(SIGTERM);
    const auto status = program.waitForExit();
    EXPECT_FALSE(status.exitedNormally) << status.describe();
    EXPECT_EQ(contentsOf(options.outputFile), consoleText(GetParam(), driver::TOGGLE_LINE));
}

INSTANTIATE_TEST_SUITE_P(Platforms, ConsoleFile, testing::ValuesIn(suitePlatforms()),
                         PlatformName());

using ConsoleClosed = RowOnPlatform<bool>;  // standard error closed too?

TEST_P(ConsoleClosed, KeysChangeNothingTheAnimationGoesOnAndExitGivesZero) {
    const auto& [platform, errorOutputClosedToo] = GetParam();
    auto options = consoleOptions(platform, Console::Closed);
    options.closeErrorOutput = errorOutputClosedToo;
    ProgramSession program(displayOf(platform), options);
    program.pointAt(POINTER_X, POINTER_Y);

    program.type(XK_a);
    program.type(XK_b, {XK_Shift_L});
    // A program that wrote its reports into the X connection stops drawing.
    EXPECT_NO_THROW(program.waitForFrames(3)) << "the animation stopped after a key";

    program.chooseFromMenu(MenuEntry::Exit);
    const auto status = program.waitForExit();
    EXPECT_TRUE(status.isSuccess()) << status.describe();
}

INSTANTIATE_TEST_SUITE_P(StandardOutput, ConsoleClosed, testing::ValuesIn(onEachPlatform(false)),
                         PlatformName());
std::vector<Cell<bool>> closedErrorOutputCells() {
    std::vector<Cell<bool>> cells;
    for (const Cell<bool>& cell : onEachPlatform(true)) {
        if (cell.platform.survivesClosedOutputAndError) {
            cells.push_back(cell);
        }
    }
    return cells;
}
INSTANTIATE_TEST_SUITE_P(StandardOutputAndError, ConsoleClosed,
                         testing::ValuesIn(closedErrorOutputCells()), PlatformName());

// A Wine limit, pinned as it is on the machines where it shows (see the
// platform): this fails on the day Wine keeps such a program alive there,
// and then the Windows build's notes on closed consoles go.
//
// Wine's server reads what arrives on its connection 8 bytes at a time, as
// messages of its own: one it cannot use it ignores, a short one ends the
// program. So the toolkit's warning at start ends the program at once when
// the warning's length is not a multiple of 8, and only sometimes when it
// is (the server may read between its two lines). The warning names the
// program's path, so the test runs a copy of the program from a folder
// whose name gives the length a remainder.
using ConsoleClosedWineLimit = OnPlatform;

// What the program writes on standard error from its start to its exit
// through the menu, started with `options` but standard error open.
std::string errorOutputOfARun(const Platform& platform, driver::SessionOptions options) {
    options.closeErrorOutput = false;
    ProgramSession program(displayOf(platform), options);
    program.chooseFromMenu(MenuEntry::Exit);
    program.waitForExit();
    return program.process().errorOutput();
}

// Copies the program into `folder` (made if need be); returns the copy.
std::string copyOfProgramIn(const std::string& program, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const auto copy = folder / std::filesystem::path(program).filename();
    std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing);
    return copy.string();
}

TEST_P(ConsoleClosedWineLimit, OutputAndErrorClosedEndAtOnceWithStatusZero) {
    auto options = consoleOptions(GetParam(), Console::Closed);
    const std::filesystem::path copies = testing::TempDir() + "glut-alap-wine-limit";
    std::filesystem::remove_all(copies);
    std::string folderName = "x";
    std::size_t warningLength = 0;
    for (; folderName.size() <= 8; folderName += 'x') {
        options.program = copyOfProgramIn(GetParam().program, copies / folderName);
        warningLength = errorOutputOfARun(GetParam(), options).size();
        ASSERT_NE(warningLength, 0U) << "the toolkit wrote nothing at start";
        if (warningLength % 8 != 0) {
            break;
        }
    }
    ASSERT_NE(warningLength % 8, 0U) << "the warning's length does not follow the program's path";

    options.closeErrorOutput = true;
    try {
        ProgramSession program(displayOf(GetParam()), options);
        FAIL() << "the program showed its window, run as " << options.program
               << " with a warning of " << warningLength << " bytes";
    } catch (const driver::ProgramEnded& ended) {
        EXPECT_NE(std::string(ended.what()).find("exited with status 0 before its window appeared"),
                  std::string::npos)
            << ended.what();
    }
    std::filesystem::remove_all(copies);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ConsoleClosedWineLimit);  // where it does not show
INSTANTIATE_TEST_SUITE_P(Platforms, ConsoleClosedWineLimit,
                         testing::ValuesIn(suitePlatformsWhere([](const Platform& platform) {
                             return !platform.survivesClosedOutputAndError;
                         })),
                         PlatformName());

using ConsoleReaderGone = RowOnPlatform<bool>;  // ended through the menu, or by a close?

TEST_P(ConsoleReaderGone, ProgramLivesThroughThreeKeysAndEndsWithStatusZero) {
    const auto& [platform, closeThroughMenu] = GetParam();
    ProgramSession program(displayOf(platform),
                           consoleOptions(platform, Console::PipeWithoutReader));
    program.pointAt(POINTER_X, POINTER_Y);

    for (const driver::KeySymbol key : std::vector<driver::KeySymbol>{XK_x, XK_y, XK_z}) {
        program.type(key);
    }
    EXPECT_NO_THROW(program.waitForFrames(3)) << "the program stopped drawing";
    EXPECT_TRUE(program.process().isRunning()) << program.process().exitStatus()->describe();

    if (closeThroughMenu) {
        program.chooseFromMenu(MenuEntry::Exit);
    } else {
        program.closeWindow();
    }
    const auto status = program.waitForExit();
    EXPECT_TRUE(status.isSuccess()) << status.describe();
}

INSTANTIATE_TEST_SUITE_P(ExitMenuEntry, ConsoleReaderGone, testing::ValuesIn(onEachPlatform(true)),
                         PlatformName());
INSTANTIATE_TEST_SUITE_P(WindowClose, ConsoleReaderGone, testing::ValuesIn(onEachPlatform(false)),
                         PlatformName());

}  // namespace
}  // namespace e2e
