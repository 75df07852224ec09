// SPDX-License-Identifier: MIT
// glut-alap running on a test display, and the user's hands on it: look at
// its window, type, use its menu, close it. Every test, tool and benchmark
// that drives the program does it through this one type.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "child_process.h"
#include "frame_watch.h"
#include "program_facts.h"
#include "rgb_image.h"
#include "test_display.h"
#include "timeouts.h"
#include "x_windows.h"

namespace driver {

using x11_harness::Console;
using x11_harness::KeySymbol;
using x11_harness::RgbImage;
using x11_harness::WindowId;

// The program to drive: $GLUT_ALAP_PROGRAM when set (an installed
// /usr/bin/glut-alap, say), otherwise the one built with the driver.
std::string programPath();

// The program's clock, held still and moved on only when told, through
// libfaketime: no animation step fires until the clock is advanced, so a
// picture stays until input or the test asks for another. With the clock
// advanced by one timer period at a time, the program draws exactly one
// animation step per advance, however busy the machine is.
class HeldClock {
public:
    HeldClock();
    ~HeldClock();

    HeldClock(const HeldClock&) = delete;
    HeldClock& operator=(const HeldClock&) = delete;

    // Entries for SessionOptions::environment. Keeps any library already
    // preloaded (a sanitizer build preloads the GL driver).
    std::vector<std::string> environment() const;
    // Moves the program's clock on by `step` at once.
    void advanceBy(std::chrono::milliseconds step);

private:
    void write() const;

    std::string directory_;
    std::chrono::milliseconds elapsed_{0};
};

// Mouse buttons as X numbers them.
inline constexpr unsigned LEFT_BUTTON = 1;
inline constexpr unsigned MIDDLE_BUTTON = 2;
inline constexpr unsigned RIGHT_BUTTON = 3;

// How a user works the right-button menu.
enum class MenuGesture {
    // A right-click (press and release) opens the menu; a left click on an
    // entry chooses it.
    Click,
    // Pressing the right button opens the menu; dragging onto an entry and
    // releasing the button there chooses it.
    Drag,
};

const char* describe(MenuGesture gesture);

struct SessionOptions {
    // Given to the program after its own name (toolkit options).
    std::vector<std::string> arguments;
    // Put in front of the program, e.g. {"valgrind", "--tool=memcheck"}.
    std::vector<std::string> wrapper;
    // "NAME=value" entries added to the display's environment.
    std::vector<std::string> environment;
    Console console = Console::Terminal;
    // Console::File: where standard output goes.
    std::string outputFile;
    // Start the program with standard error closed too.
    bool closeErrorOutput = false;
    // Empty: programPath().
    std::string program;
    // The title of the window to wait for and watch. Empty: WINDOW_TITLE;
    // another program driven the same way (a benchmark's baseline) has its own.
    std::string windowTitle;
    // Whether a picture is the program's own first frame rather than the
    // server's paint of the new window. Empty: it shows the trunk, as every
    // frame of this program does; another program draws something else.
    std::function<bool(const RgbImage&)> isOwnFrame;
    // Accept the window whatever process it names as its owner: a wrapper
    // such as Wine may run the program in a process of its own.
    bool anyWindowOwner = false;
    // Multiplies every bound of the session (see timeouts.h), for a program
    // given far more work than usual: in a window of 16384 pixels a side,
    // one frame takes the software renderer a second or more.
    double timeoutScale = 1.0;
};

// Options that only add toolkit options to the command line.
SessionOptions withArguments(std::vector<std::string> arguments);

// The program ended before it showed its first frame: its status and
// standard error say why.
class ProgramEnded : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ProgramSession {
public:
    // Starts the program and waits until its window is viewable and shows
    // its first frame. Without a window manager, moves a window that starts
    // before the screen's edge onto it, centres one larger than the screen
    // (its middle, where the scene is, then shows) and gives it the focus;
    // with one, clicks into it as a user does. Leaves the pointer in the window's middle. Any
    // window of an earlier program must be gone first. Throws ProgramEnded
    // at once if the program dies on the way.
    explicit ProgramSession(TestDisplay& display, SessionOptions options = {});
    // Releases any key or button left held, stops the program if it still
    // runs and waits until its windows are gone.
    ~ProgramSession();

    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    TestDisplay& display() const { return display_; }
    x11_harness::XConnection& x() const { return display_.x(); }
    x11_harness::ChildProcess& process() { return *process_; }
    const Timeouts& timeouts() const { return timeouts_; }
    WindowId window() const { return window_; }
    x11_harness::WindowGeometry geometry() const;
    // When the program was started: its animation cannot have run longer.
    x11_harness::Clock::time_point launchTime() const { return launchTime_; }
    x11_harness::FrameWatch& frames() { return *frames_; }

