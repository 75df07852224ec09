// SPDX-License-Identifier: MIT
#include "program_session.h"

#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "x_capture.h"
#include "x_input.h"

namespace driver {
namespace {

// The key pictureAfterPendingInput types: an ordinary key, which the
// program only reports and which changes nothing on screen.
constexpr KeySymbol MARKER_KEY = XK_period;

// How long the pointer rests on a menu entry that is not lit before it moves again.
constexpr x11_harness::Milliseconds POINTER_NUDGE_INTERVAL{250};

// How often start-up checks whether the program is still alive.
constexpr x11_harness::Milliseconds LIFE_CHECK{100};

x11_harness::ProcessOptions processOptions(const TestDisplay& display,
                                           const SessionOptions& options) {
    x11_harness::ProcessOptions process;
    process.arguments = options.wrapper;
    process.arguments.push_back(options.program.empty() ? programPath() : options.program);
    process.arguments.insert(process.arguments.end(), options.arguments.begin(),
                             options.arguments.end());
    process.environment = display.clientEnvironment();
    process.environment.insert(process.environment.end(), options.environment.begin(),
                               options.environment.end());
    process.console = options.console;
    process.outputFile = options.outputFile;
    process.closeErrorOutput = options.closeErrorOutput;
    return process;
}

// Where a window `length` pixels long goes along a screen axis of `screen`
// pixels: where it is, unless it starts before the screen. One longer than
// the screen is centred instead, so that its middle, where the scene is,
// shows.
int placedAlong(int position, int length, int screen) {
    return length > screen ? (screen - length) / 2 : std::max(position, 0);
}

const std::string& windowTitleOf(const SessionOptions& options) {
    return options.windowTitle.empty() ? WINDOW_TITLE : options.windowTitle;
}

bool showsTrunk(const RgbImage& picture) {
    return x11_harness::countNear(picture, TRUNK_GREEN, COLOUR_TOLERANCE) > 0;
}

std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

std::string programPath() {
    const char* chosen = std::getenv("GLUT_ALAP_PROGRAM");
    return chosen != nullptr && *chosen != '\0' ? chosen : GLUT_ALAP_BUILT_PROGRAM;
}

HeldClock::HeldClock() {
    char pattern[] = "/tmp/glut-alap-clock-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        throw std::runtime_error("cannot make a folder for the program's clock");
    }
    directory_ = pattern;
    write();
}

HeldClock::~HeldClock() {
    std::remove((directory_ + "/clock").c_str());
    ::rmdir(directory_.c_str());
}

std::vector<std::string> HeldClock::environment() const {
    std::string preload = GLUT_ALAP_FAKETIME_LIBRARY;
    if (const char* already = std::getenv("LD_PRELOAD"); already != nullptr && *already != '\0') {
        preload += std::string(":") + already;
    }
    // The file is read again at every look at the clock.
    return {"LD_PRELOAD=" + preload, "FAKETIME_TIMESTAMP_FILE=" + directory_ + "/clock",
            "FAKETIME_NO_CACHE=1"};
}

void HeldClock::advanceBy(std::chrono::milliseconds step) {
    elapsed_ += step;
    write();
}

// "+S.mmm x0": the real time shifted by S seconds and then running at speed
// zero, that is, standing still at the start plus S. Written beside the
// clock and renamed over it, so the program never reads half a line.
void HeldClock::write() const {
    char line[64];
    std::snprintf(line, sizeof line, "+%lld.%03lld x0\n",
                  static_cast<long long>(elapsed_.count() / 1000),
                  static_cast<long long>(elapsed_.count() % 1000));
    const std::string next = directory_ + "/clock.next";
    std::FILE* file = std::fopen(next.c_str(), "w");
    if (file == nullptr || std::fputs(line, file) < 0 || std::fclose(file) != 0) {
        throw std::runtime_error("cannot write the program's clock in " + directory_);
    }
    if (std::rename(next.c_str(), (directory_ + "/clock").c_str()) != 0) {
        throw std::runtime_error("cannot set the program's clock in " + directory_);
    }
}

SessionOptions withArguments(std::vector<std::string> arguments) {
    SessionOptions options;
    options.arguments = std::move(arguments);
    return options;
}

ProgramSession::ProgramSession(TestDisplay& display, SessionOptions options)
    : display_(display),
      options_(std::move(options)),
      timeouts_(timeoutsFor(options_.wrapper).scaledBy(options_.timeoutScale)) {
    display_.waitUntilNoWindowsLeft();
    // Watching before the start: not even the first frame can be missed.
    frames_ = std::make_unique<x11_harness::FrameWatch>(x(), windowTitleOf(options_));
    launchTime_ = x11_harness::Clock::now();
    process_ = std::make_unique<x11_harness::ChildProcess>(processOptions(display_, options_));
    try {
        waitForWindow();
        placeOnScreen();
        firstPicture_ = waitForFirstFrame();
        takeFocus();
    } catch (...) {
        process_->stop();
        throw;
    }
}

ProgramSession::~ProgramSession() {
    // A destructor must not throw: report clean-up trouble and carry on.
    try {
        x11_harness::releaseHeldInput(x());
        process_->stop();
        frames_.reset();
        display_.waitUntilNoWindowsLeft();
    } catch (const std::exception& error) {
        std::cerr << "cleaning up after the program failed: " << error.what() << '\n';
    }
}

// Looks in short slices, so that a program that ends before it shows its
// window (no GL, a bad option) is reported at once, not after the timeout.
void ProgramSession::waitForWindow() {
    const pid_t owner = options_.anyWindowOwner ? 0 : process_->pid();
    const auto deadline = x11_harness::Clock::now() + timeouts_.start;
    for (;;) {
        if (!process_->isRunning()) {
            reportEarlyEnd("before its window appeared");
        }
        try {
            window_ = x11_harness::waitForWindow(x(), windowTitleOf(options_), owner, LIFE_CHECK);
            return;
        } catch (const x11_harness::TimeoutError&) {
            if (x11_harness::Clock::now() >= deadline) {
                throw;
            }
        }
    }
}

// The X server paints a window's background when it is mapped or moved
// into view, and that reaches the frame watch too; the program's own
// frames are the ones that show the trunk, which it draws in every frame
// (or, for another program, what SessionOptions::isOwnFrame accepts).
x11_harness::FramePicture ProgramSession::waitForFirstFrame() {
    const auto isOwnFrame = options_.isOwnFrame ? options_.isOwnFrame : showsTrunk;
    const auto deadline = x11_harness::Clock::now() + timeouts_.start;
    std::size_t wanted = 1;
    for (;;) {
        if (frames_->collectUntilFrames(wanted, x11_harness::Clock::now() + LIFE_CHECK)) {
            x11_harness::FramePicture picture = frames_->capture();
            if (isOwnFrame(picture.image)) {
                return picture;
            }
            wanted = picture.frame + 1;
        }
        if (!process_->isRunning()) {
            reportEarlyEnd("before its first frame");
        }
        if (x11_harness::Clock::now() >= deadline) {
            throw x11_harness::TimeoutError(
                "timed out after " + std::to_string(timeouts_.start.count()) +
                " ms waiting for the program's first frame; " +
                std::to_string(frames_->frameCount()) +
                " drawing(s) seen, none its own frame (by default: one with the trunk)");
        }
    }
}

void ProgramSession::reportEarlyEnd(const std::string& stage) {
    const auto status = process_->waitForExit(timeouts_.exit);
    throw ProgramEnded("the program " + status.describe() + " " + stage + "; its error output: \"" +
                       x11_harness::printable(process_->errorOutput()) + "\"");
}

void ProgramSession::placeOnScreen() {
    // Without a window manager nobody places the window, and the toolkit's
    // "anywhere" position may leave an edge off the screen, where pixels
    // cannot be read back. Put it where a window manager might.
    const auto placed = geometry();
    if (display_.hasWindowManager()) {
        return;
    }
    const auto screen = x11_harness::windowGeometry(x(), x().root());
    const int left = placedAlong(placed.x, placed.width, screen.width);
    const int top = placedAlong(placed.y, placed.height, screen.height);
    if (left != placed.x || top != placed.y) {
        x11_harness::moveWindow(x(), window_, left, top);
    }
}

void ProgramSession::takeFocus() {
    const auto placed = geometry();
    pointAt(placed.width / 2, placed.height / 2);
    if (display_.hasWindowManager()) {
        // The user's click: the window manager raises and focuses the
        // window. The program has no mouse handler, so the click is all.
        x11_harness::pressButton(x(), LEFT_BUTTON);
        x11_harness::releaseButton(x(), LEFT_BUTTON);
        // The window manager hands the focus over in its own time (to Wine
        // by asking it to take it): keys typed before then are lost.
        x11_harness::waitUntil(
            "the keyboard focus in the program's window", timeouts_.reaction,
            [&] { return hasKeyboardFocus(); },
            [&] {
                return "the focus on window " + std::to_string(x11_harness::focusedWindow(x()));
            });
    } else {
        x11_harness::focusWindow(x(), window_);
    }
}

bool ProgramSession::hasKeyboardFocus() const {
    // The focus may be on the window or on one inside it; 0 and 1 stand for
    // no window and the window under the pointer.
    for (WindowId focus = x11_harness::focusedWindow(x()); focus > 1 && focus != x().root();
         focus = x11_harness::parentOf(x(), focus)) {
        if (focus == window_) {
            return true;
        }
    }
    return false;
}

x11_harness::WindowGeometry ProgramSession::geometry() const {
    return x11_harness::windowGeometry(x(), window_);
}

RgbImage ProgramSession::capture() const { return x11_harness::captureWindow(x(), window_); }

x11_harness::FramePicture ProgramSession::waitForFrames(std::size_t count) {
    frames_->collectPending();
    frames_->waitForFrames(frames_->frameCount() + count, timeouts_.reaction);
    return frames_->capture();
}

RgbImage ProgramSession::pictureWhere(const std::function<bool(const RgbImage&)>& accept) {
    const auto deadline = x11_harness::Clock::now() + timeouts_.reaction;
    RgbImage picture = frames_->capture().image;
    while (!accept(picture) && x11_harness::Clock::now() < deadline) {
        if (frames_->collectUntilFrames(frames_->frameCount() + 1, deadline)) {
            picture = frames_->capture().image;
        }
    }
    return picture;
}

RgbImage ProgramSession::pictureAfterPendingInput() {
    typeMarker();
    // Once a second marker has made its way through the server and the
    // program, any frame the program drew before the first one has reached
    // the watch too: from here on, every new frame shows all the input.
    typeMarker();
    frames_->collectPending();
    const std::size_t framesBefore = frames_->frameCount();
    // A third asks for a frame of its own, also where no clock ticks.
    typeMarker();
    frames_->waitForFrames(framesBefore + 1, timeouts_.reaction);
    return frames_->capture().image;
}

void ProgramSession::typeMarker() {
    const std::size_t linesBefore = lineCount(process_->output());
    type(MARKER_KEY);
    waitForLines(linesBefore + 1);
}

void ProgramSession::pointAt(int windowX, int windowY) {
    x11_harness::movePointerTo(x(), window_, windowX, windowY);
}

void ProgramSession::type(KeySymbol key, const std::vector<KeySymbol>& modifiers) {
    x11_harness::tapKey(x(), key, modifiers);
}

void ProgramSession::click(unsigned button) {
    x11_harness::pressButton(x(), button);
    x11_harness::releaseButton(x(), button);
}

void ProgramSession::typeRepeatedly(KeySymbol key, int times) {
    for (int i = 0; i < times; ++i) {
        type(key);
    }
}

const char* describe(MenuGesture gesture) {
    return gesture == MenuGesture::Click ? "click" : "drag";
}

void ProgramSession::useMenu(MenuEntry entry, MenuGesture gesture) {
    if (gesture == MenuGesture::Click) {
        x11_harness::pressButton(x(), RIGHT_BUTTON);
        x11_harness::releaseButton(x(), RIGHT_BUTTON);
        const WindowId menu = waitForMenu();
        pointAtMenuEntry(menu, entry);
        // A click counts on the entry the menu has lit up. Under Wine the
        // pointer's arrival reaches a new menu window only after a while, and
        // a menu that is still being set up when the pointer arrives may miss
        // it: like a user's hand, the pointer moves on the entry until it is lit.
        auto nextMove = x11_harness::Clock::now() + POINTER_NUDGE_INTERVAL;
        int nudge = 0;
        x11_harness::waitUntil(
            "the menu to light up \"" + std::string(menuEntry(entry).label) + "\"",
            timeouts_.reaction,
            [&] {
                if (menuShowsLit(menu, entry)) {
                    return true;
                }
                if (x11_harness::Clock::now() >= nextMove) {
                    nudge = 1 - nudge;
                    pointAtMenuEntry(menu, entry, nudge);
                    nextMove = x11_harness::Clock::now() + POINTER_NUDGE_INTERVAL;
                }
                return false;
            },
            [] { return "it is not lit"; });
        x11_harness::pressButton(x(), LEFT_BUTTON);
        x11_harness::releaseButton(x(), LEFT_BUTTON);
    } else {
        // The pointer stays grabbed by the program's window until the release.
        x11_harness::pressButton(x(), RIGHT_BUTTON);
        pointAtMenuEntry(waitForMenu(), entry);
        x11_harness::releaseButton(x(), RIGHT_BUTTON);
    }
}

void ProgramSession::chooseFromMenu(MenuEntry entry, MenuGesture gesture) {
    useMenu(entry, gesture);
    waitForNoMenu();
}

bool ProgramSession::menuIsOpen() { return openMenu().has_value(); }

void ProgramSession::dismissMenu() {
    const auto placed = geometry();
    // The window's corner: inside the window, and clear of a menu that opens
    // at the pointer and grows to the right and down.
    pointAt(1, 1);
    x11_harness::pressButton(x(), LEFT_BUTTON);
    x11_harness::releaseButton(x(), LEFT_BUTTON);
    waitForNoMenu();
    pointAt(placed.width / 2, placed.height / 2);
}

// The toolkit's menu is a window of the program titled for it: a pop-up
// that no window manager frames, or, under Wine, an ordinary window that
// one does.
std::optional<WindowId> ProgramSession::openMenu() {
    std::vector<WindowId> candidates =
        x11_harness::viewableWindows(x(), x11_harness::WindowKind::Popup);
    const auto clients = x11_harness::clientWindows(x());
    candidates.insert(candidates.end(), clients.begin(), clients.end());
    for (const WindowId window : candidates) {
        const auto owner = x11_harness::windowProcess(x(), window);
        if (x11_harness::windowTitle(x(), window) == TOOLKIT_MENU_TITLE &&
            (!owner || *owner == process_->pid())) {
            return window;
        }
    }
    return std::nullopt;
}

WindowId ProgramSession::waitForMenu() {
    return *x11_harness::waitFor(
        "the program's menu to open", timeouts_.reaction, [&] { return openMenu(); },
        [](const std::optional<WindowId>& menu) { return menu.has_value(); },
        [](const std::optional<WindowId>&) { return std::string("no menu window"); });
}

void ProgramSession::waitForNoMenu() {
    x11_harness::waitUntil(
        "the program's menu to close", timeouts_.reaction, [&] { return !openMenu(); },
        [] { return std::string("still open"); });
}

namespace {

// The entries are equally tall and fill the menu, apart from a thin border;
// the middle of entry i (0-based) of n is (2i + 1) / 2n of the way down,
// well inside the entry whatever the border.
int entryMiddleRow(int menuHeight, int position) {
    const int count = static_cast<int>(MENU_ENTRIES.size());
    return menuHeight * (2 * position + 1) / (2 * count);
}

// Columns at the menu's left edge that hold its border and the margin
// before the labels: no text, only the entry's background.
constexpr int MENU_MARGIN_COLUMNS = 4;

}  // namespace

void ProgramSession::pointAtMenuEntry(WindowId menu, MenuEntry entry, int nudge) {
    const auto menuGeometry = x11_harness::windowGeometry(x(), menu);
    x11_harness::movePointerTo(x(), menu, menuGeometry.width / 2 + nudge,
                               entryMiddleRow(menuGeometry.height, menuPosition(entry)));
}

bool ProgramSession::menuShowsLit(WindowId menu, MenuEntry entry) const {
    // Lit, the entry's margin differs from every other entry's.
    const RgbImage picture = x11_harness::captureWindow(x(), menu);
    const auto margin = [&](int position) {
        std::vector<x11_harness::Rgb> pixels;
        const int row = entryMiddleRow(picture.height(), position);
        for (int column = 0; column < MENU_MARGIN_COLUMNS; ++column) {
            pixels.push_back(picture.at(column, row));
        }
        return pixels;
    };
    const int lit = menuPosition(entry);
    for (int other = 0; other < static_cast<int>(MENU_ENTRIES.size()); ++other) {
        if (other != lit && margin(other) == margin(lit)) {
            return false;
        }
    }
    return true;
}

void ProgramSession::closeWindow() {
    if (display_.hasWindowManager()) {
        x11_harness::requestCloseThroughWindowManager(x(), window_);
    } else {
        x11_harness::requestClose(x(), window_);  // what a window manager would send
    }
}

std::string ProgramSession::waitForOutput(const std::string& what,
                                          const std::function<bool(const std::string&)>& accept) {
    return process_->waitForOutput(what, timeouts_.reaction, accept);
}

std::string ProgramSession::waitForLines(std::size_t count) {
    return process_->waitForLines(count, timeouts_.reaction);
}

x11_harness::ExitStatus ProgramSession::waitForExit() {
    return process_->waitForExit(timeouts_.exit);
}

}  // namespace driver
