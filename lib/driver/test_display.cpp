// SPDX-License-Identifier: MIT
#include "test_display.h"

#include <map>

#include "timeouts.h"
#include "x_windows.h"

namespace driver {
namespace {

// Where Debian's openbox package installs the window manager.
constexpr const char* OPENBOX_PATH = "/usr/bin/openbox";

std::unique_ptr<x11_harness::ChildProcess> startOpenbox(const x11_harness::XvfbServer& server,
                                                        x11_harness::XConnection& x) {
    x11_harness::ProcessOptions options;
    options.arguments = {OPENBOX_PATH, "--sm-disable"};
    options.environment = server.clientEnvironment();
    auto openbox = std::make_unique<x11_harness::ChildProcess>(options);
    // A window manager announces itself on the root window once it manages it.
    x11_harness::waitUntil(
        "openbox to manage the screen", timeoutsFor().start,
        [&] { return x11_harness::hasWindowManager(x) || !openbox->isRunning(); },
        [&] { return "not yet; its error output: " + openbox->errorOutput(); });
    if (!openbox->isRunning()) {
        throw std::runtime_error("openbox ended at start: " + openbox->exitStatus()->describe() +
                                 "; its error output: " + openbox->errorOutput());
    }
    return openbox;
}

}  // namespace

TestDisplay::TestDisplay(DisplayOptions options)
    : server_(options.screen),
      connection_(std::make_unique<x11_harness::XConnection>(server_.displayName())) {
    if (options.windowManager == WindowManager::Openbox) {
        windowManager_ = startOpenbox(server_, *connection_);
    }
}

TestDisplay::~TestDisplay() {
    // The window manager first, while the server it manages still runs.
    windowManager_.reset();
    connection_.reset();
}

void TestDisplay::waitUntilNoWindowsLeft() {
    x11_harness::waitUntil(
        "every window of the last program to close", timeoutsFor().reaction,
        [this] {
            return x11_harness::clientWindows(x()).empty() &&
                   x11_harness::viewableWindows(x(), x11_harness::WindowKind::Popup).empty();
        },
        [] { return std::string("windows still open"); });
}

TestDisplay& sharedDisplay(WindowManager windowManager) {
    // Function-local statics: created on first use, destroyed (servers
    // stopped) at normal exit; if the test process dies abruptly, its
    // children get SIGTERM from the kernel (see ChildProcess).
    static std::map<WindowManager, std::unique_ptr<TestDisplay>> displays;
    auto& display = displays[windowManager];
    if (!display) {
        display = std::make_unique<TestDisplay>(DisplayOptions{{}, windowManager});
    }
    return *display;
}

}  // namespace driver
