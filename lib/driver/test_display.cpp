// SPDX-License-Identifier: MIT
#include "test_display.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "timeouts.h"
#include "x_windows.h"

namespace driver {
namespace {

// How many start-up timeouts a window manager may take to frame its first window.
constexpr int WINDOW_MANAGER_FIRST_START = 6;
constexpr x11_harness::Milliseconds PROBE_REMAP_INTERVAL{500};

// How Debian's packages start each window manager: without a session
// manager, and icewm without its session helper, so only the window
// manager itself runs.
std::vector<std::string> commandOf(WindowManager windowManager) {
    switch (windowManager) {
        case WindowManager::Openbox:
            return {"/usr/bin/openbox", "--sm-disable"};
        case WindowManager::Icewm:
            return {"/usr/bin/icewm"};
        case WindowManager::None:
            break;
    }
    throw std::invalid_argument("no window manager to start");
}

// The announcement comes before a window manager handles its first window:
// on a machine where openbox has never run it first builds its font caches,
// which can take many seconds. It is ready once it has framed a window of
// our own. A window mapped while it was still taking over the screen may
// never be asked about, so the probe is mapped anew now and then, as a
// client would, until it is framed.
void waitUntilManaging(x11_harness::XConnection& x, x11_harness::ChildProcess& manager,
                       const std::string& name) {
    const auto probe = x11_harness::mapOwnWindow(x, "window manager probe");
    auto nextMap = x11_harness::Clock::now() + PROBE_REMAP_INTERVAL;
    x11_harness::waitUntil(
        name + " to frame its first window", timeoutsFor().start * WINDOW_MANAGER_FIRST_START,
        [&] {
            if (x11_harness::parentOf(x, probe) != x.root() || !manager.isRunning()) {
                return true;
            }
            if (x11_harness::Clock::now() >= nextMap) {
                x11_harness::remapWindow(x, probe);
                nextMap = x11_harness::Clock::now() + PROBE_REMAP_INTERVAL;
            }
            return false;
        },
        [&] { return "not yet; its error output: " + manager.errorOutput(); });
    x11_harness::destroyWindow(x, probe);
    x11_harness::waitUntil(
        name + " to remove the frame of its first window", timeoutsFor().reaction,
        [&] { return x11_harness::clientWindows(x).empty(); },
        [&] {
            std::string seen = "still there:";
            for (const auto window : x11_harness::clientWindows(x)) {
                seen += " \"" + x11_harness::windowTitle(x, window) + "\"";
            }
            return seen;
        });
}

std::unique_ptr<x11_harness::ChildProcess> startWindowManager(WindowManager windowManager,
                                                              const x11_harness::XvfbServer& server,
                                                              x11_harness::XConnection& x) {
    const std::string name = describe(windowManager);
    x11_harness::ProcessOptions options;
    options.arguments = commandOf(windowManager);
    options.environment = server.clientEnvironment();
    auto manager = std::make_unique<x11_harness::ChildProcess>(options);
    // A window manager announces itself on the root window once it manages it.
    x11_harness::waitUntil(
        name + " to manage the screen", timeoutsFor().start,
        [&] { return x11_harness::hasWindowManager(x) || !manager->isRunning(); },
        [&] { return "not yet; its error output: " + manager->errorOutput(); });
    if (!manager->isRunning()) {
        throw std::runtime_error(name + " ended at start: " + manager->exitStatus()->describe() +
                                 "; its error output: " + manager->errorOutput());
    }
    waitUntilManaging(x, *manager, name);
    return manager;
}

}  // namespace

std::string describe(WindowManager windowManager) {
    switch (windowManager) {
        case WindowManager::Openbox:
            return "openbox";
        case WindowManager::Icewm:
            return "icewm";
        case WindowManager::None:
            break;
    }
    return "no window manager";
}

TestDisplay::TestDisplay(DisplayOptions options)
    : server_(options.screen),
      connection_(std::make_unique<x11_harness::XConnection>(server_.displayName())) {
    if (options.windowManager != WindowManager::None) {
        windowManager_ = startWindowManager(options.windowManager, server_, *connection_);
    }
}

TestDisplay::~TestDisplay() {
    // The window manager first, while the server it manages still runs.
    windowManager_.reset();
    connection_.reset();
}

namespace {

// The toolkit's menus on screen; other pop-ups belong to the window manager.
std::vector<x11_harness::WindowId> toolkitMenus(x11_harness::XConnection& x) {
    std::vector<x11_harness::WindowId> menus;
    for (const auto popup : x11_harness::viewableWindows(x, x11_harness::WindowKind::Popup)) {
        if (x11_harness::windowTitle(x, popup) == TOOLKIT_MENU_TITLE) {
            menus.push_back(popup);
        }
    }
    return menus;
}

}  // namespace

void TestDisplay::waitUntilNoWindowsLeft() {
    x11_harness::waitUntil(
        "every window of the last program to close", timeoutsFor().reaction,
        [this] { return x11_harness::clientWindows(x()).empty() && toolkitMenus(x()).empty(); },
        [this] {
            std::string seen = "still open:";
            for (const auto window : x11_harness::clientWindows(x())) {
                seen += " \"" + x11_harness::windowTitle(x(), window) + "\"";
            }
            return seen + ", and " + std::to_string(toolkitMenus(x()).size()) + " menu(s)";
        });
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
