// SPDX-License-Identifier: MIT
#include "managed_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

#include "x_windows.h"

namespace reliability {
namespace {

using x11_harness::WindowId;
using x11_harness::XConnection;

// How deep below the root a window manager's frames hold the client window.
constexpr int FRAME_DEPTH = 3;

std::vector<WindowId> childrenOf(XConnection& x, WindowId parent) {
    Window root = 0;
    Window grandparent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<WindowId> windows;
    if (XQueryTree(x.display(), parent, &root, &grandparent, &children, &count) != 0 &&
        children != nullptr) {
        windows.assign(children, children + count);
        XFree(children);
    }
    x.syncIgnoringErrors();  // a window may go at any moment
    return windows;
}

// The window's WM_STATE: 0 while no window manager has taken it on, then
// NormalState or IconicState.
long windowManagerState(XConnection& x, WindowId window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    const Atom wmState = x.atom("WM_STATE");
    long state = 0;
    if (XGetWindowProperty(x.display(), window, wmState, 0, 1, False, wmState, &type, &format,
                           &count, &bytesAfter, &data) == Success &&
        data != nullptr && format == 32 && count == 1) {
        state = *reinterpret_cast<const long*>(data);  // Xlib hands 32-bit items over as long
    }
    if (data != nullptr) {
        XFree(data);
    }
    x.syncIgnoringErrors();
    return state;
}

WindowId managedWindowBelow(XConnection& x, pid_t pid, WindowId parent, int depth) {
    for (const WindowId window : childrenOf(x, parent)) {
        if (x11_harness::windowProcess(x, window) == pid && windowManagerState(x, window) != 0) {
            return window;
        }
        if (depth > 1) {
            if (const WindowId inside = managedWindowBelow(x, pid, window, depth - 1)) {
                return inside;
            }
        }
    }
    return 0;
}

}  // namespace

WindowId managedWindowOf(XConnection& x, pid_t pid) {
    return managedWindowBelow(x, pid, x.root(), FRAME_DEPTH);
}

bool isIconic(XConnection& x, WindowId window) {
    return windowManagerState(x, window) == IconicState;
}

void showWindow(XConnection& x, WindowId window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = x.atom("_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // source: a pager or other direct user action
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x.display(), x.root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    x.syncAndCheck("asking the window manager to show window " + std::to_string(window));
}

}  // namespace reliability
