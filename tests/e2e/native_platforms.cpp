// SPDX-License-Identifier: MIT
// The native program's platforms: Xvfb alone, and under two real window
// managers, as on a desktop.
#include "platform.h"

namespace e2e {
namespace {

using driver::MenuEntry;
using driver::WindowManager;

// Releasing a drag in a framed window, freeglut 3.4 reads the pointer as
// many pixels higher as the window sits below its frame's top (openbox's
// title bar is 20 pixels, icewm's 24): a release on the middle of the top
// entry falls above the menu and chooses nothing, the menu staying open,
// and one on the middle of "Kilepes" chooses the entry above it.
Platform underAWindowManager(const char* name, WindowManager windowManager) {
    Platform platform;
    platform.name = name;
    platform.windowManager = windowManager;
    platform.dragOntoToggleChooses = std::nullopt;
    platform.dragOntoExitChooses = MenuEntry::ToggleFill;
    return platform;
}

}  // namespace

const std::vector<Platform>& suitePlatforms() {
    static const std::vector<Platform> platforms = [] {
        Platform bare;
        bare.name = "bare";
        return std::vector<Platform>{bare, underAWindowManager("openbox", WindowManager::Openbox),
                                     underAWindowManager("icewm", WindowManager::Icewm)};
    }();
    return platforms;
}

}  // namespace e2e
