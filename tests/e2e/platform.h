// SPDX-License-Identifier: MIT
// Where the end-to-end suite runs the program. Every behaviour is written
// once, as a test that takes the platform as its parameter: the program on
// Xvfb with no window manager, under openbox, under icewm, and the Windows
// build under Wine. What differs between them lives here, in the platform
// value, not in copies of the tests.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "program_session.h"

namespace e2e {

// How far a window's inside lies right of and below a frame's corner.
struct FrameInset {
    int left;
    int top;
};

struct Platform {
    // Ends every test name: ".../openbox".
    std::string name;
    driver::WindowManager windowManager = driver::WindowManager::None;
    // Put in front of the program, the program itself (empty: the one the
    // driver names) and what its environment adds: Wine and the Windows build.
    std::vector<std::string> wrapper;
    std::string program;
    std::vector<std::string> environment;
    // The console a test gets when it asks for none. A terminal, as a user
    // has; under Wine a pipe, which passes on exactly the bytes the C
    // runtime wrote.
    driver::Console console = driver::Console::Terminal;
    // How the console ends a line: "\r\n" on Windows, whose C runtime
    // writes standard output in text mode.
    std::string lineEnd = "\n";
    // Windows takes Ctrl and Alt held together for AltGr: with a letter that
    // has no third meaning the toolkit is handed no key at all.
    bool ctrlAltIsAltGr = false;
    // What a drag onto the middle of each menu entry, released there,
    // chooses: the entry itself, or, where the toolkit misreads the release
    // (a limit of freeglut 3.4 in a window that a window manager has
    // framed), another entry or none.
    std::optional<driver::MenuEntry> dragOntoToggleChooses = driver::MenuEntry::ToggleFill;
    std::optional<driver::MenuEntry> dragOntoExitChooses = driver::MenuEntry::Exit;
    // Whether the program can be started with a display it cannot open:
    // the Windows build has no display to open.
    bool opensAnXDisplay = true;
    // Where the -geometry position puts the window: at the corner of its
    // outermost frame (none without a window manager). The Windows build
    // puts there the corner of the frame Windows would draw, and its inside
    // this far right and down of it; Wine leaves the frame to the window
    // manager, which draws its own around that inside.
    std::optional<FrameInset> windowsFrameInset;
    // Whether the program survives being started with standard output and
    // standard error both closed. Under Wine that depends on the machine: a
    // Windows program started so may end at once, with status 0, at its
    // first write to standard error, because Wine has given that number to
    // its connection to its server (the toolkit warns there at start).
    bool survivesClosedOutputAndError = true;
    // Whether a held clock (driver::HeldClock) can be moved on. Under Wine
    // it holds, but the Windows build's timer never fires again after a
    // move, even one of 20 seconds.
    bool heldClockMovesOn = true;

    bool hasWindowManager() const { return windowManager != driver::WindowManager::None; }
    bool dragChoosesAsPointed() const {
        return dragOntoToggleChooses == driver::MenuEntry::ToggleFill &&
               dragOntoExitChooses == driver::MenuEntry::Exit;
    }
};

// The platforms of this test executable: the native ones, or Wine.
const std::vector<Platform>& suitePlatforms();

// Those of them for which `keep` holds.
template <typename Keep>
std::vector<Platform> suitePlatformsWhere(Keep keep) {
    std::vector<Platform> kept;
    for (const Platform& platform : suitePlatforms()) {
        if (keep(platform)) {
            kept.push_back(platform);
        }
    }
    return kept;
}

// The display every test of the platform uses, started on first use.
driver::TestDisplay& displayOf(const Platform& platform);

// Session options that start the program on the platform with `arguments`
// for the toolkit.
driver::SessionOptions sessionOn(const Platform& platform, std::vector<std::string> arguments = {});
// The same with the program's clock held by `clock`.
driver::SessionOptions sessionOn(const Platform& platform, const driver::HeldClock& clock,
                                 std::vector<std::string> arguments = {});

// Console text as the platform's console shows it.
std::string consoleText(const Platform& platform, const std::string& text);

// One row of a behaviour's table, on one platform.
template <typename Row>
struct Cell {
    Platform platform;
    Row row;
};

// The row on every platform of the suite: instantiate one table row as
// INSTANTIATE_TEST_SUITE_P(RowName, Test, ValuesIn(onEachPlatform(row)), platformName).
template <typename Row>
std::vector<Cell<Row>> onEachPlatform(const Row& row) {
    std::vector<Cell<Row>> cells;
    for (const Platform& platform : suitePlatforms()) {
        cells.push_back({platform, row});
    }
    return cells;
}

// Test names end in the platform's name.
struct PlatformName {
    std::string operator()(const testing::TestParamInfo<Platform>& info) const {
        return info.param.name;
    }
    template <typename Row>
    std::string operator()(const testing::TestParamInfo<Cell<Row>>& info) const {
        return info.param.platform.name;
    }
};

inline void PrintTo(const Platform& platform, std::ostream* out) { *out << platform.name; }
template <typename Row>
void PrintTo(const Cell<Row>& cell, std::ostream* out) {
    *out << cell.platform.name;
}

// A behaviour on every platform.
using OnPlatform = testing::TestWithParam<Platform>;
// A behaviour's table, row by row, on every platform.
template <typename Row>
using RowOnPlatform = testing::TestWithParam<Cell<Row>>;

}  // namespace e2e
