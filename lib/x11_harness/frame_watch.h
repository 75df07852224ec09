// SPDX-License-Identifier: MIT
// Sees the frames a program puts on screen, from outside the program.
//
// With Mesa's software renderer on Xvfb every buffer swap reaches the
// server as one image written into the window, and the XDamage extension
// reports each such write as it happens. So one damage report inside the
// program's window is one frame delivered, and its arrival time is the
// frame's time as a viewer would see it.
//
// The watcher follows damage on the whole screen (the root window), not on
// the program's window: it is set up before the program starts, so even a
// first frame drawn before anyone has learnt of the window is counted.
// Drawing inside a pop-up menu that covers the window is not a frame.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "rgb_image.h"
#include "wait_for.h"
#include "x_connection.h"
#include "x_types.h"

union _XEvent;

namespace x11_harness {

// A picture of the window and the number of frames it had received when
// the picture was taken: frame 1 is the program's first frame.
struct FramePicture {
    std::size_t frame = 0;
    RgbImage image;
};

class FrameWatch {
public:
    // Starts watching the screen for new windows and for drawing. Create it
    // before starting the program. The program's window is the first
    // ordinary (not override-redirect) window created afterwards whose
    // title is `title`; with an empty title, the first one created. Throws
    // std::runtime_error if the server has no XDamage extension.
    FrameWatch(XConnection& x, std::string title);
    // Stops watching.
    ~FrameWatch();

    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

    // Handles events as they arrive until `deadline`, sleeping in between,
    // so each frame is stamped with the moment it reached the watcher.
    void collectUntil(Clock::time_point deadline);
    // Handles the events that have already arrived, without waiting.
    void collectPending();
    // Collects until at least `count` frames have been seen in all, or until
    // `deadline`; returns whether the count was reached.
    bool collectUntilFrames(std::size_t count, Clock::time_point deadline);
    // Like collectUntilFrames, but missing the count is an error: throws
    // TimeoutError if it is not reached within `timeout`.
    void waitForFrames(std::size_t count, Milliseconds timeout);

    // The program's window, or 0 before it has drawn.
    WindowId mainWindow() const { return mainWindow_; }
    std::size_t frameCount() const { return frameTimes_.size(); }
    // When each frame arrived, oldest first.
    const std::vector<Clock::time_point>& frameTimes() const { return frameTimes_; }

    // The window's picture, read while the server is grabbed: no client can
    // draw between counting the frames and reading the pixels, so the
    // picture shows exactly frame `frame`. Of a window that reaches past the
    // screen's edges, only the part on the screen: the picture's (0, 0) is
    // the window's own top-left pixel as long as that is on the screen.
    // Throws std::runtime_error before the first frame.
    FramePicture capture();

private:
    // Where a window lies on the screen.
    struct Area {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;

        bool overlaps(const Area& other) const;
        bool contains(const Area& other) const;
    };

    // Handles events until `deadline` or until `frameCount` frames have been
    // seen; with `wait` false, only those already arrived.
    void handleEvents(bool wait, Clock::time_point deadline, std::size_t frameCount);
    void handleEvent(const _XEvent& event, Clock::time_point arrived);
    void handleDamage(const Area& damaged, Clock::time_point arrived);
    void followWindow(WindowId window, WindowId frame);
    bool isMainWindow(WindowId window);
    Area screenAreaOf(WindowId window) const;
    bool insideMappedPopup(const Area& damaged) const;
    void discardQueuedEvents();

    // An ordinary window created since the watch began, and the window
    // manager's frame around it, if any.
    struct Candidate {
        Area area;
        WindowId frame = 0;
    };
    struct Popup {
        Area area;
        bool mapped = false;
    };

    XConnection& x_;
    std::string title_;
    int damageEventBase_ = 0;
    unsigned long screenDamage_ = 0;  // the XDamage object on the root window
    std::map<WindowId, Candidate> candidates_;
    std::map<WindowId, Popup> popups_;  // override-redirect windows: menus
    WindowId mainWindow_ = 0;
    std::vector<Clock::time_point> frameTimes_;
};

}  // namespace x11_harness
