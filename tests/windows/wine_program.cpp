// SPDX-License-Identifier: MIT
#include "wine_program.h"

#include <string>
#include <vector>

#include "child_process.h"

namespace windows_tests {
namespace {

// How long `wineserver -k` may take to end the prefix's processes.
constexpr x11_harness::Milliseconds WINE_SHUTDOWN{10000};

std::vector<std::string> wineEnvironment() {
    return {
        std::string("WINEPREFIX=") + GLUT_ALAP_WINE_PREFIX,
        // Quiet, except for errors in loading: a missing DLL otherwise ends
        // the program with status 53 and no word why.
        "WINEDEBUG=-all,err+module",
    };
}

void runWineServer(const std::string& option) {
    x11_harness::ProcessOptions options;
    options.arguments = {GLUT_ALAP_WINESERVER, option};
    options.environment = wineEnvironment();
    x11_harness::ChildProcess server(options);
    server.waitForExit(WINE_SHUTDOWN);
}

}  // namespace

std::string asWindowsText(const std::string& text) {
    return driver::withLineEnds(text, WINDOWS_LINE_END);
}

driver::SessionOptions underWine(std::vector<std::string> arguments) {
    driver::SessionOptions options;
    options.wrapper = {GLUT_ALAP_WINE};
    options.program = GLUT_ALAP_WINDOWS_EXE;
    options.arguments = std::move(arguments);
    options.environment = wineEnvironment();
    options.console = driver::Console::Pipe;
    return options;
}

driver::TestDisplay& wineDisplay() { return driver::sharedDisplay(driver::WindowManager::Openbox); }

void endWineProcesses() {
    runWineServer("-k");  // ends the server and every process of the prefix
    runWineServer("-w");  // returns once the server has gone
}

}  // namespace windows_tests
