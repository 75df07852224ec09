// SPDX-License-Identifier: MIT
// The window's size at start-up, and the largest window the GL may draw into.
//
// The toolkit reads -geometry (X's syntax, WxH+X+Y) in glutInit. When the
// option gives no size ("+100+100", "-0-0", "x100", "abc"), freeglut 3.4
// still asks for whatever its own unset width and height held: 0 on X, where
// the server then refuses the window, other numbers under Windows. A size of
// 2^32 - 1 reads back as -1. glutGet cannot tell such a size from one the
// user gave, so main reads the option itself before glutInit and then asks
// for a window whose sides are:
//   the toolkit's default, 300, where -geometry gave none or one not positive;
//   at most MAX_WINDOW_SIDE, where it gave a larger one;
//   what -geometry gave, otherwise.
// A window placed by its right or bottom edge ("-0-0") keeps that edge where
// the toolkit put it.
#pragma once

// The toolkit's window side when nothing asks for another (freeglut's default).
constexpr int DEFAULT_WINDOW_SIDE = 300;

// The largest window side, in pixels, the program lets the GL draw into.
// Mesa's software renderer supports viewports up to 16384 pixels a side and
// crashes drawing into a much larger window. A constant, not a GL query:
// main needs it to cap a -geometry size before any window, and so any GL
// context to ask, exists.
constexpr int MAX_WINDOW_SIDE = 16384;

struct WindowSize {
    int width;
    int height;
};

// A window's top-left corner on the screen, in pixels.
struct WindowPosition {
    int x;
    int y;
};

// What a -geometry value gives, as the toolkit reads it.
struct GeometryRequest {
    bool widthGiven = false;
    bool heightGiven = false;
    // A position whose x ("-0") or y ("+10-20") counts from the screen's
    // right or bottom edge: the toolkit then places that edge of the window,
    // and works out the left or top one from the size it would ask for.
    bool rightEdgePlaced = false;
    bool bottomEdgePlaced = false;
};

// The value of the last -geometry in argv, or nullptr if there is none. Read
// as the toolkit reads it: -display and -geometry each take the argument
// after them as their value, whatever it looks like.
const char* lastGeometryValue(int argc, const char* const* argv);

// What a -geometry value gives. X's syntax, [=][W][xH][{+-}X{+-}Y], each
// number an optional sign and digits; anything else gives nothing at all,
// as it does to the toolkit. nullptr gives nothing.
GeometryRequest readGeometry(const char* value);

// The size to ask for, given the one the toolkit would ask for after reading
// -geometry, and what -geometry gave (see the top of this file).
WindowSize startupWindowSize(WindowSize toolkit, const GeometryRequest& geometry);

// Where the window goes once its size changes from `toolkitSize` to `size`:
// the edges -geometry placed stay where the toolkit put them. A window then
// wider or taller than the screen starts at the screen's left or top edge
// instead: glutInitWindowPosition takes no negative position (it would drop
// the other coordinate as well).
WindowPosition positionKeepingPlacedEdges(WindowPosition toolkit, WindowSize toolkitSize,
                                          WindowSize size, const GeometryRequest& geometry);

// The size the program lets the GL draw into for a window of `size`: each
// side capped at MAX_WINDOW_SIDE, anything smaller left as it is.
WindowSize drawableWindowSize(WindowSize size);
