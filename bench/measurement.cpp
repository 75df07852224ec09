// SPDX-License-Identifier: MIT
#include "measurement.h"

#include <X11/keysym.h>

#include <stdexcept>

#include "process_probe.h"
#include "program_session.h"
#include "statistics.h"
#include "x_input.h"

namespace bench {
namespace {

using x11_harness::Clock;
using x11_harness::FrameWatch;
using x11_harness::ProcessCounters;
using x11_harness::readCounters;

// The key the storm taps. Every subject asks for a redraw on any special
// key, and in the program F12 turns nothing and prints nothing, so the storm
// costs each of them one redraw request per tap and no other work.
constexpr x11_harness::KeySymbol STORM_KEY = XK_F12;

// Taps sent ahead of the frames during the storm: while the program draws one
// frame, the request for the next is already waiting, so it never idles; and
// with no more than that queued, requests rarely merge into one frame.
constexpr std::size_t TAPS_AHEAD = 2;
// If requests did merge, the frame the runner waits for never comes; after
// this long without a frame it sends one more tap.
constexpr x11_harness::Milliseconds STALL_TIMEOUT{2};

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return millisecondsBetween(from, to) / 1000.0;
}

double cpuMillisecondsBetween(const ProcessCounters& before, const ProcessCounters& after) {
    return std::chrono::duration<double, std::milli>(after.cpuTime - before.cpuTime).count();
}

driver::SessionOptions sessionOptions(const Subject& subject, WindowSize size) {
    // Top-left corner, so that the largest window fills a screen of its size.
    driver::SessionOptions options = driver::withArguments({"-geometry", size.describe() + "+0+0"});
    options.program = subject.path;
    options.windowTitle = subject.windowTitle;
    options.isOwnFrame = subject.isOwnFrame;
    // Nobody reads the console; a pipe spares a terminal.
    options.console = x11_harness::Console::Pipe;
    return options;
}

// A window of another size than asked for would make every figure of the
// run belong to another row of the table.
void checkWindowSize(const driver::ProgramSession& session, const Subject& subject,
                     WindowSize size) {
    const auto geometry = session.geometry();
    if (geometry.width != size.width || geometry.height != size.height) {
        throw std::runtime_error("the " + subject.name + " has a " + describe(geometry) +
                                 " window instead of " + size.describe());
    }
}

// The periods between consecutive frames that arrived from `first` on.
std::vector<TickPeriod> periodsSince(const std::vector<Clock::time_point>& frames,
                                     std::size_t first, Clock::time_point phaseStart) {
    std::vector<TickPeriod> periods;
    for (std::size_t i = first + 1; i < frames.size(); ++i) {
        periods.push_back(
            {secondsBetween(phaseStart, frames[i]), millisecondsBetween(frames[i - 1], frames[i])});
    }
    return periods;
}

void measureAnimation(FrameWatch& watch, pid_t pid, const Phases& phases, RunFigures& figures) {
    const std::size_t firstFrame = watch.frameCount();
    const auto started = Clock::now();
    const ProcessCounters before = readCounters(pid);
    watch.collectUntil(started + phases.animation);
    const ProcessCounters after = readCounters(pid);
    const auto ended = Clock::now();
    // Read before the storm: a storm, which no user produces, raised the
    // peak of some runs by a few MiB, more than the whole 2% being judged.
    figures.peakRssKib = static_cast<double>(x11_harness::peakResidentKib(pid));

    const auto frames = static_cast<double>(watch.frameCount() - firstFrame);
    if (frames < 3.0) {
        throw std::runtime_error("fewer than three frames in the animation phase");
    }
    const double cpuMs = cpuMillisecondsBetween(before, after);
    const double seconds = secondsBetween(started, ended);
    figures.cpuMsPerFrame = cpuMs / frames;
    figures.cpuPercent = cpuMs / seconds / 10.0;  // ms per s is tenths of a percent
    figures.wakeupsPerSecond =
        static_cast<double>(after.voluntarySwitches - before.voluntarySwitches) / seconds;
    figures.tickPeriods = periodsSince(watch.frameTimes(), firstFrame, started);
    std::vector<double> periods;
    for (const TickPeriod& period : figures.tickPeriods) {
        periods.push_back(period.milliseconds);
    }
    figures.tickMeanMs = mean(periods);
    figures.tickSpreadMs = standardDeviation(periods);
    // From the periods rather than a count of frames in the phase: a count
    // over 10 s moves by a whole frame, 0.1 frames per second, with the
    // phase's alignment to the ticks.
    figures.framesPerSecond = 1000.0 / figures.tickMeanMs;
}

// Taps the storm key for `length`, one tap per frame delivered and
// TAPS_AHEAD taps in flight. Returns the number of taps.
std::size_t driveStorm(x11_harness::XConnection& x, FrameWatch& watch,
                       std::chrono::milliseconds length) {
    const std::size_t framesBefore = watch.frameCount();
    const auto started = Clock::now();
    std::size_t taps = 0;
    std::size_t stalls = 0;
    while (Clock::now() - started < length) {
        const std::size_t frames = watch.frameCount() - framesBefore;
        while (taps < frames + TAPS_AHEAD + stalls) {
            x11_harness::tapKey(x, STORM_KEY);  // returns once the server has taken it
            ++taps;
        }
        if (!watch.collectUntilFrames(watch.frameCount() + 1, Clock::now() + STALL_TIMEOUT)) {
            ++stalls;
        }
    }
    return taps;
}

void measureStorm(driver::ProgramSession& session, const Phases& phases, RunFigures& figures) {
    FrameWatch& watch = session.frames();
    const pid_t pid = session.process().pid();
    watch.collectPending();
    const std::size_t framesBefore = watch.frameCount();
    const ProcessCounters before = readCounters(pid);
    const auto started = Clock::now();
    const std::size_t taps = driveStorm(session.x(), watch, phases.storm);
    const ProcessCounters after = readCounters(pid);
    const double seconds = secondsBetween(started, Clock::now());

    const auto frames = static_cast<double>(watch.frameCount() - framesBefore);
    if (frames < 1.0) {
        throw std::runtime_error("no frame arrived during the key storm");
    }
    figures.stormKeysPerSecond = static_cast<double>(taps) / seconds;
    figures.stormFramesPerSecond = frames / seconds;
    figures.stormCpuMsPerFrame = cpuMillisecondsBetween(before, after) / frames;
}

// Presses `key` and returns the milliseconds to the first frame after the
// press. That frame must differ from `before`, which it then replaces.
double latencyOfPress(driver::ProgramSession& session, x11_harness::KeySymbol key,
                      x11_harness::FramePicture& before) {
    FrameWatch& watch = session.frames();
    watch.collectPending();
    const std::size_t framesBefore = watch.frameCount();
    const auto pressed = Clock::now();
    x11_harness::pressKey(session.x(), key);
    x11_harness::releaseKey(session.x(), key);
    watch.waitForFrames(framesBefore + 1, session.timeouts().reaction);
    const double latency = millisecondsBetween(pressed, watch.frameTimes()[framesBefore]);

    // Outside the timing: the frame must show the turned view, or what was
    // timed was some other frame.
    x11_harness::FramePicture after = watch.capture();
    if (after.image == before.image) {
        throw std::runtime_error("frame " + std::to_string(after.frame) +
                                 " after an arrow key shows the same picture as frame " +
                                 std::to_string(before.frame));
    }
    before = std::move(after);
    return latency;
}

}  // namespace

