// SPDX-License-Identifier: MIT
// glut-alap running on a test display, and the user's hands on it: look at
// its window, type, use its menu, close it. Every test, tool and benchmark
// that drives the program does it through this one type.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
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
    // A picture drawn after every input sent so far has been handled: types
    // a marker key, waits for its report line, then for two more frames.
    // Two, because the first may have been on its way before the marker was
    // handled. Adds the marker's line to the output.
    RgbImage pictureAfterPendingInput();

    // Puts the pointer at (x, y) in window coordinates.
    void pointAt(int windowX, int windowY);
    void type(KeySymbol key, const std::vector<KeySymbol>& modifiers = {});
    void typeRepeatedly(KeySymbol key, int times);
    // Opens the right-button menu at the pointer and chooses `entry` by
    // dragging onto it and releasing, as a user does. Returns once the menu
    // has closed.
    void chooseFromMenu(MenuEntry entry);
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
