// SPDX-License-Identifier: MIT
// Key presses in bulk, as fast as the X server takes them, with the line
// each one must produce: for storms, soaks and checker runs.
#pragma once

#include <string>
#include <vector>

#include "program_facts.h"
#include "x_connection.h"
#include "x_types.h"

namespace driver {

// One ordinary key press as a user makes it: a letter or a digit, with
// modifiers held (Modifier bits), the pointer at (x, y) in the window.
struct KeyStroke {
    char key;
    unsigned modifiers;
    int x;
    int y;
};

// The console line the program must write for a stroke.
std::string reportLineOf(const KeyStroke& stroke);

// `count` strokes cycling through letters and digits, every seventh letter
// with Shift, the pointer moving to another place inside a `width` x
// `height` window every 50 strokes. Letters and digits only, so that the
// server's keyboard map cannot change the bytes delivered.
std::vector<KeyStroke> strokeSequence(int count, int width, int height);

// Sends every stroke (pointer motion, modifier and key presses and
// releases) without waiting for the server in between, then waits once
// until the server has taken all of them.
void sendStrokes(x11_harness::XConnection& x, x11_harness::WindowId window,
                 const std::vector<KeyStroke>& strokes);

// The same for special keys (arrows, function keys), pointer unchanged.
void sendKeys(x11_harness::XConnection& x, const std::vector<x11_harness::KeySymbol>& keys);

}  // namespace driver
