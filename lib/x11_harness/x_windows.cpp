/*
 * Queries the X server's window tree and properties to find the program under test's windows, and
 * sends the requests a window manager or user would. Most queries end with syncIgnoringErrors, so
 * a window vanishing mid-query yields an empty or default answer, while actions end with
 * syncAndCheck instead. clientWindows is the central lookup: it gathers viewable top-level
 * windows, descends into frames to the windows carrying WM_STATE, and drops the window manager's
 * own. waitForWindow and the pop-up waits poll such lookups through waitFor until a predicate
 * holds.
 */
#include "x_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <stdexcept>

namespace x11_harness {
namespace {

// XGetWindowAttributes fails (and returns 0) for a window destroyed after
// it was listed; that window simply no longer counts.
std::optional<XWindowAttributes> attributesOf(XConnection& x, WindowId window) {
    XWindowAttributes attributes{};
    const Status ok = XGetWindowAttributes(x.display(), window, &attributes);
    // The sync comes before the status test so that it runs on the failure path as well.
    x.syncIgnoringErrors();
    if (ok == 0) {
        return std::nullopt;
    }
    return attributes;
}

std::string describeWindow(XConnection& x, WindowId window) {
    // Produces text such as 41943042 "Editor" viewable, for timeout messages.
    return std::to_string(window) + " \"" + windowTitle(x, window) + "\"" +
           (isViewable(x, window) ? " viewable" : " not viewable");
}

std::string describeClientWindows(XConnection& x) {
    std::string text;
    for (const WindowId window : clientWindows(x)) {
        text += (text.empty() ? "" : ", ") + describeWindow(x, window);
    }
    // An empty list gives a fixed phrase instead of a label followed by nothing.
    return text.empty() ? "no application windows" : "application windows: " + text;
}

bool isProgramWindow(XConnection& x, WindowId window, const std::string& title, pid_t owner) {
    if (!isViewable(x, window) || windowTitle(x, window) != title) {
        return false;
    }
    const auto process = windowProcess(x, window);
    // A window without _NET_WM_PID passes, as does any window when owner is 0; only a stated,
    // different process rules it out. For example, owner 1200 rejects a window reporting 1185 but
    // keeps one reporting nothing.
    return owner == 0 || !process || *process == owner;
}

bool hasProperty(XConnection& x, WindowId window, const char* name) {
    int count = 0;
    Atom* properties = XListProperties(x.display(), window, &count);
    const Atom wanted = x.atom(name);
    // A null list, for a window with no properties or one that is gone, reads as not found.
    const bool found = properties != nullptr &&
                       std::find(properties, properties + count, wanted) != properties + count;
    if (properties != nullptr) {
        XFree(properties);
    }
    x.syncIgnoringErrors();
    return found;
}

// The window a WINDOW-typed property names, or 0.
WindowId windowProperty(XConnection& x, WindowId window, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    WindowId value = 0;
    const int status = XGetWindowProperty(x.display(), window, x.atom(name), 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &bytesAfter, &data);
    // Only a single 32-bit value of type WINDOW is taken; a missing property, another type or
    // another format leaves 0, which callers treat as no window.
    if (status == Success && data != nullptr && format == 32 && count == 1) {
        value = static_cast<WindowId>(*reinterpret_cast<const unsigned long*>(data));
    }
    if (data != nullptr) {
        XFree(data);
    }
    x.syncIgnoringErrors();
    return value;
}

// A window manager marks the windows it manages with WM_STATE; its frames
// hold them a level or two down.
std::optional<WindowId> managedClientIn(XConnection& x, WindowId frame, int depth) {
    // Depth first: each child is tested for WM_STATE, then searched depth - 1 further levels,
    // before its next sibling is looked at.
    for (const WindowId child : childrenOf(x, frame)) {
        if (hasProperty(x, child, "WM_STATE")) {
            return child;
        }
        if (depth > 1) {
            if (const auto found = managedClientIn(x, child, depth - 1)) {
                return found;
            }
        }
    }
    return std::nullopt;
}

bool holdsAtom(const std::vector<Atom>& atoms, Atom wanted) {
    return std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

std::vector<Atom> windowProtocols(XConnection& x, WindowId window) {
    Atom* protocols = nullptr;
    int count = 0;
    std::vector<Atom> result;
    // XGetWMProtocols returns 0 when the window has no WM_PROTOCOLS or is gone; the list then
    // stays empty, which requestClose treats as not taking part.
    if (XGetWMProtocols(x.display(), window, &protocols, &count) != 0) {
        result.assign(protocols, protocols + count);
        XFree(protocols);
    }
    x.syncIgnoringErrors();
    return result;
}

// How deep below the root a window manager's frames hold the client window.
constexpr int FRAME_DEPTH = 3;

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
    // The requested type is WM_STATE itself, the property's own type; only the first 32-bit item,
    // the state, is read.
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
        // A window without _NET_WM_PID never matches, because an empty optional compares unequal
        // to any pid. A nonzero WM_STATE keeps unmanaged windows of the same process out.
        if (windowProcess(x, window) == pid && windowManagerState(x, window) != 0) {
            return window;
        }
        if (depth > 1) {
            // 0 means not found, so the recursive result can be tested directly as a condition.
            if (const WindowId inside = managedWindowBelow(x, pid, window, depth - 1)) {
                return inside;
            }
        }
    }
    return 0;
}

}  // namespace

