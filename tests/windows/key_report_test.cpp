// SPDX-License-Identifier: MIT
// Catches key reports of the Windows build with wrong bytes, position, modifiers or line ends.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_session.h"
#include "wine_program.h"

namespace windows_tests {
namespace {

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

struct KeyCase {
    std::string name;
    KeySymbol key;
    std::vector<KeySymbol> modifiers;  // held, in this order
    int pointerX;
    int pointerY;
    unsigned char delivered;  // the byte the toolkit hands the program
    unsigned reported;        // the modifiers the report must list
};

std::string nameOf(const testing::TestParamInfo<KeyCase>& info) { return info.param.name; }
void PrintTo(const KeyCase& keyCase, std::ostream* out) { *out << keyCase.name; }

// Types `key` with `modifiers` held, then a full stop as a marker, and
// returns the output before the marker's report: all the key caused,
// however many lines that is.
std::string outputOfKey(ProgramSession& program, int x, int y, KeySymbol key,
                        const std::vector<KeySymbol>& modifiers) {
    program.pointAt(x, y);
    program.type(key, modifiers);
    program.type(XK_period);
    const std::string marker = asWindowsText(keyReportLine('.', x, y));
    const std::string output =
        program.waitForOutput("the marker's report", [&marker](const std::string& text) {
            return text.size() >= marker.size() &&
                   text.compare(text.size() - marker.size(), marker.size(), marker) == 0;
        });
    return x11_harness::printable(output.substr(0, output.size() - marker.size()));
}

class KeyReportUnderWine : public UnderWine, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyReportUnderWine, IsOneExactLineEndingInCrLf) {
    const KeyCase& key = GetParam();
    ProgramSession program(wineDisplay(), underWine());

    EXPECT_EQ(outputOfKey(program, key.pointerX, key.pointerY, key.key, key.modifiers),
              x11_harness::printable(asWindowsText(
                  keyReportLine(key.delivered, key.pointerX, key.pointerY, key.reported))));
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

    EXPECT_EQ(outputOfKey(program, 200, 100, XK_a, {CTRL_KEY, ALT_KEY}), "");
}

}  // namespace
}  // namespace windows_tests
