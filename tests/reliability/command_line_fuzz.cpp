// SPDX-License-Identifier: MIT
// Catches a program that dies by a signal, hangs, or ends otherwise than the
// toolkit's rules say on command lines nobody would write by hand: a few
// hundred, made from a seed by command_line_generator.h.
//
//   glut_alap_command_line_fuzz [--seed S] [--lines N] [--only K]
//
// Each line runs on the driver's display with openbox, one at a time, and
// must end in one of two ways within the driver's bounds (timeouts.h):
//   - a window appears (an iconic one counts), shows the program's first
//     frame where its middle is on the screen, and the window manager's
//     close then ends the program with status 0;
//   - the toolkit refuses the line: status 1, its message on standard error.
// expectedOutcome tells which. Without --seed a new seed is drawn; it is
// printed first, and each failing line with the command that runs it alone.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "command_line_generator.h"
#include "frame_watch.h"
#include "program_session.h"
#include "rgb_image.h"
#include "scene_model.h"
#include "x_windows.h"

namespace {

using x11_harness::Clock;
using x11_harness::WindowId;
using x11_harness::XConnection;

struct Options {
    std::uint64_t seed = 0;
    int lines = reliability::LINES_PER_RUN;
    std::optional<int> only;
};

Options parseOptions(int argc, char** argv) {
    Options options;
    options.seed = (std::uint64_t{std::random_device{}()} << 32) | std::random_device{}();
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            throw std::invalid_argument(option + " needs a value");
        }
        const std::string value = argv[++i];
        if (option == "--seed") {
            options.seed = std::stoull(value);
        } else if (option == "--lines") {
            options.lines = std::stoi(value);
        } else if (option == "--only") {
            options.only = std::stoi(value);
        } else {
            throw std::invalid_argument("unknown option " + option);
        }
    }
    return options;
}

// Whether the program's first frame can be seen: the trunk, in the middle
// of the window, is on the screen and at least two pixels wide.
bool trunkCanBeSeen(XConnection& x, WindowId window) {
    if (!x11_harness::isViewable(x, window)) {
        return false;
    }
    const auto placed = x11_harness::windowGeometry(x, window);
    const auto screen = x11_harness::windowGeometry(x, x.root());
    const int middleX = placed.x + placed.width / 2;
    const int middleY = placed.y + placed.height / 2;
    const double trunkWidth = driver::SceneView(placed.width, placed.height).pixelsPerUnit() * 2 *
                              driver::TRUNK_HALF_WIDTH;
    return middleX >= 0 && middleX < screen.width && middleY >= 0 && middleY < screen.height &&
           trunkWidth >= 2.0;
}

bool showsTrunk(const x11_harness::RgbImage& picture) {
    return x11_harness::countNear(picture, driver::TRUNK_GREEN, driver::COLOUR_TOLERANCE) > 0;
}

// How often a wait checks whether the program is still alive.
constexpr x11_harness::Milliseconds LIFE_CHECK{100};

// Waits until a frame the watch sees shows the trunk: the server's paint of
// a newly mapped window counts as a frame too.
bool waitForOwnFrame(x11_harness::FrameWatch& frames, x11_harness::ChildProcess& program,
                     Clock::time_point deadline) {
    std::size_t wanted = 1;
    while (program.isRunning() && Clock::now() < deadline) {
        if (frames.collectUntilFrames(wanted, std::min(deadline, Clock::now() + LIFE_CHECK))) {
            const auto picture = frames.capture();
            if (showsTrunk(picture.image)) {
                return true;
            }
            wanted = picture.frame + 1;
        }
    }
    return false;
}

std::string inMilliseconds(x11_harness::Milliseconds bound) {
    return std::to_string(bound.count()) + " ms";
}

struct LineRun {
    std::string failure;  // what went wrong; empty when the line ended as it must
    bool window = false;  // a window appeared
    bool iconic = false;  // iconic at first
    bool frame = false;   // its first frame was seen
};

// Shows the program's window if it is iconic, as a user would (freeglut 3.4
// waits in glutCreateWindow until then, and no close reaches it: see
// command_line_test.cpp), waits for its first frame where that can be seen,
// and closes it through the window manager.
void seeWindowThrough(XConnection& x, WindowId window, x11_harness::FrameWatch& frames,
                      x11_harness::ChildProcess& program, Clock::time_point deadline,
                      LineRun& run) {
    const driver::Timeouts bounds = driver::timeoutsFor();
    try {
        if (x11_harness::isIconic(x, window)) {
            run.iconic = true;
            x11_harness::showWindow(x, window);
            x11_harness::waitUntil(
                "the window shown", bounds.reaction,
                [&] { return x11_harness::isViewable(x, window) || !program.isRunning(); },
                [] { return "still iconic"; });
        }
        if (trunkCanBeSeen(x, window)) {
            run.frame = waitForOwnFrame(frames, program, deadline);
            if (!run.frame && program.isRunning()) {
                run.failure = "no first frame within " + inMilliseconds(bounds.start);
            }
        }
        x11_harness::requestCloseThroughWindowManager(x, window);
    } catch (const x11_harness::TimeoutError& timeout) {
        run.failure = timeout.what();
    } catch (const std::runtime_error&) {
        // The window went away on its own: the exit status says why.
    }
}

