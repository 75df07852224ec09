// SPDX-License-Identifier: MIT
#include "recorder.h"

#include <stdexcept>

#include "program_session.h"
#include "x_input.h"

namespace capture {
namespace {

using x11_harness::RgbImage;

driver::SessionOptions sessionOptions(const CaptureOptions& options) {
    driver::SessionOptions session;
    session.program = options.program;
    session.arguments = options.programArguments;
    // As when started from a text console: each line arrives as it is written.
    session.console = driver::Console::Terminal;
    return session;
}

// The program reads input between two frames, so the first new frame after
// the input may still have been drawn without it; the second one has it.
// The menu's choice is confirmed by its console line first.
void sendInput(driver::ProgramSession& program, const CaptureOptions& options) {
    for (const x11_harness::KeySymbol key : options.keys) {
        program.type(key);
    }
    if (options.toggleFill) {
        program.chooseFromMenu(driver::MenuEntry::ToggleFill);
        program.waitForOutput("the menu choice's console line", [](const std::string& output) {
            return output.find(driver::TOGGLE_LINE) != std::string::npos;
        });
    }
    program.waitForFrames(2);
}

// Every animation step moves the figure, so each frame differs from the one
// before it; a redraw of the same picture for the window system is skipped.
RgbImage nextFrame(driver::ProgramSession& program, const RgbImage& previous) {
    for (;;) {
        RgbImage next = program.waitForFrames(1).image;
        if (next != previous) {
            return next;
        }
    }
}

Recording recordRunningProgram(driver::ProgramSession& program, const CaptureOptions& options) {
    Recording recording;
    if (!options.keys.empty() || options.toggleFill) {
        sendInput(program, options);
        recording.frames.push_back(program.captureFrame().image);
    } else {
        // With no input the recording starts at the program's first frame.
        recording.frames.push_back(program.firstPicture().image);
    }
    while (recording.frames.size() < static_cast<std::size_t>(options.frames)) {
        recording.frames.push_back(nextFrame(program, recording.frames.back()));
    }
    recording.consoleOutput = program.process().output();
    return recording;
}

}  // namespace

Recording recordProgram(const CaptureOptions& options) {
    driver::TestDisplay display;
    driver::ProgramSession program(display, sessionOptions(options));
    try {
        return recordRunningProgram(program, options);
    } catch (const std::exception& error) {
        std::string report = error.what();
        if (const auto status = program.process().exitStatus()) {
            report += "\nthe program " + status->describe();
        }
        const std::string errors = program.process().errorOutput();
        if (!errors.empty()) {
            report += "\nits error output:\n" + x11_harness::printable(errors);
        }
        throw std::runtime_error(report);
    }
}

}  // namespace capture
