// SPDX-License-Identifier: MIT
// What the key-report tests of every platform share: a table row for one
// key press, and the console text that press caused.
#pragma once

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "program_session.h"

namespace test_support {

struct KeyCase {
    std::string name;
    driver::KeySymbol key;
    std::vector<driver::KeySymbol> modifiers;  // held, in this order
    int pointerX;
    int pointerY;
    unsigned char delivered;  // the byte the toolkit hands the program
    unsigned reported;        // the modifiers the report must list
};

inline std::string nameOf(const testing::TestParamInfo<KeyCase>& info) { return info.param.name; }
inline void PrintTo(const KeyCase& keyCase, std::ostream* out) { *out << keyCase.name; }

// Types `key` with `modifiers` held, then a full stop as a marker, and
// returns, made printable, the output before the marker's report: all the
// key caused, however many lines that is. Reports come in the order the
// keys were typed. `lineEnd` is how the console ends a line.
inline std::string outputOfKey(driver::ProgramSession& program, int x, int y, driver::KeySymbol key,
                               const std::vector<driver::KeySymbol>& modifiers = {},
                               const std::string& lineEnd = "\n") {
    program.pointAt(x, y);
    program.type(key, modifiers);
    program.type(XK_period);
    const std::string marker = driver::withLineEnds(driver::keyReportLine('.', x, y), lineEnd);
    const std::string output =
        program.waitForOutput("the report of the marker key", [&marker](const std::string& text) {
            return text.size() >= marker.size() &&
                   text.compare(text.size() - marker.size(), marker.size(), marker) == 0;
        });
    return x11_harness::printable(output.substr(0, output.size() - marker.size()));
}

}  // namespace test_support
