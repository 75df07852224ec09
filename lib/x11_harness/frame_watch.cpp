// SPDX-License-Identifier: MIT
#include "frame_watch.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>
#include <limits>
#include <stdexcept>
#include <string>

#include "x_capture.h"
#include "x_windows.h"

namespace x11_harness {
namespace {

constexpr std::size_t NO_FRAME_COUNT = std::numeric_limits<std::size_t>::max();

// The part of `window` on the screen, in window coordinates: pixels are read
// from the screen, so that is all there is to read of a window larger than it.
Rect partOnScreen(XConnection& x, WindowId window) {
    const WindowGeometry geometry = windowGeometry(x, window);
    const WindowGeometry screen = windowGeometry(x, x.root());
    const Rect onScreen = intersection({geometry.x, geometry.y, geometry.width, geometry.height},
                                       {0, 0, screen.width, screen.height});
    return {onScreen.x - geometry.x, onScreen.y - geometry.y, onScreen.width, onScreen.height};
}

}  // namespace

bool FrameWatch::Area::overlaps(const Area& other) const {
    return other.x < x + width && other.x + other.width > x && other.y < y + height &&
           other.y + other.height > y;
}

bool FrameWatch::Area::contains(const Area& other) const {
    return other.x >= x && other.y >= y && other.x + other.width <= x + width &&
           other.y + other.height <= y + height;
}

FrameWatch::FrameWatch(XConnection& x, std::string title) : x_(x), title_(std::move(title)) {
    int errorBase = 0;
    if (!XDamageQueryExtension(x_.display(), &damageEventBase_, &errorBase)) {
        throw std::runtime_error("the X server " + x_.displayName() + " has no XDamage extension");
    }
    // Windows created, moved, mapped and reparented on the screen, to know
    // where the program's window and its menus are, and every drawing on
    // the screen, to see its frames.
    XSelectInput(x_.display(), x_.root(), SubstructureNotifyMask);
    screenDamage_ = XDamageCreate(x_.display(), x_.root(), XDamageReportRawRectangles);
    x_.syncAndCheck("watching the screen");
    // A new damage object first reports the whole screen; that is no frame.
    discardQueuedEvents();
}

FrameWatch::~FrameWatch() {
    XDamageDestroy(x_.display(), screenDamage_);
    XSelectInput(x_.display(), x_.root(), NoEventMask);
    x_.syncIgnoringErrors();
    // Events about this program still queued must not reach the next watcher.
    discardQueuedEvents();
}

void FrameWatch::collectUntil(Clock::time_point deadline) {
    handleEvents(true, deadline, NO_FRAME_COUNT);
}

void FrameWatch::collectPending() { handleEvents(false, Clock::now(), NO_FRAME_COUNT); }

bool FrameWatch::collectUntilFrames(std::size_t count, Clock::time_point deadline) {
    handleEvents(true, deadline, count);
    return frameTimes_.size() >= count;
}

void FrameWatch::waitForFrames(std::size_t count, Milliseconds timeout) {
    if (!collectUntilFrames(count, Clock::now() + timeout)) {
        throw TimeoutError(
            "timed out after " + std::to_string(timeout.count()) + " ms waiting for " +
            std::to_string(count) + " frame(s); seen " + std::to_string(frameTimes_.size()) +
            (mainWindow_ == 0 ? ", and no drawing in a window titled \"" + title_ + "\"" : ""));
    }
}

FramePicture FrameWatch::capture() {
    if (mainWindow_ == 0) {
        throw std::runtime_error("no frame drawn yet in a window titled \"" + title_ + "\"");
    }
    // While the server is grabbed it handles no other client's requests, so
    // the frames counted are exactly those in the pixels read.
    XGrabServer(x_.display());
    XSync(x_.display(), False);
    collectPending();
    FramePicture picture;
    try {
        picture = {frameTimes_.size(),
                   captureWindow(x_, mainWindow_, partOnScreen(x_, mainWindow_))};
    } catch (...) {
        XUngrabServer(x_.display());
        XFlush(x_.display());
        throw;
    }
    XUngrabServer(x_.display());
    XFlush(x_.display());
    return picture;
}

void FrameWatch::handleEvents(bool wait, Clock::time_point deadline, std::size_t frameCount) {
    Display* display = x_.display();
    while (frameTimes_.size() < frameCount) {
        while (XPending(display) > 0 && frameTimes_.size() < frameCount) {
            XEvent event;
            XNextEvent(display, &event);
            handleEvent(event, Clock::now());
        }
        const auto left = std::chrono::ceil<Milliseconds>(deadline - Clock::now());
        if (!wait || left.count() <= 0 || frameTimes_.size() >= frameCount) {
            return;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        ::poll(&connection, 1, static_cast<int>(left.count()));
    }
}

void FrameWatch::handleEvent(const XEvent& event, Clock::time_point arrived) {
    switch (event.type) {
        case CreateNotify: {
            const XCreateWindowEvent& created = event.xcreatewindow;
            const Area area{created.x, created.y, created.width, created.height};
            if (created.override_redirect != False) {
                popups_[created.window] = {area, false};
            } else {
                candidates_[created.window] = {area, 0};
            }
            return;
        }
        case ConfigureNotify: {
            const XConfigureEvent& moved = event.xconfigure;
            if (const auto popup = popups_.find(moved.window); popup != popups_.end()) {
                popup->second.area = {moved.x, moved.y, moved.width, moved.height};
            }
            if (const auto candidate = candidates_.find(moved.window);
                candidate != candidates_.end() && candidate->second.frame == 0) {
                candidate->second.area = {moved.x, moved.y, moved.width, moved.height};
            }
            for (auto& [window, candidate] : candidates_) {
                if (candidate.frame == moved.window) {
                    candidate.area = screenAreaOf(window);  // moved with its frame
                }
            }
            return;
        }
        case ReparentNotify:
            // A window manager has put a frame around a window.
            followWindow(event.xreparent.window, event.xreparent.parent);
            return;
        case MapNotify:
        case UnmapNotify:
            if (const auto popup = popups_.find(event.xany.window); popup != popups_.end()) {
                popup->second.mapped = event.type == MapNotify;
            }
            return;
        case DestroyNotify:
            popups_.erase(event.xdestroywindow.window);
            return;
        default:
            break;
    }
    if (event.type == damageEventBase_ + XDamageNotify) {
        // Areas are in screen coordinates, since the damage object is on the
        // root window. One write may arrive as several rectangles; the last
        // one (more == False) closes it.
        const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
        if (damage.more == False) {
            handleDamage({damage.area.x, damage.area.y, damage.area.width, damage.area.height},
                         arrived);
        }
    }
}

void FrameWatch::followWindow(WindowId window, WindowId frame) {
    const auto candidate = candidates_.find(window);
    if (candidate != candidates_.end()) {
        candidate->second.frame = frame == x_.root() ? 0 : frame;
        candidate->second.area = screenAreaOf(window);
    }
}

void FrameWatch::handleDamage(const Area& damaged, Clock::time_point arrived) {
    if (insideMappedPopup(damaged)) {
        return;  // a menu drawn over the window, not a frame of the program
    }
    if (mainWindow_ == 0) {
        for (const auto& [window, candidate] : candidates_) {
            if (candidate.area.overlaps(damaged) && isMainWindow(window)) {
                mainWindow_ = window;
                break;
            }
        }
    }
    const auto main = candidates_.find(mainWindow_);
    if (main != candidates_.end() && main->second.area.overlaps(damaged)) {
        frameTimes_.push_back(arrived);
    }
}

bool FrameWatch::isMainWindow(WindowId window) {
    return title_.empty() || windowTitle(x_, window) == title_;
}

FrameWatch::Area FrameWatch::screenAreaOf(WindowId window) const {
    try {
        const WindowGeometry geometry = windowGeometry(x_, window);
        return {geometry.x, geometry.y, geometry.width, geometry.height};
    } catch (const std::runtime_error&) {
        return {};  // gone: it draws no more frames
    }
}

bool FrameWatch::insideMappedPopup(const Area& damaged) const {
    for (const auto& [window, popup] : popups_) {
        if (popup.mapped && popup.area.contains(damaged)) {
            return true;
        }
    }
    return false;
}

void FrameWatch::discardQueuedEvents() {
    while (XPending(x_.display()) > 0) {
        XEvent ignored;
        XNextEvent(x_.display(), &ignored);
    }
}

}  // namespace x11_harness
