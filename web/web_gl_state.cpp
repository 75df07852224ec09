// SPDX-License-Identifier: MIT
#include "web_gl_state.h"

#include <GL/gl.h>

namespace {

// Copies all 16 floats of the chosen GL matrix, which the GL hands back in column-major order.
Matrix4 glMatrix(GLenum which) {
    Matrix4 matrix{};
    glGetFloatv(which, matrix.data());
    return matrix;
}

// Multiplies the matrix by a column vector in double precision. With column-major storage, the
// element at (row, column) sits at column * 4 + row.
std::array<double, 4> transform(const Matrix4& m, const std::array<double, 4>& v) {
    std::array<double, 4> result{};
    for (std::size_t row = 0; row < 4; ++row) {
        for (std::size_t column = 0; column < 4; ++column) {
            result[row] += static_cast<double>(m[column * 4 + row]) * v[column];
        }
    }
    return result;
}

}  // namespace

// inside needs w > 0 and every clip coordinate within -w..w. Window coordinates are still worked
// out for points outside it. With viewport (0, 0, 300, 300), clip x / w = 0 gives x = 150, and
// clip z / w = -1 gives depth 0.
WindowPoint toWindow(float x, float y, float z) {
    const auto eye = transform(glMatrix(GL_MODELVIEW_MATRIX), {x, y, z, 1.0});
    const auto clip = transform(glMatrix(GL_PROJECTION_MATRIX), eye);
    const double w = clip[3];
    bool inside = w > 0.0;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        inside = inside && clip[axis] >= -w && clip[axis] <= w;
    }
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Normalised device coordinates run from -1 to 1 across the viewport.
    return {viewport[0] + (clip[0] / w + 1.0) * viewport[2] / 2.0,
            viewport[1] + (clip[1] / w + 1.0) * viewport[3] / 2.0, (clip[2] / w + 1.0) / 2.0,
            inside};
}

std::array<float, 4> currentColor() {
    std::array<float, 4> rgba{};
    glutAlapWebCurrentColor(rgba.data());
    return rgba;
}
