// SPDX-License-Identifier: MIT
// How long the driver waits for the program, in one place.
//
// The bounds are generous: they cost time only when something is already
// wrong. A sanitizer build or a program under valgrind runs many times
// slower, so every bound is multiplied by a scale: the environment variable
// GLUT_ALAP_TIMEOUT_SCALE (the sanitizer build's tests set it), times a
// factor for a wrapper such as valgrind, times the session's own
// SessionOptions::timeoutScale for a program given far more work than usual.
#pragma once

#include <string>
#include <vector>

#include "wait_for.h"

namespace driver {

using x11_harness::Milliseconds;

struct Timeouts {
    // From starting the program to its first frame.
    Milliseconds start{10000};
    // From an input event to the program's visible answer (a line, a frame,
    // a menu opening or closing).
    Milliseconds reaction{5000};
    // From "Kilepes" or a window manager's close to the end of the process.
    Milliseconds exit{5000};

    Timeouts scaledBy(double factor) const;
};

// The bounds for a program started under `wrapper` (empty: run directly).
Timeouts timeoutsFor(const std::vector<std::string>& wrapper = {});

// The scale the environment asks for (1 when unset).
double environmentScale();

}  // namespace driver
