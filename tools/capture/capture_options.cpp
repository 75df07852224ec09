// SPDX-License-Identifier: MIT
#include "capture_options.h"

#include <X11/Xlib.h>

#include <sstream>
#include <string_view>

#include "program_facts.h"

namespace capture {
namespace {

// The frame count is held in memory before encoding: a bound keeps a typo
// such as 30000 from filling it (1000 frames of 300x300 pixels: 270 MB).
constexpr int MAX_FRAMES = 1000;

// Accepts the text only if std::stoi used every character and the value lies from 1 to MAX_FRAMES.
// "12x" stops at used = 2 of 3 characters, so it fails, and "0" or "1001" fail the range test.
int parseFrameCount(const std::string& text) {
    std::size_t used = 0;
    int count = 0;
    try {
        count = std::stoi(text, &used);
    } catch (const std::exception&) {
        // Text with no leading number, or one too large for an int, throws here. Setting used to 0
        // makes the test below reject it. Empty text passes the length test (0 == 0), but count
        // stays 0, so the range test rejects it.
        used = 0;
    }
    if (used != text.size() || count < 1 || count > MAX_FRAMES) {
        throw UsageError("--frames needs a whole number from 1 to " + std::to_string(MAX_FRAMES) +
                         ", not \"" + text + "\"");
    }
    return count;
}

// X's own names: Up, Down, Left, Right, a, Escape, F1, ...
x11_harness::KeySymbol parseKey(const std::string& name) {
    const KeySym key = XStringToKeysym(name.c_str());
    if (key == NoSymbol) {
        throw UsageError("--key: X knows no key named \"" + name + "\" (try Up, Left, a, F1)");
    }
    return key;
}

}  // namespace

// Options are read in order. A repeated --frames, --out or --program keeps its last value, while
// each --key is added to the list. --help does not stop the parse, so a bad option after it still
// throws.
CaptureOptions parseOptions(int argc, const char* const* argv, const std::string& defaultProgram) {
    CaptureOptions options;
    options.program = defaultProgram;
    int index = 1;
    // The value after an option such as --frames.
    const auto valueOf = [&](std::string_view option) -> std::string {
        // Moves the shared index past the value, so the loop's ++index lands on the next option.
        // With "--out" as the last argument, index + 1 equals argc and the option throws instead
        // of reading past argv.
        if (index + 1 >= argc) {
            throw UsageError(std::string(option) + " needs a value");
        }
        return argv[++index];
    };
    for (; index < argc; ++index) {
        const std::string_view argument = argv[index];
        // Everything after "--" is copied as given, even words that look like the tool's own
        // options. A trailing "--" leaves programArguments empty.
        if (argument == "--") {
            options.programArguments.assign(argv + index + 1, argv + argc);
            break;
        }
        if (argument == "--help") {
            options.helpWanted = true;
        } else if (argument == "--frames") {
            options.frames = parseFrameCount(valueOf(argument));
        } else if (argument == "--out") {
            options.outputDirectory = valueOf(argument);
        } else if (argument == "--key") {
            options.keys.push_back(parseKey(valueOf(argument)));
        } else if (argument == "--wireframe") {
            options.toggleFill = true;
        } else if (argument == "--program") {
            options.program = valueOf(argument);
        } else {
            throw UsageError("unknown option \"" + std::string(argument) +
                             "\"; options for the program go after \"--\"");
        }
    }
    return options;
}

// The defaults come from a fresh CaptureOptions, so the text follows the struct's initial values.
std::string usageText() {
    const CaptureOptions defaults;
    // The playing time below multiplies frames by the period before dividing by 1000. At a period
    // of 40 ms, 30 frames would print 1.2 s.
    const auto period = driver::FRAME_PERIOD.count();
    const auto& toggle = driver::menuEntry(driver::MenuEntry::ToggleFill);
    std::ostringstream text;
    text << "usage: glut-alap-capture [options] [-- program options]\n"
         << "\n"
         << "Starts the program on a private virtual X server (Xvfb), optionally sends\n"
         << "input, then records the frames it draws, one per animation step (" << period
         << " ms),\n"
         << "as PNG files and an animated GIF.\n"
         << "\n"
         << "  --frames N      frames to record (default " << defaults.frames << ", that is "
         << static_cast<double>(defaults.frames * period) / 1000.0 << " s)\n"
         << "  --out DIR       where to write frame-NN.png and animation.gif (default "
         << defaults.outputDirectory << ")\n"
         << "  --key NAME      tap this key before recording, by its X name: Up, Down, Left,\n"
         << "                  Right, a, F1, ...; may be given more than once\n"
         << "  --wireframe     choose \"" << toggle.label << "\" in the pop-up menu\n"
         << "                  before recording, so the scene is drawn as outlines\n"
         << "  --program PATH  the program to run (default: the one built beside this tool)\n"
         << "  --help          show this text\n"
         << "  -- OPTIONS      everything after -- goes to the program, e.g. -geometry 400x300\n";
    return text.str();
}

}  // namespace capture
