// SPDX-License-Identifier: MIT
// Catches memory that grows with use (a leak per frame, per key, per menu or
// per resize) and input lost over a long run.
//
// Runs the program on a private X server for a given time with periodic
// input: key strokes (whose report lines must all arrive, in order), arrow
// keys, menu toggles and resizes. Samples the program's resident memory and
// CPU time, prints them, and fails if the resident memory after the warm-up
// grew by the limit or more, or any line was lost, or the program did not
// end with status 0 through its menu.
//
//   glut_alap_soak [--seconds N] [--warmup N] [--sample N] [--max-growth-kb N]
//                  [--program PATH] [--csv FILE]
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "console_text.h"
#include "key_strokes.h"
#include "process_probe.h"
#include "program_session.h"
#include "x_windows.h"

namespace reliability {
namespace {

using x11_harness::Clock;
using Seconds = std::chrono::duration<double>;

struct Settings {
    int seconds = 1800;
    int warmup = -1;  // -1: a quarter of the run, at most 300 s
    int sample = -1;  // -1: about 120 samples over the run, at least one a second
    long long maxGrowthKib = 1024;
    std::string program;  // empty: the driver's choice
    std::string csv;
};

[[noreturn]] void usage(const std::string& message) {
    std::cerr << "glut_alap_soak: " << message
              << "\nusage: glut_alap_soak [--seconds N] [--warmup N] [--sample N]"
                 " [--max-growth-kb N] [--program PATH] [--csv FILE]\n";
    std::exit(2);
}

Settings parseSettings(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            usage("missing value after " + option);
        }
        const std::string value = argv[++i];
        if (option == "--seconds") {
            settings.seconds = std::stoi(value);
        } else if (option == "--warmup") {
            settings.warmup = std::stoi(value);
        } else if (option == "--sample") {
            settings.sample = std::stoi(value);
        } else if (option == "--max-growth-kb") {
            settings.maxGrowthKib = std::stoll(value);
        } else if (option == "--program") {
            settings.program = value;
        } else if (option == "--csv") {
            settings.csv = value;
        } else {
            usage("unknown option " + option);
        }
    }
    if (settings.seconds < 10) {
        usage("--seconds must be at least 10");
    }
    if (settings.warmup < 0) {
        settings.warmup = std::min(300, settings.seconds / 4);
    }
    if (settings.sample <= 0) {
        settings.sample = std::max(1, settings.seconds / 120);
    }
    return settings;
}

struct Sample {
    double seconds;  // since the first frame
    long long rssKib;
    double cpuSeconds;  // user + system, the whole life of the process
};

Sample sampleOf(pid_t pid, Clock::time_point start) {
    return {Seconds(Clock::now() - start).count(), x11_harness::residentKib(pid),
            Seconds(x11_harness::readCounters(pid).cpuTime).count()};
}

long long medianRss(std::vector<Sample> samples) {
    std::sort(samples.begin(), samples.end(),
              [](const Sample& a, const Sample& b) { return a.rssKib < b.rssKib; });
    return samples[samples.size() / 2].rssKib;
}

// The samples taken in [from, to) seconds, at least the one nearest `from`.
std::vector<Sample> samplesBetween(const std::vector<Sample>& all, double from, double to) {
    std::vector<Sample> chosen;
    for (const Sample& sample : all) {
        if (sample.seconds >= from && sample.seconds < to) {
            chosen.push_back(sample);
        }
    }
    if (chosen.empty()) {
        chosen.push_back(
            *std::min_element(all.begin(), all.end(), [&](const Sample& a, const Sample& b) {
                return std::abs(a.seconds - from) < std::abs(b.seconds - from);
            }));
    }
    return chosen;
}

// Window sizes the soak cycles through: square, wide and tall.
struct Size {
    int width;
    int height;
};
constexpr Size SIZES[] = {{300, 300}, {500, 200}, {200, 500}};

// Five reported keys and two arrows every round (about a second). The
// pointer stays in the part of the window that every size shares.
constexpr int STROKES_PER_ROUND = 5;
constexpr int SHARED_SIDE = 200;

// The program's answers so far, checked after every round.
void expectOutput(driver::ProgramSession& program, const std::string& expected) {
    const std::string mismatch = lineMismatch(expected, outputOnceComplete(program, expected));
    if (!mismatch.empty()) {
        throw std::runtime_error("console output: " + mismatch + "; " + stateOf(program));
    }
}

void writeCsv(const std::string& path, const std::vector<Sample>& samples) {
    std::ofstream csv(path);
    csv << "time_s,rss_kb,cpu_s\n";
    for (const Sample& sample : samples) {
        csv << sample.seconds << ',' << sample.rssKib << ',' << sample.cpuSeconds << '\n';
    }
}

