// SPDX-License-Identifier: MIT
// What glut-alap shows the world, written once, independently of its
// sources: its window, its menu, the lines it writes on its console, the
// colours it draws in, where it draws what and how the animation moves.
// Tests, tools and benchmarks take every fact from here; the program's own
// sources are the only other place each one is written, so a fact changed
// on one side alone fails a test.
#pragma once

#include <array>
#include <chrono>
#include <string>

#include "rgb_image.h"

namespace driver {

// ---- The window ----

inline const std::string WINDOW_TITLE = "GLUT Alap";

// The toolkit's window size when the command line asks for none.
inline constexpr int TOOLKIT_DEFAULT_SIDE = 300;
// The largest window side the program lets the GL draw into: Mesa's
// software renderer crashes drawing into a larger window.
inline constexpr int MAX_WINDOW_SIDE = 16384;

// The time between two animation steps, and so between two frames when
// nothing else asks for one.
inline constexpr std::chrono::milliseconds FRAME_PERIOD{100};

// ---- The right-button menu ----

enum class MenuEntry { ToggleFill, Exit };

struct MenuEntryFacts {
    MenuEntry entry;
    const char* label;
    int value;  // what the toolkit passes to the program's menu handler
};

// The entries in display order, top to bottom.
inline constexpr std::array<MenuEntryFacts, 2> MENU_ENTRIES{{
    {MenuEntry::ToggleFill, "Drotvazas/kitoltott mod valtasa", 1},
    {MenuEntry::Exit, "Kilepes", 5},
}};

// The entry's place in the menu, 0 for the top one.
int menuPosition(MenuEntry entry);
const MenuEntryFacts& menuEntry(MenuEntry entry);

// The line the first menu entry writes.
inline const std::string TOGGLE_LINE = "1. menupont kivalasztva.\n";

// ---- Key reports ----

// Modifier keys as the toolkit reports them, and so as the program lists
// them: Shift, then Ctrl, then Alt.
enum Modifier : unsigned { NO_MODIFIER = 0, SHIFT = 1, CTRL = 2, ALT = 4 };

// The report of a key: `key` is the byte the toolkit delivered, (x, y) the
// pointer in window pixels, `modifiers` a combination of Modifier bits.
std::string keyReportLine(unsigned char key, int x, int y, unsigned modifiers = NO_MODIFIER);

// The byte the toolkit delivers for a printable ASCII key pressed with
// `modifiers`: upper case with Shift, the control character with Ctrl for
// letters (Ctrl+A gives 1); Alt changes nothing.
unsigned char deliveredByte(char key, unsigned modifiers);

// Console text as it reaches a console whose lines end in `lineEnd`
// ("\r\n" for a Windows console in text mode).
std::string withLineEnds(const std::string& text, const std::string& lineEnd);

// ---- Colours ----

// A colour as the program hands it to the GL: 0 to 1 a channel.
struct GlColour {
    float red;
    float green;
    float blue;
};

inline constexpr GlColour BACKGROUND_COLOUR{0.0f, 0.0f, 0.0f};
inline constexpr GlColour TRUNK_COLOUR{0.0f, 0.8f, 0.0f};
inline constexpr GlColour BODY_COLOUR{1.0f, 1.0f, 1.0f};
inline constexpr GlColour CONE_COLOUR{1.0f, 0.0f, 0.0f};

// The same colours as pixels, and how far a pixel may be from one and
// still count as it: flat colours only suffer the 8-bit rounding of 0.8.
x11_harness::Rgb pixelOf(const GlColour& colour);
inline const x11_harness::Rgb BACKGROUND = pixelOf(BACKGROUND_COLOUR);
inline const x11_harness::Rgb TRUNK_GREEN = pixelOf(TRUNK_COLOUR);
inline const x11_harness::Rgb BODY_WHITE = pixelOf(BODY_COLOUR);
inline const x11_harness::Rgb CONE_RED = pixelOf(CONE_COLOUR);
inline constexpr int COLOUR_TOLERANCE = 8;

// ---- The scene, in scene units (x right, y up, z towards the viewer) ----

// Visible along the window's shorter axis: [-25, 25], centred; the longer
// axis shows proportionally more. The depth range is the same [-25, 25].
inline constexpr double VISIBLE_UNITS = 50.0;

// The trunk: a 1 x 35 x 1 box on the scene's Y axis.
inline constexpr double TRUNK_HALF_WIDTH = 0.5;
inline constexpr double TRUNK_HALF_HEIGHT = 17.5;

// The figure body: a 3 x 8 x 2 box whose centre orbits the trunk.
inline constexpr double BODY_HALF_WIDTH = 1.5;
inline constexpr double BODY_HALF_HEIGHT = 4.0;
inline constexpr double BODY_HALF_DEPTH = 1.0;
inline constexpr double ORBIT_RADIUS = 4.5;
// The cone: base radius 1, height 3, in 16 slices, based on the body's
// trunk-side face 2.5 units above the body's centre.
inline constexpr double CONE_RADIUS = 1.0;
inline constexpr double CONE_HEIGHT = 3.0;
inline constexpr int CONE_SLICES = 16;
inline constexpr double CONE_RISE = 2.5;

// The caption: its text, and its raster position in eye coordinates (no
// view rotation), in the colour left current: white in the very first
// frame, the cone's red in every later one.
inline const std::string CAPTION = "Kelmor Ubrino programja";
inline constexpr double CAPTION_X = -20.0;
inline constexpr double CAPTION_BASELINE_Y = 20.0;

// ---- The animation ----

// Each tick moves the figure 0.25 units down and 5 degrees around the
// trunk, and steps the tilt through 0, -2, ..., -10.
inline constexpr double START_HEIGHT = 10.0;
inline constexpr double TOP_HEIGHT = 15.0;
inline constexpr double BOTTOM_HEIGHT = -15.0;
inline constexpr double HEIGHT_STEP = 0.25;
inline constexpr double ORBIT_STEP_DEG = 5.0;
inline constexpr double TILT_STEP_DEG = -2.0;
inline constexpr int TILT_CYCLE_TICKS = 6;
// Ticks from the start to the bottom of the first descent, from 10 to -15.
inline constexpr int TICKS_TO_BOTTOM = 100;

// ---- The arrow keys ----

// The view turns 5 degrees per arrow key; each angle takes the 72 values
// 0, 5, ..., 355.
inline constexpr double VIEW_STEP_DEG = 5.0;

}  // namespace driver
