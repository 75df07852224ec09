// SPDX-License-Identifier: MIT
// The Windows build of the program, run by Wine on the driver's test
// display with openbox: the one platform of the suite's Wine executable.
// Without a window manager, Wine's windows get no keys until clicked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "platform.h"

namespace e2e {
namespace {

// How long a Wine command may take: ending the prefix's processes, or
// starting its services.
constexpr x11_harness::Milliseconds WINE_START{20000};

std::vector<std::string> wineEnvironment() {
    return {
        std::string("WINEPREFIX=") + GLUT_ALAP_WINE_PREFIX,
        // Quiet, except for errors in loading: a missing DLL otherwise ends
        // the program with status 53 and no word why.
        "WINEDEBUG=-all,err+module",
    };
}

// Runs a command of Wine's in the test run's prefix and waits for its end.
void runWine(std::vector<std::string> command,
             const std::vector<std::string>& environment = wineEnvironment()) {
    x11_harness::ProcessOptions options;
    options.arguments = std::move(command);
    options.environment = environment;
    x11_harness::ChildProcess wine(options);
    wine.waitForExit(WINE_START);
}

void runWineServer(const std::string& option) { runWine({GLUT_ALAP_WINESERVER, option}); }

// Wine's processes of the prefix (its server, its services and the desktop
// process beside the program) are ended before and after each test
// process: they stay tied to the X server of the test process that started
// them, and each test process has its own.
// Before the first test, starts Wine's server and its services on the real
// clock, with a command that does nothing: a program whose clock a test
// holds would start them otherwise, and with its clock held they never
// finish starting.
class WineProcesses : public testing::Environment {
public:
    void SetUp() override {
        endAll();
        runWineServer("-p");  // stays when the command below has ended
        std::vector<std::string> environment = wineEnvironment();
        const auto display = displayOf(suitePlatforms().front()).clientEnvironment();
        environment.insert(environment.end(), display.begin(), display.end());
        runWine({GLUT_ALAP_WINE, "cmd", "/c", "exit"}, environment);
    }
    void TearDown() override { endAll(); }

private:
    static void endAll() {
        runWineServer("-k");  // ends the server and every process of the prefix
        runWineServer("-w");  // returns once the server has gone
    }
};

const auto* const wineProcesses = testing::AddGlobalTestEnvironment(new WineProcesses);

// What the Windows build shows under each Wine measured, where that depends
// on the version: the frame Windows would draw (its border and caption),
// and so how the menu's drag is misread in the window Wine frames.
struct WineMeasures {
    int majorVersion;
    FrameInset windowsFrameInset;
    std::optional<driver::MenuEntry> dragOntoExitChooses;
};

// clang-format off
constexpr WineMeasures MEASURED_WINES[] = {
    {8,  {4, 23}, driver::MenuEntry::ToggleFill},  // Debian 12
    {10, {4, 30}, std::nullopt},                   // Debian 13
};
// clang-format on

const WineMeasures& measuresOfThisWine() {
    for (const WineMeasures& wine : MEASURED_WINES) {
        if (wine.majorVersion == GLUT_ALAP_WINE_MAJOR_VERSION) {
            return wine;
        }
    }
    throw std::runtime_error("Wine " + std::to_string(GLUT_ALAP_WINE_MAJOR_VERSION) +
                             " has not been measured: add its row to MEASURED_WINES");
}

// Wine opens files of its own before it takes over the standard streams,
// so with descriptors 1 and 2 closed, those files get their numbers. Which
// files, measured with Wine 8 and 10: where the user's runtime directory
// /run/user/<uid> exists, Wine holds it open on descriptor 2, and writes
// there fail harmlessly; where it is missing, descriptor 2 becomes Wine's
// connection to its server, and the program's first write to standard
// error (the toolkit's warning at start) can make the server end it, with
// status 0: how often depends on the warning's length (see the test).
bool wineLeavesTheErrorOutputHarmless() {
    return std::filesystem::is_directory("/run/user/" + std::to_string(::getuid()));
}

// ctest runs each test by its name, from a list made when the tests were
// built; which tests exist depends on this machine (above). Should that
// have changed since, a name would match nothing, and Google Test would
// pass a run of no tests. It fails instead.
class NoTestRunIsAFailure : public testing::EmptyTestEventListener {
    void OnTestProgramEnd(const testing::UnitTest& tests) override {
        if (tests.test_to_run_count() == 0) {
            std::cerr << "No test matched: the tests were listed before this machine changed. "
                         "Remove this test program and build it again.\n";
            std::_Exit(1);
        }
    }
};

const auto* const noTestRunIsAFailure = [] {
    auto* listener = new NoTestRunIsAFailure;
    testing::UnitTest::GetInstance()->listeners().Append(listener);
    return listener;
}();

}  // namespace

const std::vector<Platform>& suitePlatforms() {
    static const std::vector<Platform> platforms = [] {
        Platform wine;
        wine.name = "wine";
        wine.windowManager = driver::WindowManager::Openbox;
        wine.wrapper = {GLUT_ALAP_WINE};
        wine.program = GLUT_ALAP_WINDOWS_EXE;
        wine.environment = wineEnvironment();
        wine.console = driver::Console::Pipe;
        wine.lineEnd = "\r\n";
        wine.ctrlAltIsAltGr = true;
        wine.opensAnXDisplay = false;
        wine.heldClockMovesOn = false;
        wine.windowsFrameInset = measuresOfThisWine().windowsFrameInset;
        wine.survivesClosedOutputAndError = wineLeavesTheErrorOutputHarmless();
        // The drag's release is misread as in a framed native window, by
        // more than the window manager's frame.
        wine.dragOntoToggleChooses = std::nullopt;
        wine.dragOntoExitChooses = measuresOfThisWine().dragOntoExitChooses;
        return std::vector<Platform>{wine};
    }();
    return platforms;
}

}  // namespace e2e