std::vector<WindowId> childrenOf(XConnection& x, WindowId parent) {
    WindowId root = 0;
    WindowId grandparent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<WindowId> windows;
    // If the query fails or the window has no children, the list stays empty.
    if (XQueryTree(x.display(), parent, &root, &grandparent, &children, &count) != 0 &&
        children != nullptr) {
        windows.assign(children, children + count);
        XFree(children);
    }
    x.syncIgnoringErrors();  // a window may go at any moment
    return windows;
}

std::string describe(const WindowGeometry& geometry) {
    return std::to_string(geometry.width) + "x" + std::to_string(geometry.height) + "+" +
           std::to_string(geometry.x) + "+" + std::to_string(geometry.y);
}

std::vector<WindowId> topLevelWindows(XConnection& x) { return childrenOf(x, x.root()); }

std::vector<WindowId> clientWindows(XConnection& x) {
    // Without a window manager there are no frames or WM_STATE markers, so the viewable ordinary
    // top-level windows are the clients themselves.
    if (!hasWindowManager(x)) {
        return viewableWindows(x, WindowKind::Managed);
    }
    // The frames a window manager puts around its clients may bypass it
    // themselves (icewm's are override-redirect): look inside every one.
    std::vector<WindowId> managed;
    // A true pop-up has neither WM_STATE nor a managed child, so scanning pop-ups adds only frames
    // that hold clients.
    for (const WindowKind kind : {WindowKind::Managed, WindowKind::Popup}) {
        for (const WindowId window : viewableWindows(x, kind)) {
            if (hasProperty(x, window, "WM_STATE")) {
                managed.push_back(window);  // managed without a frame
            } else if (const auto client = managedClientIn(x, window, 3)) {
                managed.push_back(*client);
            }
        }
    }
    // The two passes ask the server at different moments: a window being
    // framed between them was seen first on its own, then in its frame.
    std::sort(managed.begin(), managed.end());
    // std::unique removes only adjacent repeats, which is why the list is sorted first.
    managed.erase(std::unique(managed.begin(), managed.end()), managed.end());
    // A window manager may manage windows of its own (icewm's taskbar); it
    // names its process on the window that shows it runs.
    const auto windowManager =
        windowProcess(x, windowProperty(x, x.root(), "_NET_SUPPORTING_WM_CHECK"));
    std::vector<WindowId> clients;
    for (const WindowId window : managed) {
        // A window with no pid of its own compares unequal to the window manager's pid and is
        // kept.
        if (!windowManager || windowProcess(x, window) != windowManager) {
            clients.push_back(window);
        }
    }
    return clients;
}

bool hasWindowManager(XConnection& x) {
    return hasProperty(x, x.root(), "_NET_SUPPORTING_WM_CHECK");
}

std::string windowTitle(XConnection& x, WindowId window) {
    char* name = nullptr;
    std::string title;
    // XFetchName returns 0 when WM_NAME is absent, and only a string that Xlib allocated is freed.
    if (XFetchName(x.display(), window, &name) != 0 && name != nullptr) {
        title = name;
        XFree(name);
    }
    x.syncIgnoringErrors();
    return title;
}

std::optional<pid_t> windowProcess(XConnection& x, WindowId window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    std::optional<pid_t> process;
    const int status = XGetWindowProperty(x.display(), window, x.atom("_NET_WM_PID"), 0, 1, False,
                                          XA_CARDINAL, &type, &format, &count, &bytesAfter, &data);
    if (status == Success && data != nullptr && format == 32 && count == 1) {
        // Xlib hands 32-bit properties over as an array of long.
        process = static_cast<pid_t>(*reinterpret_cast<const long*>(data));
    }
    if (data != nullptr) {
        XFree(data);
    }
    x.syncIgnoringErrors();
    return process;
}

