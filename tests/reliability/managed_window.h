// SPDX-License-Identifier: MIT
// The program's window as a window manager holds it, shown or iconic: the
// harness's own lookups find viewable windows only, and an iconic one is not.
#pragma once

#include <sys/types.h>

#include "x_connection.h"
#include "x_types.h"

namespace reliability {

// The window of process `pid` that the window manager has taken on (marked
// with WM_STATE), shown or iconic, inside its frame or not; 0 if there is
// none yet.
x11_harness::WindowId managedWindowOf(x11_harness::XConnection& x, pid_t pid);

// Whether the window manager keeps the window iconic (WM_STATE).
bool isIconic(x11_harness::XConnection& x, x11_harness::WindowId window);

// Asks the window manager to show an iconic window and make it the active
// one, as a click on its entry in a task bar does (_NET_ACTIVE_WINDOW).
void showWindow(x11_harness::XConnection& x, x11_harness::WindowId window);

}  // namespace reliability
