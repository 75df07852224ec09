// SPDX-License-Identifier: MIT
#include "program_facts.h"

#include <cctype>
#include <stdexcept>

namespace driver {

// Converts GL colours to pixels and finds menu entries by a linear search of MENU_ENTRIES, which
// throws invalid_argument for an unlisted entry. It also builds a key's report line, listing the
// modifiers as Shift, then Ctrl, then Alt. deliveredByte tests Ctrl before Shift, so Ctrl+Shift+a
// gives 1, and it leaves non-letters unchanged. withLineEnds copies text character by character,
// replacing each newline with the given line end.
x11_harness::Rgb pixelOf(const GlColour& colour) {
    return x11_harness::fromUnit(colour.red, colour.green, colour.blue);
}

int menuPosition(MenuEntry entry) {
    for (std::size_t position = 0; position < MENU_ENTRIES.size(); ++position) {
        if (MENU_ENTRIES[position].entry == entry) {
            return static_cast<int>(position);
        }
    }
    throw std::invalid_argument("no such menu entry");
}

const MenuEntryFacts& menuEntry(MenuEntry entry) {
    return MENU_ENTRIES[static_cast<std::size_t>(menuPosition(entry))];
}

std::string keyReportLine(unsigned char key, int x, int y, unsigned modifiers) {
    std::string line = "Billentyu lenyomva, kodja ";
    line += static_cast<char>(key);
    line += ", pozicio (" + std::to_string(x) + "," + std::to_string(y) + "). ";
    if (modifiers & SHIFT) {
        line += "SHIFT lenyomva. ";
    }
    if (modifiers & CTRL) {
        line += "CTRL lenyomva. ";
    }
    if (modifiers & ALT) {
        line += "ALT lenyomva. ";
    }
    return line + "\n";
}

unsigned char deliveredByte(char key, unsigned modifiers) {
    const auto byte = static_cast<unsigned char>(key);
    if (std::isalpha(byte) == 0) {
        return byte;
    }
    if (modifiers & CTRL) {
        return static_cast<unsigned char>(std::toupper(byte) - '@');  // 'A' -> 1
    }
    if (modifiers & SHIFT) {
        return static_cast<unsigned char>(std::toupper(byte));
    }
    return byte;
}

std::string withLineEnds(const std::string& text, const std::string& lineEnd) {
    std::string converted;
    for (const char c : text) {
        converted += c == '\n' ? lineEnd : std::string(1, c);
    }
    return converted;
}

}  // namespace driver
