// SPDX-License-Identifier: MIT
// Catches key reports with wrong text, key byte, position or modifiers, held back, or that quit.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_reports.h"
#include "program_session.h"

namespace e2e {
namespace {

using test_support::KeyCase;
using test_support::nameOf;
using test_support::outputOfKey;

using driver::ALT;
using driver::CTRL;
using driver::keyReportLine;
using driver::KeySymbol;
using driver::NO_MODIFIER;
using driver::ProgramSession;
using driver::sharedDisplay;
using driver::SHIFT;

// What the toolkit delivers for the key a: a capital with Shift, the
// control character 0x01 with Ctrl (Alt adds nothing to the character).
constexpr unsigned char SMALL_A = 'a';
constexpr unsigned char CAPITAL_A = 'A';
constexpr unsigned char CONTROL_A = '\x01';
constexpr unsigned char ESCAPE = '\x1b';

class OneKeyReport : public testing::TestWithParam<KeyCase> {};

TEST_P(OneKeyReport, IsOneExactLineWithThePointerPositionAndTheModifiersHeld) {
    const KeyCase& key = GetParam();
    ProgramSession program(sharedDisplay());

    EXPECT_EQ(outputOfKey(program, key.pointerX, key.pointerY, key.key, key.modifiers),
              x11_harness::printable(
                  keyReportLine(key.delivered, key.pointerX, key.pointerY, key.reported)));
}

// The modifier keys, as held.
constexpr KeySymbol SHIFT_KEY = XK_Shift_L;
constexpr KeySymbol CTRL_KEY = XK_Control_L;
constexpr KeySymbol ALT_KEY = XK_Alt_L;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, OneKeyReport, testing::Values(
    KeyCase{"Plain",  XK_a,      {}, 120,  45, SMALL_A, NO_MODIFIER},
    KeyCase{"Digit",  XK_7,      {},   7, 291, '7',     NO_MODIFIER},
    KeyCase{"Space",  XK_space,  {}, 299,   0, ' ',     NO_MODIFIER},
    KeyCase{"Escape", XK_Escape, {}, 150, 150, ESCAPE,  NO_MODIFIER}),
    nameOf);

// Every combination of the three modifiers, each pressed before the key and
// released after it, as a user holds them. The last is pressed in the
// reverse order and still reported in the fixed order.
INSTANTIATE_TEST_SUITE_P(Modifiers, OneKeyReport, testing::Values(
    KeyCase{"Shift",        XK_a, {SHIFT_KEY},                    120,  45, CAPITAL_A, SHIFT},
    KeyCase{"Ctrl",         XK_a, {CTRL_KEY},                      33, 250, CONTROL_A, CTRL},
    KeyCase{"Alt",          XK_a, {ALT_KEY},                      260,  12, SMALL_A,   ALT},
    KeyCase{"ShiftCtrl",    XK_a, {SHIFT_KEY, CTRL_KEY},            1,   2, CONTROL_A, SHIFT | CTRL},
    KeyCase{"ShiftAlt",     XK_a, {SHIFT_KEY, ALT_KEY},           120,  45, CAPITAL_A, SHIFT | ALT},
    KeyCase{"CtrlAlt",      XK_a, {CTRL_KEY, ALT_KEY},            200, 100, CONTROL_A, CTRL | ALT},
    KeyCase{"AltCtrlShift", XK_a, {ALT_KEY, CTRL_KEY, SHIFT_KEY},  64, 128, CONTROL_A,
            SHIFT | CTRL | ALT}),
    nameOf);
// clang-format on

TEST(KeyReports, EscapeDoesNotQuit) {
    ProgramSession program(sharedDisplay());

    EXPECT_EQ(outputOfKey(program, 10, 20, XK_Escape),
              x11_harness::printable(keyReportLine(ESCAPE, 10, 20)));
    // The marker after Escape was handled, and the program still runs.
    EXPECT_TRUE(program.process().isRunning());
    EXPECT_NO_THROW(program.waitForFrames(1)) << "the program stopped drawing";
}

TEST(KeyReports, ReachesAPipeAtOnce) {
    // Through a pipe the C library holds output back until a flush: the
    // line arrives while the program runs only if each report is flushed.
    driver::SessionOptions options;
    options.console = driver::Console::Pipe;
    ProgramSession program(sharedDisplay(), options);

    EXPECT_EQ(outputOfKey(program, 120, 45, XK_a),
              x11_harness::printable(keyReportLine(SMALL_A, 120, 45)));
}

TEST(KeyReports, OneLinePerKeyInTypingOrder) {
    ProgramSession program(sharedDisplay());
    program.pointAt(50, 60);

    for (const KeySymbol key : std::vector<KeySymbol>{XK_h, XK_e, XK_l, XK_l}) {
        program.type(key);
    }

    std::string expected;
    for (const char key : std::string("hello")) {
        expected += keyReportLine(static_cast<unsigned char>(key), 50, 60);
    }
    EXPECT_EQ(outputOfKey(program, 50, 60, XK_o), x11_harness::printable(expected));
}

}  // namespace
}  // namespace e2e
