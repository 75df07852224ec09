// SPDX-License-Identifier: MIT
// The pop-up menu on the right mouse button:
//   "Drotvazas/kitoltott mod valtasa"  switch between filled and wireframe drawing
//   "Kilepes"                          end the program (exit status 0)
#pragma once

// Entry values as GLUT passes them to handleMenu. A value names what the
// entry does, not where it stands, so they need not count 1, 2: they are 1
// and 5, and an entry added between them would not renumber "Kilepes".
constexpr int MENU_TOGGLE_FILL = 1;
constexpr int MENU_EXIT = 5;

// Creates the menu and attaches it to the current window's right button.
// Call once, after the window exists.
void buildContextMenu();

// GLUT menu callback.
void handleMenu(int value);
