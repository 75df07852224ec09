// SPDX-License-Identifier: MIT
// Command lines nobody would type by hand, made from a seed, and what the
// toolkit makes of each: the generator and the oracle of the command-line
// fuzz test (command_line_fuzz.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace reliability {

// Stands for the test display's name in a generated command line; the fuzz
// test puts the real name in its place.
inline const std::string THIS_DISPLAY = "<this display>";
// A display name no X server answers to.
inline const std::string NO_SUCH_DISPLAY = "no-such-display";

// Lines in one run of the fuzz test: about a minute on two busy cores.
inline constexpr int LINES_PER_RUN = 300;

// Line `index` of the run with `seed`: the arguments after the program's
// name. Every line depends on the seed and its own index only, so any one
// can be made again alone. Made of -geometry values (signs, huge, negative
// and missing numbers, junk, empty strings), the toolkit's other options
// with and without values, unknown options and, now and then, thousands of
// arguments.
std::vector<std::string> generatedCommandLine(std::uint64_t seed, int index);

// What a command line must lead to on the test display (Xvfb, whose GLX has
// no indirect rendering): a window, or the toolkit's refusal, status 1 with
// `message` on standard error.
struct Expectation {
    bool window = true;
    std::string message;  // when refused: part of the standard error
};

// The toolkit's reading of the command line (freeglut 3.4): -display and
// -geometry take the next argument whatever it is, the last of each counts,
// and a line is refused at the first option without its value, at
// -direct together with -indirect, for a display that cannot be opened,
// and for -indirect on the test display. Everything else, any -geometry
// value among it, gives a window (with -iconic under a window manager, one
// that waits until it is shown: see command_line_fuzz.cpp).
Expectation expectedOutcome(const std::vector<std::string>& arguments);

// The line for a reader: an argument with anything but plain characters in
// quotes (bytes outside printable ASCII as \xNN), a very long argument by
// its start and length, a run of one argument repeated as "ARG (x N)".
std::string describeCommandLine(const std::vector<std::string>& arguments);

}  // namespace reliability
