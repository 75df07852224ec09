// Finding the windows of the program under test and acting on them as a
// window manager or the user would.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "wait_for.h"
#include "x_connection.h"
#include "x_types.h"

namespace x11_harness {

// Where a window's inside is on the screen (relative to the root window)
// and how large it is.
struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

std::string describe(const WindowGeometry& geometry);

// The children of the root window, bottom to top.
std::vector<WindowId> topLevelWindows(XConnection& x);
// The children of any window, bottom to top; none if it has gone.
std::vector<WindowId> childrenOf(XConnection& x, WindowId parent);

// The application windows on screen: the viewable ordinary top-level
// windows, or, under a window manager, the windows it manages, but for its
// own (icewm's taskbar). Each window once, in no particular order.
std::vector<WindowId> clientWindows(XConnection& x);

// True once a window manager has announced itself on the root window.
bool hasWindowManager(XConnection& x);

// WM_NAME, the title, or an empty string if the window has none (or is gone).
std::string windowTitle(XConnection& x, WindowId window);

// _NET_WM_PID, the process that says it owns the window, if the window says.
std::optional<pid_t> windowProcess(XConnection& x, WindowId window);

bool isViewable(XConnection& x, WindowId window);

// Throws std::runtime_error if the window no longer exists.
WindowGeometry windowGeometry(XConnection& x, WindowId window);

// Waits for a viewable application window titled `title`. If the window
// carries _NET_WM_PID it must equal `owner` (unless `owner` is 0), so that
// a window left over by an earlier program is never taken for the new one.
// Throws TimeoutError listing the top-level windows seen.
WindowId waitForWindow(XConnection& x, const std::string& title, pid_t owner, Milliseconds timeout);

enum class WindowKind {
    // Ordinary application windows, the ones a window manager manages.
    Managed,
    // Override-redirect windows, which bypass the window manager: pop-up
    // menus and tooltips.
    Popup,
};

// The top-level windows of one kind that are currently viewable.
std::vector<WindowId> viewableWindows(XConnection& x, WindowKind kind);

// Waits until exactly one pop-up is viewable and returns it.
WindowId waitForPopup(XConnection& x, Milliseconds timeout);
// Waits until no pop-up is viewable.
void waitForNoPopup(XConnection& x, Milliseconds timeout);

// Moves the window's top-left corner to (x, y) on the screen, the way a
// window manager places a window. Waits until the server has done it.
void moveWindow(XConnection& x, WindowId window, int screenX, int screenY);

// Gives the window the keyboard focus, as a window manager does when the
// user clicks on it, so that key events go to it wherever the pointer is.
// Without a window manager only: with one, click the window instead.
void focusWindow(XConnection& x, WindowId window);

// Resizes the window the way a window manager would; the server sends the
// owner a ConfigureNotify. Waits until the server has done it.
void resizeWindow(XConnection& x, WindowId window, int width, int height);

// Asks the owner to close the window the way a window manager does: a
// WM_PROTOCOLS client message carrying WM_DELETE_WINDOW. Throws
// std::runtime_error if the window does not take part in that protocol.
void requestClose(XConnection& x, WindowId window);

// Asks the window manager to close the window, as a click on its close
// button or `wmctrl -c` does: a _NET_CLOSE_WINDOW message to the root
// window. The window manager then asks the owner with WM_DELETE_WINDOW.
void requestCloseThroughWindowManager(XConnection& x, WindowId window);

// The window's parent: the root window, or a window manager's frame.
WindowId parentOf(XConnection& x, WindowId window);
// The window itself, or the outermost frame a window manager put around it.
WindowId topLevelWindowOf(XConnection& x, WindowId window);

// A small ordinary window of the harness's own, mapped: for seeing a window
// manager at work. Destroy it with destroyWindow.
WindowId mapOwnWindow(XConnection& x, const std::string& title);
// Unmaps and maps the window again, as a client asks a window manager anew.
void remapWindow(XConnection& x, WindowId window);
void destroyWindow(XConnection& x, WindowId window);

// The window of process `pid` that the window manager has taken on (marked
// with WM_STATE), shown or iconic, inside its frame or not; 0 if there is
// none yet. The lookups above find viewable windows only; an iconic one is not.
WindowId managedWindowOf(XConnection& x, pid_t pid);

// Whether the window manager keeps the window iconic (WM_STATE).
bool isIconic(XConnection& x, WindowId window);

// Asks the window manager to show an iconic window and make it the active
// one, as a click on its entry in a task bar does (_NET_ACTIVE_WINDOW).
void showWindow(XConnection& x, WindowId window);

// The window that has the keyboard focus now.
WindowId focusedWindow(XConnection& x);

}  // namespace x11_harness
