// SPDX-License-Identifier: MIT
// The console text one key press caused, for the tests that look at what
// keys write.
#pragma once

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_session.h"

namespace e2e {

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

}  // namespace e2e
