// SPDX-License-Identifier: MIT
#include "test_display.h"

#include <map>

#include "timeouts.h"
#include "x_windows.h"

namespace driver {
namespace {

// Where Debian's openbox package installs the window manager.
constexpr const char* OPENBOX_PATH = "/usr/bin/openbox";
// How many start-up timeouts openbox may take to frame its first window.
constexpr int WINDOW_MANAGER_FIRST_START = 6;
constexpr x11_harness::Milliseconds PROBE_REMAP_INTERVAL{500};

// The announcement comes before openbox handles its first window: on a
// machine where it has never run it first builds its font caches, which can
// take many seconds. It is ready once it has framed a window of our own.
// A window mapped while openbox was still taking over the screen may never
// be asked about, so the probe is mapped anew now and then, as a client
// would, until openbox frames it.
void waitUntilManaging(x11_harness::XConnection& x, x11_harness::ChildProcess& openbox) {
    const auto probe = x11_harness::mapOwnWindow(x, "window manager probe");
    auto nextMap = x11_harness::Clock::now() + PROBE_REMAP_INTERVAL;
    x11_harness::waitUntil(
        "openbox to frame its first window", timeoutsFor().start * WINDOW_MANAGER_FIRST_START,
        [&] {
            if (x11_harness::parentOf(x, probe) != x.root() || !openbox.isRunning()) {
                return true;
            }
            if (x11_harness::Clock::now() >= nextMap) {
                x11_harness::remapWindow(x, probe);
                nextMap = x11_harness::Clock::now() + PROBE_REMAP_INTERVAL;
            }
            return false;
        },
        [&] { return "not yet; its error output: " + openbox.errorOutput(); });
    x11_harness::destroyWindow(x, probe);
    x11_harness::waitUntil(
        "openbox to remove the frame of its first window", timeoutsFor().reaction,
        [&] { return x11_harness::clientWindows(x).empty(); }, [] { return "frame still there"; });
}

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
    waitUntilManaging(x, *openbox);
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