bool isViewable(XConnection& x, WindowId window) {
    const auto attributes = attributesOf(x, window);
    // A gone window has no attributes and counts as not viewable. IsViewable also needs every
    // ancestor to be mapped, so a client inside an unmapped frame reads false.
    return attributes && attributes->map_state == IsViewable;
}

WindowGeometry windowGeometry(XConnection& x, WindowId window) {
    const auto attributes = attributesOf(x, window);
    if (!attributes) {
        throw std::runtime_error("window " + std::to_string(window) + " no longer exists");
    }
    int rootX = 0;
    int rootY = 0;
    WindowId child = 0;
    // Translating the inside's origin (0, 0) to root coordinates gives its absolute position
    // through any frames; the attributes' own x and y are only relative to the parent.
    XTranslateCoordinates(x.display(), window, x.root(), 0, 0, &rootX, &rootY, &child);
    x.syncAndCheck("locating window " + std::to_string(window));
    return {rootX, rootY, attributes->width, attributes->height};
}

WindowId waitForWindow(XConnection& x, const std::string& title, pid_t owner,
                       Milliseconds timeout) {
    // Each poll rebuilds the client list from the server, so a window mapped or renamed between
    // polls is seen on the next one.
    const auto findIt = [&]() -> std::optional<WindowId> {
        for (const WindowId window : clientWindows(x)) {
            if (isProgramWindow(x, window, title, owner)) {
                return window;
            }
        }
        return std::nullopt;
    };
    // The optional is dereferenced only on what waitFor returns after the predicate held. The last
    // lambda builds the timeout message from the application windows seen then.
    return *waitFor(
        "a viewable window titled \"" + title + "\"", timeout, findIt,
        [](const std::optional<WindowId>& found) { return found.has_value(); },
        [&](const std::optional<WindowId>&) { return describeClientWindows(x); });
}

std::vector<WindowId> viewableWindows(XConnection& x, WindowKind kind) {
    const bool wantPopups = kind == WindowKind::Popup;
    // A window manager keeps a tiny window of its own mapped off the screen
    // to show that it runs; it is nobody's pop-up.
    const WindowId windowManagerMark = windowProperty(x, x.root(), "_NET_SUPPORTING_WM_CHECK");
    std::vector<WindowId> found;
    for (const WindowId window : topLevelWindows(x)) {
        const auto attributes = attributesOf(x, window);
        // Comparing override_redirect as a bool with the wanted kind splits the viewable top-level
        // windows between the two kinds; unmapped or vanished ones belong to neither.
        if (window != windowManagerMark && attributes && attributes->map_state == IsViewable &&
            (attributes->override_redirect != 0) == wantPopups) {
            found.push_back(window);
        }
    }
    return found;
}

WindowId waitForPopup(XConnection& x, Milliseconds timeout) {
    return waitFor(
               "exactly one viewable pop-up window", timeout,
               [&] { return viewableWindows(x, WindowKind::Popup); },
               [](const std::vector<WindowId>& popups) { return popups.size() == 1; },
               [](const std::vector<WindowId>& popups) {
                   return std::to_string(popups.size()) + " pop-up window(s)";
               })
        .front();
}

void waitForNoPopup(XConnection& x, Milliseconds timeout) {
    waitFor(
        "no viewable pop-up window", timeout, [&] { return viewableWindows(x, WindowKind::Popup); },
        [](const std::vector<WindowId>& popups) { return popups.empty(); },
        [](const std::vector<WindowId>& popups) {
            return std::to_string(popups.size()) + " pop-up window(s)";
        });
}

void moveWindow(XConnection& x, WindowId window, int screenX, int screenY) {
    XMoveWindow(x.display(), window, screenX, screenY);
    x.syncAndCheck("moving window " + std::to_string(window));
}

void focusWindow(XConnection& x, WindowId window) {
    // RevertToPointerRoot: if the window later becomes unviewable, the focus returns to
    // PointerRoot instead of to nothing.
    XSetInputFocus(x.display(), window, RevertToPointerRoot, CurrentTime);
    x.syncAndCheck("focusing window " + std::to_string(window));
}