std::string WindowSize::describe() const {
    return std::to_string(width) + "x" + std::to_string(height);
}

double measureStartup(driver::TestDisplay& display, const Subject& subject, WindowSize size) {
    driver::ProgramSession session(display, sessionOptions(subject, size));
    // The frame the session's first picture shows: the subject's own first
    // frame, not the server's paint of its new window, which comes earlier.
    const std::size_t firstFrame = session.firstPicture().frame;
    return millisecondsBetween(session.launchTime(), session.frames().frameTimes()[firstFrame - 1]);
}

RunFigures measureRun(driver::TestDisplay& display, const Subject& subject, WindowSize size,
                      const Phases& phases) {
    driver::ProgramSession session(display, sessionOptions(subject, size));
    checkWindowSize(session, subject, size);
    RunFigures figures;
    figures.windowWidth = size.width;
    figures.windowHeight = size.height;

    session.frames().collectUntil(Clock::now() + phases.settle);
    measureAnimation(session.frames(), session.process().pid(), phases, figures);
    measureStorm(session, phases, figures);
    return figures;
}

std::vector<double> measureLatencies(driver::TestDisplay& display, const Subject& subject,
                                     WindowSize size, int presses) {
    driver::SessionOptions options = sessionOptions(subject, size);
    const driver::HeldClock clock;  // never advanced: no animation step draws
    options.environment = clock.environment();
    driver::ProgramSession session(display, options);
    checkWindowSize(session, subject, size);

    x11_harness::FramePicture before = session.captureFrame();
    std::vector<double> latencies;
    for (int press = 0; press < presses; ++press) {
        const x11_harness::KeySymbol key = press % 2 == 0 ? XK_Right : XK_Left;
        latencies.push_back(latencyOfPress(session, key, before));
    }
    return latencies;
}

void warmUp(driver::TestDisplay& display, const Subject& subject, WindowSize size,
            const Phases& phases) {
    driver::ProgramSession session(display, sessionOptions(subject, size));
    session.frames().collectUntil(Clock::now() + phases.settle);
}

}  // namespace bench
