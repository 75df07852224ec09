// SPDX-License-Identifier: MIT
// Catches arrow keys that turn the view the wrong way or not at all, fail to
// wrap or wait for the next animation step to show their turn, and other
// keys that turn it.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform.h"
#include "scene_expectations.h"

namespace e2e {
namespace {

using driver::KeySymbol;
using driver::ProgramSession;
using driver::SceneView;
using driver::ViewAngles;

// 10 pixels per unit: the trunk is 10 pixels wide.
constexpr int WINDOW_SIZE = 500;

struct KeyPresses {
    KeySymbol key;
    int times;
};

// Net presses of Up over Down, and of Right over Left; other keys count
// for nothing. With `swapped`, each arrow counts as its opposite.
ViewAngles viewAfter(const std::vector<KeyPresses>& presses, bool swapped = false) {
    int upMinusDown = 0;
    int rightMinusLeft = 0;
    for (const KeyPresses& press : presses) {
        const int sign = swapped ? -1 : 1;
        upMinusDown += press.key == XK_Up ? sign * press.times : 0;
        upMinusDown -= press.key == XK_Down ? sign * press.times : 0;
        rightMinusLeft += press.key == XK_Right ? sign * press.times : 0;
        rightMinusLeft -= press.key == XK_Left ? sign * press.times : 0;
    }
    return driver::viewAfterArrows(upMinusDown, rightMinusLeft);
}

// The trunk's outline is the same for a turn and its opposite; the figure
// is not, and with the clock held it stays in its start pose.
testing::AssertionResult showsSceneAsViewed(const x11_harness::RgbImage& picture,
                                            const ViewAngles& view) {
    const SceneView scene(WINDOW_SIZE, WINDOW_SIZE);
    const auto trunk = driver::compareEdges(
        x11_harness::boundingBox(picture, driver::TRUNK_GREEN, driver::COLOUR_TOLERANCE),
        driver::trunkOutline(view), scene);
    const auto body = driver::compareEdges(
        x11_harness::boundingBox(picture, driver::BODY_WHITE, driver::COLOUR_TOLERANCE),
        driver::bodyOutline(driver::poseAfter(0), view), scene);
    auto result =
        trunk.matches && body.matches ? testing::AssertionSuccess() : testing::AssertionFailure();
    return result << "trunk " << trunk.report << "figure body " << body.report;
}

void expectSceneAsViewed(const x11_harness::RgbImage& picture, const ViewAngles& view) {
    EXPECT_TRUE(showsSceneAsViewed(picture, view));
    expectCaption(picture, SceneView(WINDOW_SIZE, WINDOW_SIZE));  // drawn before any turn
}

driver::SessionOptions heldSession(const Platform& platform, const driver::HeldClock& clock) {
    return sessionOn(platform, clock, {"-geometry", geometryAtCorner(WINDOW_SIZE, WINDOW_SIZE)});
}

using ViewRotation = RowOnPlatform<std::vector<KeyPresses>>;

TEST_P(ViewRotation, ShowsTheSceneAsTheViewAnglesPredict) {
    const auto& [platform, presses] = GetParam();
    const driver::HeldClock clock;
    ProgramSession program(displayOf(platform), heldSession(platform, clock));

    for (const KeyPresses& press : presses) {
        program.typeRepeatedly(press.key, press.times);
    }

    const ViewAngles view = viewAfter(presses);
    SCOPED_TRACE("view turned by " + std::to_string(view.angleX) + " degrees about X, then " +
                 std::to_string(view.angleY) + " about Y; swapped arrows would turn it by " +
                 std::to_string(viewAfter(presses, true).angleX) + " and " +
                 std::to_string(viewAfter(presses, true).angleY));
    expectSceneAsViewed(program.pictureAfterPendingInput(), view);
}

// 5 degrees a press: 9 presses turn 45 degrees, 18 turn 90, 72 a full turn.
// A full turn looks like no turn at all, so each full turn is also followed
// by 9 more presses: they must look like 9 presses from the start, which a
// view stuck at a wrap-around bound would not.
// clang-format off
INSTANTIATE_TEST_SUITE_P(NineRight,                 ViewRotation, testing::ValuesIn(onEachPlatform(std::vector<KeyPresses>{{XK_Right, 9}})), PlatformName());
INSTANTIATE_TEST_SUITE_P(NineLeft,                  ViewRotation, testing::ValuesIn(onEachPlatform(std::vector<KeyPresses>{{XK_Left, 9}})), PlatformName());
INSTANTIATE_TEST_SUITE_P(NineLeftThenNineRight,     ViewRotation, testing::ValuesIn(onEachPlatform(std::vector<KeyPresses>{{XK_Left, 9}, {XK_Right, 9}})), PlatformName());
INSTANTIATE_TEST_SUITE_P(NineUp,                    ViewRotation, testing::ValuesIn(onEachPlatform(std::vector<KeyPresses>{{XK_Up, 9}})), PlatformName());
INSTANTIATE_TEST_SUITE_P(NineDown,                  ViewRotation, testing::ValuesIn(onEachPlatform(std::vector<KeyPresses>{{XK_Down, 9}})), PlatformName());
INSTANTIATE_TEST_SUITE_P(EighteenUp,                ViewRotation, testing::ValuesIn(onEachPlatform(std::vector<KeyPresses>{{XK_Up, 18}})), PlatformName());
INSTANTIATE_TEST_SUITE_P(EighteenDown,              ViewRotation, testing::ValuesIn(onEachPlatform(std::vector<KeyPresses>{{XK_Down, 18}})), PlatformName());
INSTANTIATE_TEST_SUITE_P(EighteenUpThenEighteenDown, ViewRotation, testing::ValuesIn(onEachPlatform(std::vector<KeyPresses>{{XK_Up, 18}, {XK_Down, 18}})), PlatformName());
INSTANTIATE_TEST_SUITE_P(SeventyTwoUp,              ViewRotation, testing::ValuesIn(onEachPlatform(std::vector<KeyPresses>{{XK_Up, 72}})), PlatformName());
INSTANTIATE_TEST_SUITE_P(SeventyTwoUpThenNineMore,  ViewRotation, testing::ValuesIn(onEachPlatform(std::vector<KeyPresses>{{XK_Up, 72}, {XK_Up, 9}})), PlatformName());
INSTANTIATE_TEST_SUITE_P(SeventyTwoDownThenNineMore, ViewRotation, testing::ValuesIn(onEachPlatform(std::vector<KeyPresses>{{XK_Down, 72}, {XK_Down, 9}})), PlatformName());
INSTANTIATE_TEST_SUITE_P(SeventyTwoLeftThenNineMore, ViewRotation, testing::ValuesIn(onEachPlatform(std::vector<KeyPresses>{{XK_Left, 72}, {XK_Left, 9}})), PlatformName());
INSTANTIATE_TEST_SUITE_P(SeventyTwoRightThenNineMore, ViewRotation, testing::ValuesIn(onEachPlatform(std::vector<KeyPresses>{{XK_Right, 72}, {XK_Right, 9}})), PlatformName());

// Nine presses each: were a key to turn the view by a step, 45 degrees
// would show plainly, where one or two steps would not.
INSTANTIATE_TEST_SUITE_P(NineF1,       ViewRotation, testing::ValuesIn(onEachPlatform(std::vector<KeyPresses>{{XK_F1, 9}})), PlatformName());
INSTANTIATE_TEST_SUITE_P(NineF12,      ViewRotation, testing::ValuesIn(onEachPlatform(std::vector<KeyPresses>{{XK_F12, 9}})), PlatformName());
INSTANTIATE_TEST_SUITE_P(NinePageUp,   ViewRotation, testing::ValuesIn(onEachPlatform(std::vector<KeyPresses>{{XK_Page_Up, 9}})), PlatformName());
INSTANTIATE_TEST_SUITE_P(NineHome,     ViewRotation, testing::ValuesIn(onEachPlatform(std::vector<KeyPresses>{{XK_Home, 9}})), PlatformName());
// clang-format on

using ViewRotationAtOnce = OnPlatform;

// With the clock held no animation step comes to redraw the window: each
// arrow's own redraw must bring its frame, one step turned, and a special
// key that turns nothing still brings one.
TEST_P(ViewRotationAtOnce, EachSpecialKeyBringsItsFrameWithoutATick) {
    const driver::HeldClock clock;
    ProgramSession program(displayOf(GetParam()), heldSession(GetParam(), clock));

    struct SpecialKey {
        KeySymbol key;
        const char* name;
    };
    std::vector<KeyPresses> pressed;
    const SpecialKey keys[] = {{XK_Up, "Up"},     {XK_Left, "Left"},   {XK_Down, "Down"},
                               {XK_Down, "Down"}, {XK_Right, "Right"}, {XK_Right, "Right"},
                               {XK_F1, "F1"},     {XK_Home, "Home"}};
    for (const SpecialKey& special : keys) {
        program.frames().collectPending();
        const std::size_t framesBefore = program.frames().frameCount();
        program.type(special.key);
        pressed.push_back({special.key, 1});
        SCOPED_TRACE("after " + std::to_string(pressed.size()) + " special key(s), the last " +
                     special.name);
        ASSERT_NO_THROW(
            program.frames().waitForFrames(framesBefore + 1, program.timeouts().reaction))
            << "no frame came after the key";
        // Under Wine 10 the watch may see a frame a moment before its pixels
        // are all in the window: the turned picture is waited for.
        const ViewAngles view = viewAfter(pressed);
        expectSceneAsViewed(program.pictureWhere([&](const x11_harness::RgbImage& picture) {
            return static_cast<bool>(showsSceneAsViewed(picture, view));
        }),
                            view);
    }
}

INSTANTIATE_TEST_SUITE_P(Platforms, ViewRotationAtOnce, testing::ValuesIn(suitePlatforms()),
                         PlatformName());

}  // namespace
}  // namespace e2e