void resizeWindow(XConnection& x, WindowId window, int width, int height) {
    XResizeWindow(x.display(), window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    x.syncAndCheck("resizing window " + std::to_string(window));
}

void requestClose(XConnection& x, WindowId window) {
    const Atom protocols = x.atom("WM_PROTOCOLS");
    const Atom deleteWindow = x.atom("WM_DELETE_WINDOW");
    // Checked first so that a window that does not list WM_DELETE_WINDOW fails at once, rather
    // than leaving a caller waiting for a close.
    if (!holdsAtom(windowProtocols(x, window), deleteWindow)) {
        throw std::runtime_error("window " + std::to_string(window) +
                                 " does not accept WM_DELETE_WINDOW");
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    // The WM_PROTOCOLS message layout puts the protocol atom in data.l[0] and the timestamp in
    // data.l[1].
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    // An empty event mask makes the server deliver the event to the client that created the
    // destination window.
    XSendEvent(x.display(), window, False, NoEventMask, &event);
    x.syncAndCheck("sending WM_DELETE_WINDOW to window " + std::to_string(window));
}

namespace {

// A request to the window manager about `window`: an EWMH client message
// with two values, sent to the root window, where the window manager
// listens.
void askWindowManager(XConnection& x, WindowId window, const char* message, long first, long second,
                      const std::string& what) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = x.atom(message);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    // With these two masks the server hands the message to the client that selects
    // SubstructureRedirect on the root, which is the window manager.
    XSendEvent(x.display(), x.root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    x.syncAndCheck("asking the window manager to " + what + " window " + std::to_string(window));
}

// The source a request gives: a pager or other direct user action.
constexpr long USER_ACTION = 2;

}  // namespace

void requestCloseThroughWindowManager(XConnection& x, WindowId window) {
    // _NET_CLOSE_WINDOW takes the timestamp first and the source second, the reverse of
    // _NET_ACTIVE_WINDOW in showWindow.
    askWindowManager(x, window, "_NET_CLOSE_WINDOW", CurrentTime, USER_ACTION, "close");
}

WindowId parentOf(XConnection& x, WindowId window) {
    WindowId root = 0;
    WindowId parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Only the parent is wanted, but the child list that XQueryTree allocates still has to be
    // freed.
    if (XQueryTree(x.display(), window, &root, &parent, &children, &count) != 0 &&
        children != nullptr) {
        XFree(children);
    }
    // Unlike childrenOf, this uses a checked sync, so an error from the query is not silently
    // ignored here.
    x.syncAndCheck("asking for the parent of window " + std::to_string(window));
    return parent;
}

WindowId topLevelWindowOf(XConnection& x, WindowId window) {
    // Climbs one level per step until the parent is the root, or 0. For a client C in frame F
    // under the root, parentOf(C) gives F, then parentOf(F) gives the root, and F is returned.
    for (WindowId parent = parentOf(x, window); parent != x.root() && parent != 0;
         parent = parentOf(x, window)) {
        window = parent;
    }
    return window;
}

WindowId focusedWindow(XConnection& x) {
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(x.display(), &focus, &revertTo);
    return focus;
}

WindowId mapOwnWindow(XConnection& x, const std::string& title) {
    // The window is 64 by 64 at the root's origin, with no border and pixel 0 for both border and
    // background.
    const Window window = XCreateSimpleWindow(x.display(), x.root(), 0, 0, 64, 64, 0, 0, 0);
    XStoreName(x.display(), window, title.c_str());
    XMapWindow(x.display(), window);
    x.syncAndCheck("mapping a window titled \"" + title + "\"");
    return window;
}

void remapWindow(XConnection& x, WindowId window) {
    // Unmapping and mapping again makes the window go through the window manager's map handling
    // anew.
    XUnmapWindow(x.display(), window);
    XMapWindow(x.display(), window);
    x.syncAndCheck("mapping window " + std::to_string(window) + " again");
}

void destroyWindow(XConnection& x, WindowId window) {
    XDestroyWindow(x.display(), window);
    x.syncAndCheck("destroying window " + std::to_string(window));
}

WindowId managedWindowOf(XConnection& x, pid_t pid) {
    // The search starts at the root, so FRAME_DEPTH levels reach a client inside a frame that is
    // itself nested.
    return managedWindowBelow(x, pid, x.root(), FRAME_DEPTH);
}

bool isIconic(XConnection& x, WindowId window) {
    // A window never taken on by a window manager has state 0, so it reads as not iconic.
    return windowManagerState(x, window) == IconicState;
}

void showWindow(XConnection& x, WindowId window) {
    // Here the source comes first and the timestamp second, as _NET_ACTIVE_WINDOW lays out its
    // data.
    askWindowManager(x, window, "_NET_ACTIVE_WINDOW", USER_ACTION, CurrentTime, "show");
}

}  // namespace x11_harness
