// SPDX-License-Identifier: MIT
// What glut-alap shows the world, written once: its window title, its menu,
// the lines it writes on its console, and the colours it draws in. Tests,
// tools and benchmarks take these facts from here; where the program's own
// headers name a fact (the menu values, the timer period), that name is used.
#pragma once

#include <array>
#include <chrono>
#include <string>

#include "animation.h"
#include "menu.h"
#include "rgb_image.h"

namespace driver {

inline const std::string WINDOW_TITLE = "GLUT Alap";

// The time between two animation steps, and so between two frames when
// nothing else asks for one.
inline constexpr std::chrono::milliseconds FRAME_PERIOD{TIMER_PERIOD_MS};

// The right-button menu.
enum class MenuEntry { ToggleFill, Exit };

struct MenuEntryFacts {
    MenuEntry entry;
    const char* label;
    int value;  // what the toolkit passes to the program's menu handler
};

// The entries in display order, top to bottom.
inline constexpr std::array<MenuEntryFacts, 2> MENU_ENTRIES{{
    {MenuEntry::ToggleFill, "Drotvazas/kitoltott mod valtasa", MENU_TOGGLE_FILL},
    {MenuEntry::Exit, "Kilepes", MENU_EXIT},
}};

// The entry's place in the menu, 0 for the top one.
int menuPosition(MenuEntry entry);
const MenuEntryFacts& menuEntry(MenuEntry entry);

// The line the first menu entry writes.
inline const std::string TOGGLE_LINE = "1. menupont kivalasztva.\n";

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

// The colours the program draws in, and how far a pixel may be from one
// and still count as it: flat colours only suffer the 8-bit rounding of 0.8.
inline const x11_harness::Rgb BACKGROUND = x11_harness::fromUnit(0.0, 0.0, 0.0);
inline const x11_harness::Rgb TRUNK_GREEN = x11_harness::fromUnit(0.0, 0.8, 0.0);
inline const x11_harness::Rgb BODY_WHITE = x11_harness::fromUnit(1.0, 1.0, 1.0);
inline const x11_harness::Rgb CONE_RED = x11_harness::fromUnit(1.0, 0.0, 0.0);
inline constexpr int COLOUR_TOLERANCE = 8;

// The caption, in the colour left current: white in the very first frame,
// the cone's red in every later one.
inline const std::string CAPTION = "Kelmor Ubrino programja";

}  // namespace driver
