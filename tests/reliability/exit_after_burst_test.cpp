// SPDX-License-Identifier: MIT
// Catches console text lost or a failing exit status when the program is ended (menu "Kilepes" or a
// window-manager close) while a burst of its output is still on its way, on a terminal and through
// a pipe.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "key_strokes.h"
#include "program_session.h"
#include "reliability_checks.h"

namespace reliability {
namespace {

using driver::Console;
using driver::MenuEntry;
using driver::ProgramSession;

constexpr int BURST_KEYS = 600;

struct EndingCase {
    std::string name;
    std::function<void(ProgramSession&)> end;
    Console console;
};

std::string nameOf(const testing::TestParamInfo<EndingCase>& info) { return info.param.name; }
void PrintTo(const EndingCase& ending, std::ostream* out) { *out << ending.name; }

void chooseExit(ProgramSession& program) { program.chooseFromMenu(MenuEntry::Exit); }
void closeWindow(ProgramSession& program) { program.closeWindow(); }

class ExitAfterBurst : public testing::TestWithParam<EndingCase> {};

TEST_P(ExitAfterBurst, EndsWithStatusZeroAndEveryLineWritten) {
    driver::SessionOptions options;
    options.console = GetParam().console;
    ProgramSession program(driver::sharedDisplay(), options);
    const auto window = program.geometry();

    // The burst, then the toggle line: the ending comes while the last of
    // them may still be in the program's buffer or on its way.
    const auto strokes = driver::strokeSequence(BURST_KEYS, window.width, window.height);
    std::string expected;
    for (const driver::KeyStroke& stroke : strokes) {
        expected += driver::reportLineOf(stroke);
    }
    expected += driver::TOGGLE_LINE;
    driver::sendStrokes(program.x(), program.window(), strokes);
    program.pointAt(window.width / 2, window.height / 2);
    program.chooseFromMenu(MenuEntry::ToggleFill);
    GetParam().end(program);
    const auto status = program.waitForExit();

    EXPECT_TRUE(status.isSuccess()) << stateOf(program);
    EXPECT_TRUE(sameLines(expected, program.process().output()));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ExitAfterBurst,
    testing::Values(EndingCase{"MenuExitTerminal", chooseExit, Console::Terminal},
                    EndingCase{"MenuExitPipe", chooseExit, Console::Pipe},
                    EndingCase{"WindowCloseTerminal", closeWindow, Console::Terminal},
                    EndingCase{"WindowClosePipe", closeWindow, Console::Pipe}),
    nameOf);

}  // namespace
}  // namespace reliability
