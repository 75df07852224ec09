// SPDX-License-Identifier: MIT
#include "key_strokes.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "x_windows.h"

namespace driver {
namespace {

// Turns key strokes and key symbols into XTest events on the connection's display. keycodeOf finds
// the keycode for a key symbol and throws when the server's keyboard map has none. modifierKeys
// and tap wrap each key in the presses of its modifiers. strokeSequence builds the strokes and
// reportLineOf the line the program must write for each. sendStrokes and sendKeys queue their
// events without waiting and sync once at the end through syncAndCheck.
KeyCode keycodeOf(x11_harness::XConnection& x, KeySym key) {
    const KeyCode code = XKeysymToKeycode(x.display(), key);
    if (code == 0) {
        throw std::runtime_error(std::string("no key produces ") + XKeysymToString(key));
    }
    return code;
}

// The modifier keys a stroke holds, in the order they go down.
std::vector<KeyCode> modifierKeys(x11_harness::XConnection& x, unsigned modifiers) {
    std::vector<KeyCode> keys;
    if (modifiers & SHIFT) {
        keys.push_back(keycodeOf(x, XK_Shift_L));
    }
    if (modifiers & CTRL) {
        keys.push_back(keycodeOf(x, XK_Control_L));
    }
    if (modifiers & ALT) {
        keys.push_back(keycodeOf(x, XK_Alt_L));
    }
    return keys;
}

// Modifiers go down in the order given and come up in reverse, so the key is pressed and released
// while all of them are held.
void tap(Display* display, KeyCode key, const std::vector<KeyCode>& held) {
    for (const KeyCode modifier : held) {
        XTestFakeKeyEvent(display, modifier, True, CurrentTime);
    }
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier) {
        XTestFakeKeyEvent(display, *modifier, False, CurrentTime);
    }
}

}  // namespace

// Derives the byte the toolkit delivers from the key and its modifiers, then formats it with the
// stroke's own pointer position.
std::string reportLineOf(const KeyStroke& stroke) {
    return keyReportLine(deliveredByte(stroke.key, stroke.modifiers), stroke.x, stroke.y,
                         stroke.modifiers);
}

std::vector<KeyStroke> strokeSequence(int count, int width, int height) {
    static constexpr char KEYS[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Minus one for the terminating NUL, so 36 keys.
    constexpr int KEY_COUNT = sizeof KEYS - 1;
    std::vector<KeyStroke> strokes;
    int x = width / 3;
    int y = height / 3;
    for (int i = 0; i < count; ++i) {
        if (i % 50 == 0) {
            // A walk over the window that never repeats a place twice in a row.
            x = 5 + (x + 37) % std::max(1, width - 10);
            // For a 300-pixel-wide window x starts at 100, and the move at stroke 0 makes it 5 +
            // 137 % 290 = 142; std::max keeps the divisor at least 1 for windows 11 pixels wide or
            // narrower.
            y = 5 + (y + 53) % std::max(1, height - 10);
        }
        const char key = KEYS[i % KEY_COUNT];
        // Shift only lands on letters: stroke 3 is 'd' and is sent shifted, while stroke 31 is
        // '5', where the i % 7 == 3 rule fails the isalpha test and no Shift is added.
        const bool shift = i % 7 == 3 && std::isalpha(static_cast<unsigned char>(key)) != 0;
        strokes.push_back({key, shift ? SHIFT : NO_MODIFIER, x, y});
    }
    return strokes;
}

void sendStrokes(x11_harness::XConnection& x, x11_harness::WindowId window,
                 const std::vector<KeyStroke>& strokes) {
    const auto geometry = x11_harness::windowGeometry(x, window);
    Display* display = x.display();
    int lastX = -1;
    int lastY = -1;
    for (const KeyStroke& stroke : strokes) {
        // Motion is sent only when the place changes, so a run of 50 strokes shares one motion
        // event; the window's screen position is added because XTest moves the pointer in screen
        // coordinates.
        if (stroke.x != lastX || stroke.y != lastY) {
            XTestFakeMotionEvent(display, -1, geometry.x + stroke.x, geometry.y + stroke.y,
                                 CurrentTime);
            lastX = stroke.x;
            lastY = stroke.y;
        }
        // Latin-1 key symbols are their own character.
        tap(display, keycodeOf(x, static_cast<unsigned char>(stroke.key)),
            modifierKeys(x, stroke.modifiers));
    }
    // A single round trip after everything is queued surfaces any X error from the whole batch.
    x.syncAndCheck("sending " + std::to_string(strokes.size()) + " key strokes");
}

void sendKeys(x11_harness::XConnection& x, const std::vector<x11_harness::KeySymbol>& keys) {
    for (const x11_harness::KeySymbol key : keys) {
        tap(x.display(), keycodeOf(x, key), {});
    }
    x.syncAndCheck("sending " + std::to_string(keys.size()) + " keys");
}

}  // namespace driver
