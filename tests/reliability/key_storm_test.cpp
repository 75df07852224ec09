// SPDX-License-Identifier: MIT
// Catches key reports lost, reordered, merged or written with the wrong key, position or modifiers
// when keys arrive far faster than the program draws, on a terminal and through a pipe (where only
// an explicit flush sends a line out).
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "key_strokes.h"
#include "program_session.h"
#include "reliability_checks.h"

namespace reliability {
namespace {

using driver::ALT;
using driver::Console;
using driver::CTRL;
using driver::KeyStroke;
using driver::SHIFT;

constexpr int STORM_KEYS = 2400;

// Every mix of Shift, Ctrl and Alt, plain first.
constexpr std::array<unsigned, 8> MODIFIER_MIXES{
    driver::NO_MODIFIER, SHIFT,       CTRL,       ALT,
    SHIFT | CTRL,        SHIFT | ALT, CTRL | ALT, SHIFT | CTRL | ALT};

// The letters of `strokes` held with each mix of modifiers in turn. Digits
// stay plain: with Ctrl, the byte a digit gives depends on the keyboard map.
std::vector<KeyStroke> withEveryModifierMix(std::vector<KeyStroke> strokes) {
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        if (std::isalpha(static_cast<unsigned char>(strokes[i].key)) != 0) {
            strokes[i].modifiers = MODIFIER_MIXES[i % MODIFIER_MIXES.size()];
        }
    }
    return strokes;
}

std::string nameOf(const testing::TestParamInfo<Console>& info) {
    return info.param == Console::Terminal ? "Terminal" : "Pipe";
}

class KeyStorm : public testing::TestWithParam<Console> {};

TEST_P(KeyStorm, EveryReportArrivesInOrderWithItsKeyPositionAndModifiers) {
    driver::SessionOptions options;
    options.console = GetParam();
    driver::ProgramSession program(driver::sharedDisplay(), options);
    const auto window = program.geometry();
    const auto strokes =
        withEveryModifierMix(driver::strokeSequence(STORM_KEYS, window.width, window.height));
    std::string expected;
    for (const KeyStroke& stroke : strokes) {
        expected += driver::reportLineOf(stroke);
    }

    driver::sendStrokes(program.x(), program.window(), strokes);

    EXPECT_TRUE(sameLines(expected, outputOnceComplete(program, expected)));
    EXPECT_TRUE(program.process().isRunning()) << stateOf(program);
}

INSTANTIATE_TEST_SUITE_P(Console, KeyStorm, testing::Values(Console::Terminal, Console::Pipe),
                         nameOf);

}  // namespace
}  // namespace reliability
