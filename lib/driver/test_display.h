// SPDX-License-Identifier: MIT
// A private X server for driving the program: Xvfb, optionally with a real
// window manager (openbox or icewm) on it, and the driver's own connection
// to it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "x_connection.h"
#include "xvfb_server.h"

namespace driver {

// freeglut's title for its menu windows: how they are told from the
// program's own window, and from pop-ups of other programs (icewm's taskbar).
inline const std::string TOOLKIT_MENU_TITLE = "freeglut menu";

enum class WindowManager {
    None,     // windows stay where the program puts them; focus is set directly
    Openbox,  // windows are framed, placed and focused by openbox, as on a desktop
    Icewm,    // the same by icewm, a window manager with a taskbar of its own
};

// "openbox", "icewm", or "no window manager".
std::string describe(WindowManager windowManager);

struct DisplayOptions {
    x11_harness::ScreenSize screen;
    WindowManager windowManager = WindowManager::None;
};

class TestDisplay {
public:
    // Starts the server and, if asked, the window manager, and waits until
    // both are ready. Throws std::runtime_error if either fails to start.
    explicit TestDisplay(DisplayOptions options = {});
    ~TestDisplay();

    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    x11_harness::XConnection& x() { return *connection_; }
    const std::string& name() const { return server_.displayName(); }
    bool hasWindowManager() const { return windowManager_ != nullptr; }
    // Environment entries that send a client to this server.
    std::vector<std::string> clientEnvironment() const { return server_.clientEnvironment(); }

    // Waits until no application window and no toolkit menu is on screen.
    // A program's windows go away only when the server has noticed that it
    // ended, a moment after it was reaped; the next program must not find
    // them and take them for its own.
    void waitUntilNoWindowsLeft();

private:
    x11_harness::XvfbServer server_;
    std::unique_ptr<x11_harness::XConnection> connection_;
    std::unique_ptr<x11_harness::ChildProcess> windowManager_;
};

// One display of each kind for the whole test process, started on first
// use and stopped when the process ends: every test starts its own program
// on it anyway.
TestDisplay& sharedDisplay(WindowManager windowManager = WindowManager::None);

}  // namespace driver
