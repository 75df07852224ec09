// SPDX-License-Identifier: MIT
#include "platform.h"

#include <utility>

namespace e2e {

// Platforms with the same window manager get the same display from driver::sharedDisplay, so the
// bare platform and any other with WindowManager::None share one.
driver::TestDisplay& displayOf(const Platform& platform) {
    return driver::sharedDisplay(platform.windowManager);
}

// Everything but the arguments comes from the platform, so a test that needs another console
// overrides it on the returned options.
driver::SessionOptions sessionOn(const Platform& platform, std::vector<std::string> arguments) {
    driver::SessionOptions options;
    options.wrapper = platform.wrapper;
    options.program = platform.program;
    options.environment = platform.environment;
    options.console = platform.console;
    options.arguments = std::move(arguments);
    return options;
}

driver::SessionOptions sessionOn(const Platform& platform, const driver::HeldClock& clock,
                                 std::vector<std::string> arguments) {
    driver::SessionOptions options = sessionOn(platform, std::move(arguments));
    const auto held = clock.environment();
    // The clock's variables are appended after the platform's own environment, so both reach the
    // program.
    options.environment.insert(options.environment.end(), held.begin(), held.end());
    return options;
}

std::string consoleText(const Platform& platform, const std::string& text) {
    return driver::withLineEnds(text, platform.lineEnd);
}

}  // namespace e2e
