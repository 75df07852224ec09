// SPDX-License-Identifier: MIT
// A short end-to-end scenario for running the program under a checker such
// as valgrind: the program starts under the command given here, draws, reports
// keys, turns the view, toggles the drawing mode twice, is resized and ends
// through its menu. Exits with the program's own exit status (a checker's
// error status comes through), or 1 if the scenario itself failed.
//
//   glut_alap_memcheck_scenario [--program PATH] [CHECKER ARGUMENTS...]
//   e.g. glut_alap_memcheck_scenario valgrind --tool=memcheck --error-exitcode=99
#include <X11/keysym.h>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "console_text.h"
#include "key_strokes.h"
#include "program_session.h"
#include "scene_model.h"
#include "x_windows.h"

namespace reliability {
namespace {

constexpr int WINDOW_SIDE = 300;

void step(const char* what) {
    std::printf("scenario: %s\n", what);
    std::fflush(stdout);
}

// The checker's command line, and the program if one is named.
driver::SessionOptions optionsFrom(int argc, char** argv) {
    driver::SessionOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--program" && i + 1 < argc) {
            options.program = argv[++i];
        } else {
            options.wrapper.push_back(argument);
        }
    }
    return options;
}

void expectOutput(driver::ProgramSession& program, const std::string& expected) {
    const std::string mismatch = lineMismatch(expected, outputOnceComplete(program, expected));
    if (!mismatch.empty()) {
        throw std::runtime_error("console output: " + mismatch + "; " + stateOf(program));
    }
}

// Waits for a frame of a `width` x `height` window that shows the trunk in
// its place, undistorted.
void expectTrunkAt(driver::ProgramSession& program, int width, int height) {
    const driver::SceneView scene(width, height);
    const auto trunkOf = [](const x11_harness::RgbImage& image) {
        return x11_harness::boundingBox(image, driver::TRUNK_GREEN, driver::COLOUR_TOLERANCE);
    };
    const auto picture = program.pictureWhere([&](const x11_harness::RgbImage& image) {
        return driver::compareEdges(trunkOf(image), driver::trunkOutline(), scene).matches;
    });
    const auto edges = driver::compareEdges(trunkOf(picture), driver::trunkOutline(), scene);
    if (!edges.matches) {
        throw std::runtime_error("the trunk is not where it belongs: " + edges.report);
    }
}

int run(int argc, char** argv) {
    driver::TestDisplay display;
    driver::SessionOptions options = optionsFrom(argc, argv);
    const std::string side = std::to_string(WINDOW_SIDE);
    options.arguments = {"-geometry", side + "x" + side + "+0+0"};
    step("starting, waiting for the first frame");
    driver::ProgramSession program(display, options);

    step("typing");
    const auto strokes = driver::strokeSequence(20, WINDOW_SIDE, WINDOW_SIDE);
    std::string expected;
    for (const driver::KeyStroke& stroke : strokes) {
        expected += driver::reportLineOf(stroke);
    }
    driver::sendStrokes(program.x(), program.window(), strokes);
    expectOutput(program, expected);

    step("turning the view");
    driver::sendKeys(program.x(), {XK_Up, XK_Up, XK_Left, XK_Down, XK_Right, XK_Right, XK_F1});

    step("toggling the drawing mode twice");
    program.pointAt(WINDOW_SIDE / 2, WINDOW_SIDE / 2);
    for (int toggle = 0; toggle < 2; ++toggle) {
        program.chooseFromMenu(driver::MenuEntry::ToggleFill);
        expected += driver::TOGGLE_LINE;
        expectOutput(program, expected);
    }

    step("resizing");
    for (const auto& [width, height] :
         std::vector<std::pair<int, int>>{{1, 1}, {500, 200}, {300, 300}}) {
        x11_harness::resizeWindow(program.x(), program.window(), width, height);
    }
    expectTrunkAt(program, 300, 300);

    step("ending through the menu");
    // The last choice left the pointer on its menu entry, which the tiny
    // sizes had left outside the window.
    program.pointAt(WINDOW_SIDE / 2, WINDOW_SIDE / 2);
    program.chooseFromMenu(driver::MenuEntry::Exit);
    const auto status = program.waitForExit();
    std::printf("scenario: the program %s\n", status.describe().c_str());
    if (const std::string mismatch = lineMismatch(expected, program.process().output());
        !mismatch.empty()) {
        std::printf("scenario: console output: %s\n", mismatch.c_str());
        return 1;
    }
    std::fputs(program.process().errorOutput().c_str(), stderr);
    return status.exitedNormally ? status.code : 128 + status.code;
}

}  // namespace
}  // namespace reliability

int main(int argc, char** argv) {
    try {
        return reliability::run(argc, argv);
    } catch (const std::exception& error) {
        std::printf("scenario failed: %s\n", error.what());
        return 1;
    }
}
