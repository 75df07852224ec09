// SPDX-License-Identifier: MIT
// Catches key reports of the Windows build with wrong bytes, position, modifiers or line ends.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_reports.h"
#include "program_session.h"
#include "wine_program.h"

namespace windows_tests {
namespace {

using test_support::KeyCase;
using test_support::nameOf;
using test_support::outputOfKey;

using driver::ALT;
using driver::CTRL;
using driver::deliveredByte;
using driver::keyReportLine;
using driver::KeySymbol;
using driver::NO_MODIFIER;
using driver::ProgramSession;
using driver::SHIFT;

constexpr unsigned char ESCAPE = '\x1b';

// The modifier keys, as held.
constexpr KeySymbol SHIFT_KEY = XK_Shift_L;
constexpr KeySymbol CTRL_KEY = XK_Control_L;
constexpr KeySymbol ALT_KEY = XK_Alt_L;

class KeyReportUnderWine : public UnderWine, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyReportUnderWine, IsOneExactLineEndingInCrLf) {
    const KeyCase& key = GetParam();
    ProgramSession program(wineDisplay(), underWine());

    EXPECT_EQ(
        outputOfKey(program, key.pointerX, key.pointerY, key.key, key.modifiers, WINDOWS_LINE_END),
        x11_harness::printable(
            asWindowsText(keyReportLine(key.delivered, key.pointerX, key.pointerY, key.reported))));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, KeyReportUnderWine, testing::Values(
    KeyCase{"Plain",     XK_a,      {},                   120,  45, 'a',    NO_MODIFIER},
    KeyCase{"Digit",     XK_7,      {},                     7, 291, '7',    NO_MODIFIER},
    KeyCase{"Escape",    XK_Escape, {},                   150, 150, ESCAPE, NO_MODIFIER},
    KeyCase{"Shift",     XK_a,      {SHIFT_KEY},          120,  45, deliveredByte('a', SHIFT), SHIFT},
    KeyCase{"Ctrl",      XK_a,      {CTRL_KEY},            33, 250, deliveredByte('a', CTRL),  CTRL},
    KeyCase{"Alt",       XK_a,      {ALT_KEY},            260,  12, deliveredByte('a', ALT),   ALT},
    KeyCase{"ShiftCtrl", XK_b,      {SHIFT_KEY, CTRL_KEY},  1,   2, deliveredByte('b', SHIFT | CTRL), SHIFT | CTRL},
    KeyCase{"ShiftAlt",  XK_c,      {SHIFT_KEY, ALT_KEY}, 200, 100, deliveredByte('c', SHIFT | ALT),  SHIFT | ALT}),
    nameOf);
// clang-format on

// Windows takes Ctrl+Alt for AltGr, which gives no character with a letter
// that has no third meaning on the keyboard: the toolkit is handed no key
// and nothing is reported (elsewhere the report says CTRL and ALT).
TEST_F(UnderWine, CtrlAltWithALetterIsAltGrAndReportsNothing) {
    ProgramSession program(wineDisplay(), underWine());

    EXPECT_EQ(outputOfKey(program, 200, 100, XK_a, {CTRL_KEY, ALT_KEY}, WINDOWS_LINE_END), "");
}

}  // namespace
}  // namespace windows_tests