// What is wrong with how a line ended, given what it must lead to; empty
// if nothing. A signal is wrong whatever else went wrong before it.
std::string verdict(const reliability::Expectation& expected, const LineRun& run,
                    const x11_harness::ExitStatus& status) {
    if (!status.exitedNormally) {
        return status.describe();
    }
    if (!run.failure.empty()) {
        return run.failure;
    }
    if (expected.window && !(run.window && status.code == 0)) {
        return "a window and status 0 expected; " + status.describe() +
               (run.window ? " after its window appeared" : " with no window");
    }
    if (!expected.window && status.code != 1) {
        return "status 1 expected; " + status.describe();
    }
    return "";
}

// Starts the program with `arguments`, waits for its window or its end, and
// sees the window through to its close. Standard error is the program's own
// pipe, for the toolkit's message.
LineRun runLine(driver::TestDisplay& display, std::vector<std::string> arguments,
                const reliability::Expectation& expected) {
    const driver::Timeouts bounds = driver::timeoutsFor();
    display.waitUntilNoWindowsLeft();
    auto& x = display.x();
    x11_harness::FrameWatch frames(x, driver::WINDOW_TITLE);
    std::replace(arguments.begin(), arguments.end(), reliability::THIS_DISPLAY, display.name());
    x11_harness::ProcessOptions options;
    options.arguments = {driver::programPath()};
    options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
    options.environment = display.clientEnvironment();
    x11_harness::ChildProcess program(options);

    LineRun run;
    const auto deadline = Clock::now() + bounds.start;
    const WindowId window =
        x11_harness::pollFor(
            bounds.start, [&] { return x11_harness::managedWindowOf(x, program.pid()); },
            [&](WindowId found) { return found != 0 || !program.isRunning(); })
            .lastSeen;
    run.window = window != 0;
    if (run.window) {
        seeWindowThrough(x, window, frames, program, deadline, run);
    }
    const auto left =
        std::chrono::duration_cast<x11_harness::Milliseconds>(deadline - Clock::now());
    std::optional<x11_harness::ExitStatus> status;
    try {
        status = program.waitForExit(run.window ? bounds.exit
                                                : std::max(left, x11_harness::Milliseconds{0}));
    } catch (const x11_harness::TimeoutError&) {
        program.stop();
        if (run.failure.empty()) {
            run.failure =
                run.window ? "still running " + inMilliseconds(bounds.exit) +
                                 " after the window manager's close"
                           : "neither a window nor an end within " + inMilliseconds(bounds.start);
        }
        return run;
    }
    const std::string errorOutput = program.errorOutput();
    run.failure = verdict(expected, run, *status);
    if (run.failure.empty() && !expected.window &&
        errorOutput.find(expected.message) == std::string::npos) {
        run.failure = "\"" + expected.message + "\" expected on standard error";
    }
    if (!run.failure.empty()) {
        run.failure +=
            "; error output: \"" + x11_harness::printable(errorOutput.substr(0, 500)) + "\"";
    }
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = parseOptions(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << argv[0] << ": " << error.what() << "\nusage: " << argv[0]
                  << " [--seed S] [--lines N] [--only K]\n";
        return 2;
    }
    std::cout << "command-line fuzz: seed " << options.seed << std::endl;
    auto& display = driver::sharedDisplay(driver::WindowManager::Openbox);

    const int first = options.only.value_or(0);
    const int end = options.only ? *options.only + 1 : options.lines;
    int windows = 0;
    int iconic = 0;
    int frames = 0;
    int refusals = 0;
    int failures = 0;
    const auto started = Clock::now();
    for (int index = first; index < end; ++index) {
        const auto line = reliability::generatedCommandLine(options.seed, index);
        const auto expected = reliability::expectedOutcome(line);
        const LineRun run = runLine(display, line, expected);
        windows += run.window ? 1 : 0;
        iconic += run.iconic ? 1 : 0;
        frames += run.frame ? 1 : 0;
        refusals += !expected.window && run.failure.empty() ? 1 : 0;
        if (options.only || !run.failure.empty()) {
            std::cout << "line " << index << ": " << reliability::describeCommandLine(line)
                      << "\n  " << (run.failure.empty() ? "as expected" : "FAILED: " + run.failure)
                      << "\n  alone: " << argv[0] << " --seed " << options.seed << " --only "
                      << index << std::endl;
        }
        failures += run.failure.empty() ? 0 : 1;
    }
    const auto seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::cout << end - first << " lines in " << seconds << " s: " << windows << " windows ("
              << iconic << " iconic at first, " << frames << " with their first frame seen), "
              << refusals << " refused by the toolkit as expected; " << failures << " failed"
              << std::endl;
    return failures == 0 ? 0 : 1;
}
