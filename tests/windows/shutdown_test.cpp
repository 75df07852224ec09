// SPDX-License-Identifier: MIT
// Catches a Windows build whose menu exit or window close ends with a bad status or loses text.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "program_session.h"
#include "wine_program.h"

namespace windows_tests {
namespace {

using driver::ProgramSession;

// Where the pointer is for the key and the menu.
constexpr int POINTER_X = 200;
constexpr int POINTER_Y = 220;

struct ShutdownCase {
    std::string name;
    std::function<void(ProgramSession&)> shutDown;
};

std::string nameOf(const testing::TestParamInfo<ShutdownCase>& info) { return info.param.name; }
void PrintTo(const ShutdownCase& shutdown, std::ostream* out) { *out << shutdown.name; }

class ShutdownUnderWine : public UnderWine, public testing::WithParamInterface<ShutdownCase> {};

// Wine's exit status is the Windows process's.
TEST_P(ShutdownUnderWine, EndsWithStatusZeroAndLosesNoConsoleText) {
    ProgramSession program(wineDisplay(), underWine({"-geometry", "400x400"}));
    program.pointAt(POINTER_X, POINTER_Y);
    program.type(XK_x);
    program.waitForLines(1);

    GetParam().shutDown(program);
    const auto status = program.waitForExit();

    EXPECT_TRUE(status.isSuccess())
        << status.describe()
        << "; error output: " << x11_harness::printable(program.process().errorOutput());
    EXPECT_EQ(
        x11_harness::printable(program.process().output()),
        x11_harness::printable(asWindowsText(driver::keyReportLine('x', POINTER_X, POINTER_Y))));
}

void chooseExit(ProgramSession& program) { program.chooseFromWindowsMenu(driver::MenuEntry::Exit); }
void closeWindow(ProgramSession& program) { program.closeWindow(); }

INSTANTIATE_TEST_SUITE_P(Ways, ShutdownUnderWine,
                         testing::Values(ShutdownCase{"ExitMenuEntry", chooseExit},
                                         ShutdownCase{"WindowCloseByOpenbox", closeWindow}),
                         nameOf);

}  // namespace
}  // namespace windows_tests