    // The window's pixels now.
    RgbImage capture() const;
    // The window's pixels with the number of the frame they show.
    x11_harness::FramePicture captureFrame() { return frames_->capture(); }
    // The picture taken as soon as the program's first frame had arrived,
    // with its number among the drawings the watch has seen.
    const x11_harness::FramePicture& firstPicture() const { return firstPicture_; }
    // Waits for `count` more frames and returns the picture then.
    x11_harness::FramePicture waitForFrames(std::size_t count);
    // Watches frame after frame until `accept` holds for one and returns
    // it; on a timeout, returns the last picture, for the caller to report
    // what is wrong with it.
    RgbImage pictureWhere(const std::function<bool(const RgbImage&)>& accept);
    // A picture drawn after every input sent so far has been handled, also
    // with the program's clock held: types a marker key three times, waiting
    // for each report line (see the definition for why three). Adds the
    // markers' lines to the output.
    RgbImage pictureAfterPendingInput();

    // Puts the pointer at (x, y) in window coordinates.
    void pointAt(int windowX, int windowY);
    void type(KeySymbol key, const std::vector<KeySymbol>& modifiers = {});
    void typeRepeatedly(KeySymbol key, int times);
    // Presses and releases a mouse button where the pointer is.
    void click(unsigned button);
    // Opens the right-button menu at the pointer and works it towards
    // `entry` with `gesture`, as a user does, and returns as soon as the
    // gesture is made, whatever the program makes of it. Throws if the menu
    // does not open.
    void useMenu(MenuEntry entry, MenuGesture gesture);
    // The same for a gesture that chooses `entry`: returns once the menu
    // has closed.
    void chooseFromMenu(MenuEntry entry, MenuGesture gesture = MenuGesture::Click);
    // Whether the program's menu is on screen.
    bool menuIsOpen();
    // Closes an open menu as a user does, with a left click on the window
    // outside it, and waits until it has gone.
    void dismissMenu();
    // Closes the window as a user does: through the window manager when
    // there is one, otherwise with the message a window manager would send.
    void closeWindow();

    // Waits until the console output satisfies `accept`; returns it.
    std::string waitForOutput(const std::string& what,
                              const std::function<bool(const std::string&)>& accept);
    // Waits until the console output has `count` lines; returns it.
    std::string waitForLines(std::size_t count);
    x11_harness::ExitStatus waitForExit();

private:
    void waitForWindow();
    x11_harness::FramePicture waitForFirstFrame();
    void placeOnScreen();
    void takeFocus();
    bool hasKeyboardFocus() const;
    std::optional<WindowId> openMenu();
    WindowId waitForMenu();
    // Types an ordinary key, which the program only reports, and waits for its line.
    void typeMarker();
    void waitForNoMenu();
    // Points at the middle of the entry, or `nudge` pixels right of it.
    void pointAtMenuEntry(WindowId menu, MenuEntry entry, int nudge = 0);
    bool menuShowsLit(WindowId menu, MenuEntry entry) const;
    [[noreturn]] void reportEarlyEnd(const std::string& stage);

    TestDisplay& display_;
    SessionOptions options_;
    Timeouts timeouts_;
    std::unique_ptr<x11_harness::FrameWatch> frames_;
    std::unique_ptr<x11_harness::ChildProcess> process_;
    x11_harness::Clock::time_point launchTime_;
    WindowId window_ = 0;
    x11_harness::FramePicture firstPicture_;
};

}  // namespace driver