// Drives the program for the whole run and returns its samples; `expected`
// ends up holding every line the program must have written.
std::vector<Sample> drive(driver::ProgramSession& program, const Settings& settings,
                          std::string& expected) {
    std::vector<Sample> samples;
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(settings.seconds);
    auto nextSample = start;
    Size size = SIZES[0];
    x11_harness::resizeWindow(program.x(), program.window(), size.width, size.height);

    std::printf("%8s %10s %8s\n", "time_s", "rss_kb", "cpu_pct");
    const auto allStrokes = driver::strokeSequence(STROKES_PER_ROUND * (settings.seconds + 1),
                                                   SHARED_SIDE, SHARED_SIDE);
    for (long round = 0; Clock::now() < end; ++round) {
        const auto roundStart = Clock::now();
        if (STROKES_PER_ROUND * static_cast<std::size_t>(round + 1) > allStrokes.size()) {
            break;  // only if the clock jumped: every round takes a second or more
        }
        const auto first = allStrokes.begin() + STROKES_PER_ROUND * round;
        const std::vector<driver::KeyStroke> strokes(first, first + STROKES_PER_ROUND);
        driver::sendStrokes(program.x(), program.window(), strokes);
        for (const auto& stroke : strokes) {
            expected += driver::reportLineOf(stroke);
        }
        const driver::KeySymbol turn = round % 2 == 0 ? XK_Left : XK_Up;
        driver::sendKeys(program.x(), {turn, XK_Right});
        if (round % 4 == 3) {  // a menu toggle every 4 s
            program.pointAt(size.width / 2, size.height / 2);
            program.chooseFromMenu(driver::MenuEntry::ToggleFill);
            expected += driver::TOGGLE_LINE;
        }
        if (round % 3 == 2) {  // another size every 3 s
            size = SIZES[(round / 3 + 1) % 3];
            x11_harness::resizeWindow(program.x(), program.window(), size.width, size.height);
        }
        expectOutput(program, expected);

        if (Clock::now() >= nextSample) {
            const Sample sample = sampleOf(program.process().pid(), start);
            const double cpuPercent =
                samples.empty() ? 0.0
                                : 100.0 * (sample.cpuSeconds - samples.back().cpuSeconds) /
                                      (sample.seconds - samples.back().seconds);
            std::printf("%8.1f %10lld %8.1f\n", sample.seconds, sample.rssKib, cpuPercent);
            std::fflush(stdout);
            samples.push_back(sample);
            nextSample += std::chrono::seconds(settings.sample);
        }
        // Periodic input, not synchronisation: the next round starts a second
        // after this one did.
        std::this_thread::sleep_until(roundStart + std::chrono::seconds(1));
    }
    program.pointAt(size.width / 2, size.height / 2);
    return samples;
}

int run(const Settings& settings) {
    driver::TestDisplay display;
    driver::SessionOptions options;
    options.program = settings.program;
    driver::ProgramSession program(display, options);
    std::string expected;
    const std::vector<Sample> samples = drive(program, settings, expected);
    program.chooseFromMenu(driver::MenuEntry::Exit);
    const auto status = program.waitForExit();
    if (!settings.csv.empty()) {
        writeCsv(settings.csv, samples);
    }

    const double total = samples.back().seconds;
    const long long rssStart = samples.front().rssKib;
    const long long rssAfterWarmup = medianRss(
        samplesBetween(samples, settings.warmup, settings.warmup + 3.0 * settings.sample));
    const long long rssEnd =
        medianRss(samplesBetween(samples, total - 2.0 * settings.sample, total + 1));
    long long rssMaxAfterWarmup = 0;
    for (const Sample& sample : samples) {
        if (sample.seconds >= settings.warmup) {
            rssMaxAfterWarmup = std::max(rssMaxAfterWarmup, sample.rssKib);
        }
    }
    const long long growth = rssEnd - rssAfterWarmup;
    const double cpuPercent = 100.0 * (samples.back().cpuSeconds - samples.front().cpuSeconds) /
                              (samples.back().seconds - samples.front().seconds);
    const std::string output = program.process().output();

    std::printf(
        "\nrun %.0f s, warm-up %d s, %zu samples\n"
        "RSS start %lld kB, after warm-up %lld kB, end %lld kB, max after warm-up %lld kB\n"
        "RSS growth after warm-up %lld kB (limit %lld kB)\n"
        "CPU %.1f %% of one core on average, %.1f s in total\n"
        "console: %zu bytes; the program %s\n",
        total, settings.warmup, samples.size(), rssStart, rssAfterWarmup, rssEnd, rssMaxAfterWarmup,
        growth, settings.maxGrowthKib, cpuPercent, samples.back().cpuSeconds, output.size(),
        status.describe().c_str());

    bool passed = true;
    if (growth >= settings.maxGrowthKib) {
        std::printf("FAIL: resident memory grew by %lld kB after the warm-up\n", growth);
        passed = false;
    }
    if (!status.isSuccess()) {
        std::printf("FAIL: %s\n", stateOf(program).c_str());
        passed = false;
    }
    if (const std::string mismatch = lineMismatch(expected, output); !mismatch.empty()) {
        std::printf("FAIL: console output at the end: %s\n", mismatch.c_str());
        passed = false;
    }
    std::printf("%s\n", passed ? "soak passed" : "soak FAILED");
    return passed ? 0 : 1;
}

}  // namespace
}  // namespace reliability

int main(int argc, char** argv) {
    try {
        return reliability::run(reliability::parseSettings(argc, argv));
    } catch (const std::exception& error) {
        std::printf("soak FAILED: %s\n", error.what());
        return 1;
    }
}
