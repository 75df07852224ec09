// SPDX-License-Identifier: MIT
// Catches a program that dies by a signal, hangs, or ends silently or with a wrong status on a bad
// command line: no display, malformed toolkit options, unknown options, a very long argument list,
// -geometry sizes that are missing, not positive or beyond the renderer; and pins how an -iconic
// window under a window manager waits until it is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "key_strokes.h"
#include "program_session.h"
#include "reliability_checks.h"
#include "x_capture.h"
#include "x_windows.h"

namespace reliability {
namespace {

using driver::ProgramSession;
using driver::sharedDisplay;

// Stands for the name of a display whose server has just gone away.
constexpr char GONE_DISPLAY[] = "<gone>";

std::string displayThatWentAway() {
    const x11_harness::XvfbServer server;
    return server.displayName();
}

std::vector<std::string> withGoneDisplay(std::vector<std::string> arguments) {
    for (auto& argument : arguments) {
        if (argument == GONE_DISPLAY) {
            argument = displayThatWentAway();
        }
    }
    return arguments;
}

// The toolkit refuses the command line: a message on standard error and
// exit status 1, from freeglut itself or from Xlib's error handler.
struct RefusedCase {
    std::string name;
    std::vector<std::string> arguments;
    const char* display;  // the DISPLAY variable, or nullptr for the test display's
    std::string message;  // part of the expected standard error
};

std::string nameOf(const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; }
void PrintTo(const RefusedCase& refused, std::ostream* out) { *out << refused.name; }

// clang-format off
const RefusedCase REFUSED[] = {
    {"NoDisplayVariable",          {},                                      "",      "failed to open display ''"},
    {"DisplayWentAway",            {"-display", GONE_DISPLAY},              nullptr, "failed to open display ':"},
    {"DisplayNameOfOneHundredKilobytes",
                                   {"-display", std::string(100000, 'x')},  nullptr, "failed to open display 'xxxx"},
    {"DisplayOptionWithoutValue",  {"-display"},                            nullptr, "-display parameter must be followed"},
    {"GeometryOptionWithoutValue", {"-geometry"},                           nullptr, "-geometry parameter must be followed"},
    {"DirectAndIndirect",          {"-direct", "-indirect"},                nullptr, "-direct and -indirect"},
};
// clang-format on

class RefusedCommandLine : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCommandLine, ToolkitMessageOnStandardErrorAndStatusOne) {
    // Started by hand: a session waits for a window that never comes.
    const RefusedCase& refused = GetParam();
    x11_harness::ProcessOptions options;
    // The test display first: started after the gone one, it could take its number.
    options.environment = sharedDisplay().clientEnvironment();
    options.arguments = withGoneDisplay(refused.arguments);
    options.arguments.insert(options.arguments.begin(), driver::programPath());
    if (refused.display != nullptr) {
        std::replace_if(
            options.environment.begin(), options.environment.end(),
            [](const std::string& entry) { return entry.rfind("DISPLAY=", 0) == 0; },
            std::string("DISPLAY=") + refused.display);
    }
    x11_harness::ChildProcess program(options);

    // It ends where it would otherwise have shown its first frame.
    const auto status = program.waitForExit(driver::timeoutsFor().start);
    EXPECT_TRUE(status.exitedNormally && status.code == 1) << status.describe();
    EXPECT_NE(program.errorOutput().find(refused.message), std::string::npos)
        << "error output: " << x11_harness::printable(program.errorOutput().substr(0, 2000));
}

INSTANTIATE_TEST_SUITE_P(Refused, RefusedCommandLine, testing::ValuesIn(REFUSED), nameOf);

// The toolkit accepts the command line (it ignores what it does not know):
// the program draws, answers a key and ends with status 0 when its window
// is closed. (Not through the menu: freeglut places its menu entries by
// where it last put the window, and this test moves the window.)
struct AcceptedCase {
    std::string name;
    std::vector<std::string> arguments;
    // A window of 16384 pixels a side: each frame takes the software
    // renderer a second or more.
    bool huge = false;
};

std::string nameOfAccepted(const testing::TestParamInfo<AcceptedCase>& info) {
    return info.param.name;
}
void PrintTo(const AcceptedCase& accepted, std::ostream* out) { *out << accepted.name; }

std::vector<std::string> longArgumentList() {
    std::vector<std::string> arguments(20000, "-x");
    arguments.push_back(std::string(100000, 'y'));
    arguments.push_back("-geometry");
    arguments.push_back("320x240");
    return arguments;
}

// clang-format off
const AcceptedCase ACCEPTED[] = {
    {"UnknownOptions",           {"--no-such-option", "-bogus", "value"}},
    {"TwentyThousandArgumentsAndOneOfOneHundredKilobytes", longArgumentList()},
    {"PositionBeyondAnyScreen",  {"-geometry", "300x300+99999999999+99999999999"}},
    // No size, or none a window can have: the toolkit's default size.
    {"GeometryPositionOnly",     {"-geometry", "+100+100"}},
    {"GeometryAtBottomRight",    {"-geometry", "-0-0"}},
    {"GeometryHeightOnly",       {"-geometry", "x100"}},
    {"GeometryNotANumber",       {"-geometry", "abc"}},
    {"GeometryZeroSize",         {"-geometry", "0x0"}},
    {"GeometryNegativeSize",     {"-geometry", "-5x-5"}},
    {"SizeReadAsMinusOne",       {"-geometry", "4294967295x4294967295"}},
    {"SizeThatWrapsRound",       {"-geometry", "3000000000x300"}},
    // Wider and taller than the software renderer can draw.
    {"SizeBeyondTheRenderer",    {"-geometry", "40000x40000"}, true},
    {"SizeBeyondAnyNumber",      {"-geometry", "99999999999x99999999999"}, true},
};
// clang-format on

class AcceptedCommandLine : public testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedCommandLine, ProgramRunsAndEndsWhenClosed) {
    const AcceptedCase& accepted = GetParam();
    driver::SessionOptions options = driver::withArguments(accepted.arguments);
    options.timeoutScale = accepted.huge ? HUGE_WINDOW_TIMEOUT_SCALE : 1.0;
    ProgramSession program(sharedDisplay(), options);
    auto& x = program.x();

