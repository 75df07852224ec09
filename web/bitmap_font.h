// SPDX-License-Identifier: MIT
// A bitmap font as a table of glyphs, as X11's BDF fonts describe them.
#pragma once

struct BitmapGlyph {
    int width;    // bitmap columns
    int height;   // bitmap rows
    int xOffset;  // from the pen position to the bitmap's left column, pixels
    int yOffset;  // from the baseline to the bitmap's bottom row, pixels (negative: below)
    int advance;  // how far the pen moves on after the glyph, pixels
    // Top row first, (width + 7) / 8 bytes a row, the leftmost pixel in the
    // high bit. Null for a glyph with no pixels (the space).
    const unsigned char* rows;
};

struct BitmapFont {
    BitmapGlyph glyphs[256];  // by ISO 8859-1 code; an absent glyph is all zero
};

// Generated at build time from Debian's X fonts (web/font/make_font_table.py).
extern const BitmapFont HELVETICA_18;
