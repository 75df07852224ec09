// SPDX-License-Identifier: MIT
// Prints, one "name=value" a line, the facts about the program that
// capture_test.sh checks the capture tool's files against, from the
// driver, so that the script holds no copy of its own.
#include <cstdio>

#include "program_facts.h"

int main() {
    const x11_harness::Rgb& green = driver::TRUNK_GREEN;
    // As ImageMagick writes a colour: #RRGGBB.
    std::printf("trunk_green=#%02X%02X%02X\n", unsigned{green.red}, unsigned{green.green},
                unsigned{green.blue});
    // A GIF stores each frame's delay in hundredths of a second.
    std::printf("frame_delay_cs=%lld\n", static_cast<long long>(driver::FRAME_PERIOD.count() / 10));
    // The arrow key presses that turn the scene by a quarter turn.
    std::printf("quarter_turn_presses=%d\n", static_cast<int>(90.0 / driver::VIEW_STEP_DEG));
    return 0;
}
