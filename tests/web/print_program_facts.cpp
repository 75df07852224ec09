// SPDX-License-Identifier: MIT
// Prints, as JSON, what the browser tests expect of the program: the facts
// the program driver keeps (title, window size, menu, console lines, colours,
// the scene's geometry, the view step), so that the tests in JavaScript hold
// no copy of their own. Run at build time.
#include <cstdio>
#include <string>
#include <vector>

#include "program_facts.h"

namespace {

// The key presses the browser tests make, all with the pointer at POINTER.
struct KeyCase {
    const char* name;  // as the tests name it
    unsigned char byte;
    unsigned modifiers;
};

constexpr int POINTER_X = 120;
constexpr int POINTER_Y = 45;
constexpr unsigned char ESCAPE = 27;

std::vector<KeyCase> keyCases() {
    using driver::ALT;
    using driver::CTRL;
    using driver::deliveredByte;
    using driver::NO_MODIFIER;
    using driver::SHIFT;
    return {
        {"a", deliveredByte('a', NO_MODIFIER), NO_MODIFIER},
        {"Shift+A", deliveredByte('a', SHIFT), SHIFT},
        {"Ctrl+A", deliveredByte('a', CTRL), CTRL},
        {"Alt+a", deliveredByte('a', ALT), ALT},
        {"Escape", ESCAPE, NO_MODIFIER},
    };
}

// A JSON string: quotes, backslashes and control bytes escaped.
std::string json(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// A JSON number, as short as it goes: 17.5, not 17.500000.
std::string json(double number) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", number);
    return text;
}

std::string json(const x11_harness::Rgb& colour) {
    return "[" + std::to_string(colour.red) + ", " + std::to_string(colour.green) + ", " +
           std::to_string(colour.blue) + "]";
}

std::string menuEntries() {
    std::string list;
    for (const auto& entry : driver::MENU_ENTRIES) {
        list += list.empty() ? "" : ", ";
        list += "{\"label\": " + json(entry.label) + ", \"value\": " + std::to_string(entry.value) +
                "}";
    }
    return "[" + list + "]";
}

// Where the tests find each entry in the menu, 0 for the top one.
std::string menuPositions() {
    using driver::MenuEntry;
    return "{\"toggleFill\": " + std::to_string(driver::menuPosition(MenuEntry::ToggleFill)) +
           ", \"exit\": " + std::to_string(driver::menuPosition(MenuEntry::Exit)) + "}";
}

std::string keyReports() {
    std::string reports;
    for (const KeyCase& key : keyCases()) {
        reports += reports.empty() ? "" : ",\n    ";
        reports += json(key.name) + ": " +
                   json(driver::keyReportLine(key.byte, POINTER_X, POINTER_Y, key.modifiers));
    }
    return "{\n    " + reports + "\n  }";
}

// The sizes the tests measure the solids by, and the figure's orbit, in scene units.
std::string sceneGeometry() {
    return "{\"visibleUnits\": " + json(driver::VISIBLE_UNITS) +
           ", \"orbitRadius\": " + json(driver::ORBIT_RADIUS) +
           ",\n    \"trunk\": {\"halfWidth\": " + json(driver::TRUNK_HALF_WIDTH) +
           ", \"halfHeight\": " + json(driver::TRUNK_HALF_HEIGHT) + "}" +
           ",\n    \"body\": {\"halfHeight\": " + json(driver::BODY_HALF_HEIGHT) +
           ", \"halfDepth\": " + json(driver::BODY_HALF_DEPTH) + "}}";
}

}  // namespace

int main() {
    std::printf("{\n");
    std::printf("  \"title\": %s,\n", json(driver::WINDOW_TITLE).c_str());
    std::printf("  \"toolkitDefaultSide\": %d,\n", driver::TOOLKIT_DEFAULT_SIDE);
    std::printf("  \"timerPeriodMs\": %lld,\n",
                static_cast<long long>(driver::FRAME_PERIOD.count()));
    std::printf("  \"menuEntries\": %s,\n", menuEntries().c_str());
    std::printf("  \"menuPositions\": %s,\n", menuPositions().c_str());
    std::printf("  \"toggleLine\": %s,\n", json(driver::TOGGLE_LINE).c_str());
    std::printf("  \"pointer\": {\"x\": %d, \"y\": %d},\n", POINTER_X, POINTER_Y);
    std::printf("  \"keyReports\": %s,\n", keyReports().c_str());
    std::printf("  \"colours\": {\"background\": %s, \"trunk\": %s, \"body\": %s, \"cone\": %s},\n",
                json(driver::BACKGROUND).c_str(), json(driver::TRUNK_GREEN).c_str(),
                json(driver::BODY_WHITE).c_str(), json(driver::CONE_RED).c_str());
    std::printf("  \"channelTolerance\": %d,\n", driver::COLOUR_TOLERANCE);
    std::printf("  \"scene\": %s,\n", sceneGeometry().c_str());
    std::printf("  \"viewStepDeg\": %s\n", json(driver::VIEW_STEP_DEG).c_str());
    std::printf("}\n");
    return 0;
}
