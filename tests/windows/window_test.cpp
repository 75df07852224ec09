// SPDX-License-Identifier: MIT
// Catches a wrong window title or size of the Windows build, or toolkit options it ignores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_session.h"
#include "window_checks.h"
#include "wine_program.h"

namespace windows_tests {
namespace {

using driver::ProgramSession;

TEST_F(UnderWine, WindowIsTitledGlutAlapWithTheToolkitsDefaultSize) {
    const driver::SessionOptions wine = underWine();
    std::vector<std::string> command = wine.wrapper;
    command.push_back(wine.program);
    test_support::expectOneTitledWindowOfDefaultSize(wineDisplay(), command, wine.environment);
}

TEST_F(UnderWine, WindowTakesItsSizeFromTheGeometryOption) {
    ProgramSession program(wineDisplay(), underWine({"-geometry", "420x260"}));

    const auto geometry = program.geometry();
    EXPECT_EQ(geometry.width, 420);
    EXPECT_EQ(geometry.height, 260);
}

}  // namespace
}  // namespace windows_tests
