// SPDX-License-Identifier: MIT
// The program's console text after storms and bursts: thousands of lines,
// so a mismatch names the first line that differs instead of quoting them all.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "program_session.h"

namespace reliability {

inline std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        lines.push_back(line + "\n");
    }
    return lines;
}

// Empty when the texts are equal; otherwise the first line that differs,
// or both line counts and the last line that arrived.
inline std::string lineMismatch(const std::string& expectedText, const std::string& actualText) {
    if (expectedText == actualText) {
        return {};
    }
    const auto expected = linesOf(expectedText);
    const auto actual = linesOf(actualText);
    const std::size_t common = std::min(expected.size(), actual.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (expected[i] != actual[i]) {
            return "line " + std::to_string(i) + " of " + std::to_string(expected.size()) +
                   " differs: expected \"" + x11_harness::printable(expected[i]) + "\", got \"" +
                   x11_harness::printable(actual[i]) + "\"";
        }
    }
    return std::to_string(expected.size()) + " lines expected, " + std::to_string(actual.size()) +
           " arrived; the last: \"" + x11_harness::printable(actual.empty() ? "" : actual.back()) +
           "\"";
}

// Waits until the program has written as many lines as `expected` holds,
// or has ended, or the session's reaction bound has passed; returns the
// output then, for the caller to compare.
inline std::string outputOnceComplete(driver::ProgramSession& program,
                                      const std::string& expected) {
    return x11_harness::pollFor(
               program.timeouts().reaction, [&] { return program.process().output(); },
               [&](const std::string& text) {
                   return lineCount(text) >= lineCount(expected) || !program.process().isRunning();
               })
        .lastSeen;
}

// How the program ended, or that it still runs, with its error output.
inline std::string stateOf(driver::ProgramSession& program) {
    auto& process = program.process();
    const auto status = process.exitStatus();
    return (status ? status->describe() : std::string("still running")) + "; error output: \"" +
           x11_harness::printable(process.errorOutput().substr(0, 2000)) + "\"";
}

}  // namespace reliability
