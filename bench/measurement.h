// SPDX-License-Identifier: MIT
// Runs of one program on the private X server, and the figures they give.
// Every run starts the program through the driver's ProgramSession, with
// its window at a given size in the screen's top-left corner.
//
// A quick start measures the time from starting the process to its first
// frame on screen, and stops the program there.
//
// A full run goes through these phases:
//   start-up   up to the first frame (timed by quick starts instead: one
//              start per run is too few against the machine's noise);
//   settle     1 s more, so one-time costs (Mesa compiling its drawing
//              paths on first use) stay out of what follows;
//   animation  the program left alone: CPU time, wake-ups, frame arrivals;
//              the peak memory is read at its end;
//   storm      a special key (F12) tapped once per frame delivered, two taps
//              ahead, each press asking for a redraw, so a request always
//              waits when a frame is done: the frame rate the program can
//              reach, and the processor time one frame costs.
//
// A latency run holds the program's clock still, so that no animation step
// ever draws, and then presses arrow keys one at a time: each press turns
// the view, and the only frame that follows is the one it caused.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "rgb_image.h"
#include "test_display.h"

namespace bench {

struct WindowSize {
    int width = 0;
    int height = 0;

    double pixels() const { return static_cast<double>(width) * height; }
    // "300x300", as the --sizes option and the CSV files write it.
    std::string describe() const;
    bool operator==(const WindowSize& other) const {
        return width == other.width && height == other.height;
    }
};

struct Subject {
    std::string name;         // "program", "same-frame baseline", ...
    std::string path;         // the executable; empty: the driver's programPath()
    std::string windowTitle;  // empty: the program's own title
    // Tells its first frame from the server's paint of the new window;
    // empty: the driver's test for the program's frames (the trunk shows).
    std::function<bool(const x11_harness::RgbImage&)> isOwnFrame;
};

struct Phases {
    std::chrono::milliseconds settle{1000};
    std::chrono::milliseconds animation{10000};
    std::chrono::milliseconds storm{3000};
};

// One frame period of the animation phase: when it ended, counted from the
// phase's start, and how long it was.
struct TickPeriod {
    double endSeconds = 0.0;
    double milliseconds = 0.0;
};

// A figure that a run did not measure (start-up, except at the default
// size) holds NaN, and the report leaves it out.
struct RunFigures {
    int windowWidth = 0;
    int windowHeight = 0;
    double startupMs = 0.0;           // process start to first frame; set from quick starts
    double cpuMsPerFrame = 0.0;       // user + system over the animation phase, per frame
    double cpuPercent = 0.0;          // the same per second, in % of one core
    double wakeupsPerSecond = 0.0;    // voluntary context switches in the animation phase
    double peakRssKib = 0.0;          // VmHWM at the end of the animation phase
    double framesPerSecond = 0.0;     // during the animation phase
    double tickMeanMs = 0.0;          // mean frame period during the animation phase
    double tickSpreadMs = 0.0;        // its standard deviation
    double stormKeysPerSecond = 0.0;  // key taps sent during the storm
    double stormFramesPerSecond = 0.0;
    double stormCpuMsPerFrame = 0.0;  // processor time per frame during the storm
    std::vector<TickPeriod> tickPeriods;
    // Arrow key press to the changed frame, every sample; set from a latency run.
    std::vector<double> latenciesMs;
};

// Starts `subject` with its window at `size`, waits for its first frame and
// stops it. Returns the milliseconds from start to that frame.
double measureStartup(driver::TestDisplay& display, const Subject& subject, WindowSize size);

// Runs `subject` through every phase and returns its figures, all but the
// start-up and latency figures. Throws if the subject fails to show frames
// or its window is not `size`.
RunFigures measureRun(driver::TestDisplay& display, const Subject& subject, WindowSize size,
                      const Phases& phases);

// Presses an arrow key `presses` times, Right and Left in turn so that the
// view goes there and back, each press after the last one's frame, and
// returns the milliseconds from each press to the first frame after it.
// Throws if that frame shows the same picture as before the press.
std::vector<double> measureLatencies(driver::TestDisplay& display, const Subject& subject,
                                     WindowSize size, int presses);

// Starts `subject`, lets it reach its first frame and settle, and stops it,
// measuring nothing: the first start of a program after a build pays for
// reading it from disk; later ones do not.
void warmUp(driver::TestDisplay& display, const Subject& subject, WindowSize size,
            const Phases& phases);

}  // namespace bench
