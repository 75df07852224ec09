// SPDX-License-Identifier: MIT
// Raster position and bitmap characters, which WebGL does not have.
//
// As in desktop GL, glRasterPos fixes a window position, depth and colour
// (the colour current at that moment), and each character's bitmap is drawn
// there in that colour, after which the position moves on by the glyph's
// advance. Each row's runs of set pixels become one-pixel-high rectangles in
// window coordinates, at the raster position's depth, so they meet the depth
// test as the desktop GL's bitmap pixels do.
#include <GL/glut.h>

#include <array>
#include <cmath>

#include "bitmap_font.h"
#include "web_gl_state.h"

// The font handle the program names as GLUT_BITMAP_HELVETICA_18.
void* glutBitmapHelvetica18 = nullptr;

namespace {

struct RasterPosition {
    double x = 0.0;  // window pixels
    double y = 0.0;
    double depth = 0.0;
    std::array<float, 4> color{1.0f, 1.0f, 1.0f, 1.0f};
    bool valid = true;
};

RasterPosition rasterPosition;

// The raster position comes through float matrices, so a position meant to
// be a whole pixel can land a hair below it; within this much it counts as
// that pixel, as in desktop GL.
constexpr double WHOLE_PIXEL_SLACK = 1e-3;

bool pixelSet(const BitmapGlyph& glyph, int column, int rowFromTop) {
    const int bytesPerRow = (glyph.width + 7) / 8;
    const unsigned char byte = glyph.rows[rowFromTop * bytesPerRow + column / 8];
    return (byte >> (7 - column % 8)) & 1;
}

// One rectangle per run of set pixels; (left, bottom) is the bitmap's
// lower-left pixel on the window.
void drawGlyphRuns(const BitmapGlyph& glyph, float left, float bottom) {
    glBegin(GL_QUADS);
    for (int row = 0; row < glyph.height; ++row) {
        const float y0 = bottom + static_cast<float>(glyph.height - 1 - row);
        int column = 0;
        while (column < glyph.width) {
            if (!pixelSet(glyph, column, row)) {
                ++column;
                continue;
            }
            const int runStart = column;
            while (column < glyph.width && pixelSet(glyph, column, row)) {
                ++column;
            }
            // Counter-clockwise, so that face culling keeps it.
            const float x0 = left + static_cast<float>(runStart);
            const float x1 = left + static_cast<float>(column);
            glVertex2f(x0, y0);
            glVertex2f(x1, y0);
            glVertex2f(x1, y0 + 1.0f);
            glVertex2f(x0, y0 + 1.0f);
        }
    }
    glEnd();
}

// Draws in window pixels for the length of `draw`, then puts back the
// matrices and the current colour the program had.
template <typename Draw>
void inWindowPixels(const std::array<float, 4>& color, Draw draw) {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const auto savedColor = currentColor();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Depth -1..1 maps window depth d to z = 1 - 2d.
    glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], -1.0,
            1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor4f(color[0], color[1], color[2], color[3]);
    draw();
    glColor4f(savedColor[0], savedColor[1], savedColor[2], savedColor[3]);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace

extern "C" void glRasterPos2f(GLfloat x, GLfloat y) {
    const WindowPoint point = toWindow(x, y, 0.0f);
    rasterPosition = {point.x, point.y, point.depth, currentColor(), point.inside};
}

void glutBitmapCharacter(void* font, int character) {
    if (font != &glutBitmapHelvetica18 || character < 0 || character > 255) {
        return;  // the only font the program uses
    }
    const BitmapGlyph& glyph = HELVETICA_18.glyphs[character];
    if (rasterPosition.valid && glyph.rows != nullptr) {
        // Pixel columns and rows start at whole window coordinates.
        const double x = std::floor(rasterPosition.x + WHOLE_PIXEL_SLACK) + glyph.xOffset;
        const double y = std::floor(rasterPosition.y + WHOLE_PIXEL_SLACK) + glyph.yOffset;
        const auto left = static_cast<float>(x);
        const auto bottom = static_cast<float>(y);
        inWindowPixels(rasterPosition.color, [&] {
            glTranslatef(0.0f, 0.0f, static_cast<float>(1.0 - 2.0 * rasterPosition.depth));
            drawGlyphRuns(glyph, left, bottom);
        });
    }
    rasterPosition.x += glyph.advance;
}
