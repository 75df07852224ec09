// SPDX-License-Identifier: MIT
// Catches key reports with wrong text, key byte, position, modifiers or line
// ends, reports held back or written for keys that have none, and keys that quit.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_reports.h"
#include "platform.h"

namespace e2e {
namespace {

using driver::ALT;
using driver::CTRL;
using driver::keyReportLine;
using driver::KeySymbol;
using driver::NO_MODIFIER;
using driver::ProgramSession;
using driver::SHIFT;

// The modifier keys, as held.
constexpr KeySymbol SHIFT_KEY = XK_Shift_L;
constexpr KeySymbol CTRL_KEY = XK_Control_L;
constexpr KeySymbol ALT_KEY = XK_Alt_L;

// One key press as a user makes it, and the report it must bring.
struct KeyCase {
    KeySymbol key;
    std::vector<KeySymbol> modifiers;  // held, in this order
    int pointerX;
    int pointerY;
    unsigned char delivered;  // the byte the toolkit hands the program
    unsigned reported;        // the modifiers the report must list
};

// The console text the press must bring on the platform: its line, or
// nothing where Windows takes Ctrl and Alt together for AltGr.
std::string expectedReport(const Platform& platform, const KeyCase& key) {
    if (platform.ctrlAltIsAltGr && (key.reported & CTRL) != 0 && (key.reported & ALT) != 0) {
        return "";
    }
    return x11_harness::printable(consoleText(
        platform, keyReportLine(key.delivered, key.pointerX, key.pointerY, key.reported)));
}

using KeyReports = RowOnPlatform<KeyCase>;

TEST_P(KeyReports, IsOneExactLineWithThePointerPositionAndTheModifiersHeld) {
    const auto& [platform, key] = GetParam();
    ProgramSession program(displayOf(platform), sessionOn(platform));

    EXPECT_EQ(
        outputOfKey(program, key.pointerX, key.pointerY, key.key, key.modifiers, platform.lineEnd),
        expectedReport(platform, key));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Plain,  KeyReports, testing::ValuesIn(onEachPlatform(KeyCase{XK_a,      {}, 120,  45, 'a',    NO_MODIFIER})), PlatformName());
INSTANTIATE_TEST_SUITE_P(Digit,  KeyReports, testing::ValuesIn(onEachPlatform(KeyCase{XK_7,      {},   7, 291, '7',    NO_MODIFIER})), PlatformName());
INSTANTIATE_TEST_SUITE_P(Space,  KeyReports, testing::ValuesIn(onEachPlatform(KeyCase{XK_space,  {}, 299,   0, ' ',    NO_MODIFIER})), PlatformName());
INSTANTIATE_TEST_SUITE_P(Escape, KeyReports, testing::ValuesIn(onEachPlatform(KeyCase{XK_Escape, {}, 150, 150, '\x1b', NO_MODIFIER})), PlatformName());

// Every combination of the three modifiers, each pressed before the key and
// released after it, as a user holds them: with Shift the toolkit delivers
// a capital, with Ctrl the control character (Ctrl+A is 1), and Alt adds
// nothing to the character.
// The last is pressed in the reverse order and still reported in the fixed
// order.
INSTANTIATE_TEST_SUITE_P(Shift,        KeyReports, testing::ValuesIn(onEachPlatform(KeyCase{XK_a, {SHIFT_KEY},                   120,  45, 'A',    SHIFT})), PlatformName());
INSTANTIATE_TEST_SUITE_P(Ctrl,         KeyReports, testing::ValuesIn(onEachPlatform(KeyCase{XK_a, {CTRL_KEY},                     33, 250, '\x01', CTRL})), PlatformName());
INSTANTIATE_TEST_SUITE_P(Alt,          KeyReports, testing::ValuesIn(onEachPlatform(KeyCase{XK_a, {ALT_KEY},                     260,  12, 'a',    ALT})), PlatformName());
INSTANTIATE_TEST_SUITE_P(ShiftCtrl,    KeyReports, testing::ValuesIn(onEachPlatform(KeyCase{XK_b, {SHIFT_KEY, CTRL_KEY},           1,   2, '\x02', SHIFT | CTRL})), PlatformName());
INSTANTIATE_TEST_SUITE_P(ShiftAlt,     KeyReports, testing::ValuesIn(onEachPlatform(KeyCase{XK_c, {SHIFT_KEY, ALT_KEY},          200, 100, 'C',    SHIFT | ALT})), PlatformName());
INSTANTIATE_TEST_SUITE_P(CtrlAlt,      KeyReports, testing::ValuesIn(onEachPlatform(KeyCase{XK_a, {CTRL_KEY, ALT_KEY},           200, 100, '\x01', CTRL | ALT})), PlatformName());
INSTANTIATE_TEST_SUITE_P(AltCtrlShift, KeyReports, testing::ValuesIn(onEachPlatform(KeyCase{XK_a, {ALT_KEY, CTRL_KEY, SHIFT_KEY}, 64, 128, '\x01', SHIFT | CTRL | ALT})), PlatformName());
// clang-format on

using KeyReporting = OnPlatform;

TEST_P(KeyReporting, EscapeDoesNotQuit) {
    ProgramSession program(displayOf(GetParam()), sessionOn(GetParam()));

    EXPECT_EQ(outputOfKey(program, 10, 20, XK_Escape, {}, GetParam().lineEnd),
              x11_harness::printable(consoleText(GetParam(), keyReportLine('\x1b', 10, 20))));
    // The marker after Escape was handled, and the program still runs.
    EXPECT_TRUE(program.process().isRunning());
    EXPECT_NO_THROW(program.waitForFrames(1)) << "the program stopped drawing";
}

TEST_P(KeyReporting, ReachesAPipeAtOnce) {
    // Through a pipe the C library holds output back until a flush: the
    // line arrives while the program runs only if each report is flushed.
    driver::SessionOptions options = sessionOn(GetParam());
    options.console = driver::Console::Pipe;
    ProgramSession program(displayOf(GetParam()), options);

    EXPECT_EQ(outputOfKey(program, 120, 45, XK_a, {}, GetParam().lineEnd),
              x11_harness::printable(consoleText(GetParam(), keyReportLine('a', 120, 45))));
}

TEST_P(KeyReporting, OneLinePerKeyInTypingOrder) {
    ProgramSession program(displayOf(GetParam()), sessionOn(GetParam()));
    program.pointAt(50, 60);

    for (const KeySymbol key : std::vector<KeySymbol>{XK_h, XK_e, XK_l, XK_l}) {
        program.type(key);
    }

    std::string expected;
    for (const char key : std::string("hello")) {
        expected += keyReportLine(static_cast<unsigned char>(key), 50, 60);
    }
    EXPECT_EQ(outputOfKey(program, 50, 60, XK_o, {}, GetParam().lineEnd),
              x11_harness::printable(consoleText(GetParam(), expected)));
}

// Arrows, function keys and the other special keys turn the view or do
// nothing, but are never reported: only the marker's line comes.
TEST_P(KeyReporting, SpecialKeysReportNothing) {
    ProgramSession program(displayOf(GetParam()), sessionOn(GetParam()));
    program.pointAt(30, 40);

    for (const KeySymbol key : std::vector<KeySymbol>{XK_Up, XK_Down, XK_Left, XK_Right, XK_F1,
                                                      XK_F12, XK_Page_Up, XK_Home}) {
        program.type(key);
    }

    EXPECT_EQ(outputOfKey(program, 30, 40, XK_Insert, {}, GetParam().lineEnd), "");
}

INSTANTIATE_TEST_SUITE_P(Platforms, KeyReporting, testing::ValuesIn(suitePlatforms()),
                         PlatformName());

}  // namespace
}  // namespace e2e