    // Bring the middle of the window, where the trunk is, to the middle of
    // the screen, whatever the window's size and position.
    const auto geometry = program.geometry();
    const auto screen = x11_harness::windowGeometry(x, x.root());
    x11_harness::moveWindow(x, program.window(), screen.width / 2 - geometry.width / 2,
                            screen.height / 2 - geometry.height / 2);
    const int middleX = geometry.width / 2;
    const int middleY = geometry.height / 2;
    const x11_harness::Rect middle{middleX - 20, middleY - 20, 40, 40};
    const auto trunkShows = x11_harness::pollFor(
        program.timeouts().reaction,
        [&] {
            return x11_harness::countNear(x11_harness::captureWindow(x, program.window(), middle),
                                          driver::TRUNK_GREEN, driver::COLOUR_TOLERANCE) > 0;
        },
        [&](bool shows) { return shows || !program.process().isRunning(); });
    ASSERT_TRUE(trunkShows.lastSeen)
        << "no trunk drawn in the window's middle; " << stateOf(program);

    const driver::KeyStroke stroke{'k', driver::NO_MODIFIER, middleX, middleY};
    driver::sendStrokes(x, program.window(), {stroke});
    program.waitForOutput("the key report", [&](const std::string& text) {
        return text == driver::reportLineOf(stroke);
    });
    program.closeWindow();
    const auto status = program.waitForExit();
    EXPECT_TRUE(status.isSuccess())
        << status.describe()
        << "; error output: " << x11_harness::printable(program.process().errorOutput());
}

INSTANTIATE_TEST_SUITE_P(Accepted, AcceptedCommandLine, testing::ValuesIn(ACCEPTED),
                         nameOfAccepted);

// A limit of freeglut 3.4, pinned: glutCreateWindow waits until the new
// window is mapped. A window manager keeps an -iconic window unmapped until
// the user shows it, and until then the program draws nothing and leaves
// the window manager's close unread. This fails on the day freeglut stops
// waiting, when the README's note on -iconic should go.
TEST(IconicUnderAWindowManager, IgnoresTheCloseUntilShownThenEndsWithStatusZero) {
    auto& display = sharedDisplay(driver::WindowManager::Openbox);
    display.waitUntilNoWindowsLeft();
    auto& x = display.x();
    x11_harness::ProcessOptions options;
    options.environment = display.clientEnvironment();
    options.arguments = {driver::programPath(), "-iconic"};
    x11_harness::ChildProcess program(options);
    const auto bounds = driver::timeoutsFor();

    const auto window = x11_harness::waitFor(
        "the program's window, managed", bounds.start,
        [&] { return x11_harness::managedWindowOf(x, program.pid()); },
        [&](x11_harness::WindowId found) { return found != 0 || !program.isRunning(); },
        [](x11_harness::WindowId) { return std::string("no window"); });
    ASSERT_NE(window, 0u) << "the program ended: " << program.exitStatus()->describe();
    ASSERT_TRUE(x11_harness::isIconic(x, window));

    x11_harness::requestCloseThroughWindowManager(x, window);
    // Within the bound a shown window has to end in after the close.
    EXPECT_THROW(program.waitForExit(bounds.exit), x11_harness::TimeoutError)
        << "the program ended while iconic: freeglut no longer waits for its window to be shown";

    x11_harness::showWindow(x, window);
    const auto status = program.waitForExit(bounds.exit);
    EXPECT_TRUE(status.isSuccess())
        << status.describe() << "; error output: " << x11_harness::printable(program.errorOutput());
}

}  // namespace
}  // namespace reliability
