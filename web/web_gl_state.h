// SPDX-License-Identifier: MIT
// What the web layer reads back from the GL: the state that decides where a
// pixel lands and whether a polygon faces the viewer. Emscripten's GL
// emulation keeps the fixed-function state in JavaScript; these calls reach it.
#pragma once

#include <array>

using Matrix4 = std::array<float, 16>;  // column-major, as GL stores matrices

struct WindowPoint {
    double x;      // pixels from the window's left edge
    double y;      // pixels from the window's bottom edge
    double depth;  // 0 (near) to 1 (far)
    bool inside;   // within the view volume
};

// Where a point given in object coordinates lands on the window, through the
// current model-view and projection matrices and the viewport.
WindowPoint toWindow(float x, float y, float z);

// The colour the next vertex would get: the last glColor.
std::array<float, 4> currentColor();

// Implemented in glut_web.js.
extern "C" void glutAlapWebCurrentColor(float* rgba);
