// SPDX-License-Identifier: MIT
// The Windows build of the program, run by Wine on the driver's test
// display: how to start it, and Wine's own processes ended between tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_session.h"
#include "test_display.h"

namespace windows_tests {

// Lines on a Windows console end in CR LF: the C runtime's text mode turns
// each "\n" the program writes into "\r\n".
inline const std::string WINDOWS_LINE_END = "\r\n";

// Console text as the Windows build writes it.
std::string asWindowsText(const std::string& text);

// Session options that run the Windows build under Wine, in the test run's
// Wine prefix, with `arguments` for the toolkit. Its console is a pipe, so
// the bytes read are exactly those the C runtime wrote.
driver::SessionOptions underWine(std::vector<std::string> arguments = {});

// The display every Windows test uses: Xvfb with openbox. Without a window
// manager, Wine's windows get no keys until they are clicked.
driver::TestDisplay& wineDisplay();

// Ends every Wine process of the prefix (its server, and the desktop
// process Wine starts beside the program) and waits until they are gone.
// Each test process has its own X server, and a Wine server left from the
// previous test would still be tied to that one's display.
void endWineProcesses();

// A Windows test: no Wine process of an earlier test before it, none left after it.
class UnderWine : public testing::Test {
protected:
    void SetUp() override { endWineProcesses(); }
    void TearDown() override { endWineProcesses(); }
};

}  // namespace windows_tests
