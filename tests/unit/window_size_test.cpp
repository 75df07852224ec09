// SPDX-License-Identifier: MIT
// Catches a -geometry read otherwise than the toolkit reads it (a size taken
// for given that it left out, the wrong -geometry of several, the value of
// -display taken for an option), a window size the X server refuses or the
// GL cannot draw, and a window placed by its right or bottom edge that moves
// that edge when its size changes.
#include <string>
#include <vector>

#include "program_facts.h"
#include "test_support.h"
#include "window_size.h"

// Last: Xlib's macros (None, Status, ...) would otherwise reach the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The sides as the driver states them: a wrong default or cap in the
// program fails here.
constexpr int DEFAULT = driver::TOOLKIT_DEFAULT_SIDE;
constexpr int MAX = driver::MAX_WINDOW_SIDE;

// ---- Which -geometry counts ----

struct CommandLineCase {
    std::string name;
    std::vector<const char*> arguments;  // after the program's name
    const char* geometry;                // the value that counts, or nullptr
};

// clang-format off
const CommandLineCase COMMAND_LINES[] = {
    {"None",                   {},                                                 nullptr},
    {"Alone",                  {"-geometry", "640x480"},                           "640x480"},
    {"AmongOtherArguments",    {"-iconic", "-geometry", "+5+5", "-sync"},          "+5+5"},
    {"TheLastOfSeveral",       {"-geometry", "640x480", "-geometry", "+5+5"},      "+5+5"},
    {"WithoutAValue",          {"-geometry"},                                      nullptr},
    {"LastWithoutAValue",      {"-geometry", "640x480", "-geometry"},              "640x480"},
    // -display takes the next argument as a display name, whatever it is.
    {"NamedAsDisplay",         {"-geometry", "640x480", "-display", "-geometry", "+5+5"},
                                                                                   "640x480"},
    // -geometry takes the next argument, even one spelt like an option.
    {"ValueSpeltLikeAnOption", {"-geometry", "-display", "x"},                     "-display"},
    {"AnEmptyValue",           {"-geometry", ""},                                  ""},
};
// clang-format on

class LastGeometryTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(LastGeometryTest, IsTheValueTheToolkitReads) {
    const CommandLineCase& c = GetParam();
    // argv[0] is the program's name, never an option, even spelt like one.
    std::vector<const char*> argv{"-display"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const char* found = lastGeometryValue(static_cast<int>(argv.size()), argv.data());
    if (c.geometry == nullptr) {
        EXPECT_EQ(found, nullptr) << "found \"" << found << "\"";
    } else {
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found, c.geometry);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LastGeometryTest, ::testing::ValuesIn(COMMAND_LINES), RowName());

// ---- What a -geometry value gives ----

struct GeometryCase {
    std::string name;
    const char* value;
    bool width, height, rightEdge, bottomEdge;
};

// clang-format off
const GeometryCase GEOMETRIES[] = {
    {"SizeAndPosition",              "600x400+50+50",  true,  true,  false, false},
    {"SizeOnly",                     "600x400",        true,  true,  false, false},
    {"UpperCaseX",                   "600X400",        true,  true,  false, false},
    {"LeadingEqualsSign",            "=600x400",       true,  true,  false, false},
    {"PositionOnly",                 "+100+100",       false, false, false, false},
    {"BottomRightCorner",            "-0-0",           false, false, true,  true},
    {"BottomEdgeOnly",               "+10-20",         false, false, false, true},
    {"RightEdgeOnly",                "-10+20",         false, false, true,  false},
    {"SizeAtTheBottomRight",         "400x200-0-0",    true,  true,  true,  true},
    // With one offset the toolkit uses no position, so places no edge.
    {"OneOffset",                    "-0",             false, false, false, false},
    {"WidthOnly",                    "100",            true,  false, false, false},
    {"HeightOnly",                   "x100",           false, true,  false, false},
    {"ZeroSize",                     "0x0",            true,  true,  false, false},
    {"LargestNumbers",               "4294967295x4294967295", true, true, false, false},
    {"NumbersBeyondAnyInt",          "99999999999x99999999999", true, true, false, false},
    // After the x a sign belongs to the height: this is 100 by -5.
    {"NegativeHeight",               "100x-5",         true,  true,  false, false},
    // A sign alone counts as a number (zero), as it does to X.
    {"SignAloneAsHeight",            "100x+",          true,  true,  false, false},
    {"SignAloneAsOffsets",           "+-+-",           false, false, false, false},
    {"DoubleSignedOffsets",          "--5--5",         false, false, true,  true},
    // Malformed: the toolkit takes nothing from it.
    {"Empty",                        "",               false, false, false, false},
    {"NotANumber",                   "abc",            false, false, false, false},
    {"NoHeightAfterTheX",            "100x",           false, false, false, false},
    {"NegativeWidth",                "-5x-5",          false, false, false, false},
    {"UpperCaseXFirst",              "X100",           false, false, false, false},
    {"OffsetWithoutANumber",         "100x100+",       false, false, false, false},
    {"ThirdOffset",                  "+1+2+3",         false, false, false, false},
    {"JunkAfterTheSize",             "100x100junk",    false, false, false, false},
    {"SpaceInside",                  "100 x100",       false, false, false, false},
    {"TwoEqualsSigns",               "==100x100",      false, false, false, false},
};
// clang-format on

class ReadGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(ReadGeometryTest, GivesWhatTheToolkitTakesFromIt) {
    const GeometryCase& c = GetParam();
    const GeometryRequest given = readGeometry(c.value);
    EXPECT_EQ(given.widthGiven, c.width) << "width";
    EXPECT_EQ(given.heightGiven, c.height) << "height";
    EXPECT_EQ(given.rightEdgePlaced, c.rightEdge) << "right edge";
    EXPECT_EQ(given.bottomEdgePlaced, c.bottomEdge) << "bottom edge";
}

INSTANTIATE_TEST_SUITE_P(Table, ReadGeometryTest, ::testing::ValuesIn(GEOMETRIES), RowName());

TEST(ReadGeometry, NoValueGivesNothing) {
    const GeometryRequest given = readGeometry(nullptr);
    EXPECT_FALSE(given.widthGiven || given.heightGiven || given.rightEdgePlaced ||
                 given.bottomEdgePlaced);
}

// The toolkit's parser on Linux is Xlib's XParseGeometry (freeglut carries a
// copy of the same code for Windows). Every string of up to six characters
// made of the syntax's own characters and one stranger must read alike.
TEST(ReadGeometry, AgreesWithXlibOnEveryShortString) {
    const std::string alphabet = "09xX+-=a";
    std::vector<std::string> values{""};
    int disagreements = 0;
    for (std::size_t begin = 0, length = 0; length < 6; ++length) {
        const std::size_t end = values.size();
        for (std::size_t i = begin; i < end; ++i) {
            for (const char c : alphabet) {
                values.push_back(values[i] + c);
            }
        }
        begin = end;
    }
    for (const std::string& value : values) {
        int x = 0;
        int y = 0;
        unsigned int width = 0;
        unsigned int height = 0;
        const int mask = XParseGeometry(value.c_str(), &x, &y, &width, &height);
        const bool positionUsed = (mask & XValue) != 0 && (mask & YValue) != 0;
        const GeometryRequest given = readGeometry(value.c_str());
        const bool agree = given.widthGiven == ((mask & WidthValue) != 0) &&
                           given.heightGiven == ((mask & HeightValue) != 0) &&
                           given.rightEdgePlaced == (positionUsed && (mask & XNegative) != 0) &&
                           given.bottomEdgePlaced == (positionUsed && (mask & YNegative) != 0);
        if (!agree && ++disagreements <= 10) {
            ADD_FAILURE() << "\"" << value << "\": Xlib's mask is " << mask;
        }
    }
    EXPECT_EQ(disagreements, 0) << "of " << values.size() << " strings";
}

// ---- The size asked for ----

struct StartupSizeCase {
    std::string name;
    WindowSize toolkit;  // what glutGet answers after glutInit
    const char* geometry;
    WindowSize expected;
};

// clang-format off
const StartupSizeCase STARTUP_SIZES[] = {
    {"NoGeometry",                  {300, 300},       nullptr,           {DEFAULT, DEFAULT}},
    {"GivenSize",                   {640, 480},       "640x480",         {640, 480}},
    {"OnePixel",                    {1, 1},           "1x1",             {1, 1}},
    {"LargestDrawable",             {MAX, MAX},       "16384x16384",     {MAX, MAX}},
    {"OnePixelTooWide",             {MAX + 1, 300},   "16385x300",       {MAX, 300}},
    {"FarTooTall",                  {200, 99999},     "200x99999",       {200, MAX}},
    // No size given: whatever the toolkit's leftovers (0 on Linux, any
    // number on Windows), the default.
    {"PositionOnlyLinuxLeftover",   {0, 0},           "+100+100",        {DEFAULT, DEFAULT}},
    {"PositionOnlyWindowsLeftover", {1028, 1},        "+100+100",        {DEFAULT, DEFAULT}},
    {"NotASizeLeftoverTooLarge",    {40000, 40000},   "abc",             {DEFAULT, DEFAULT}},
    {"WidthOnly",                   {100, 0},         "100",             {100, DEFAULT}},
    {"HeightOnly",                  {0, 100},         "x100",            {DEFAULT, 100}},
    // Given, but no window side: zero, negative, or wrapped round to it.
    {"ZeroSize",                    {0, 0},           "0x0",             {DEFAULT, DEFAULT}},
    {"NegativeHeight",              {100, -5},        "100x-5",          {100, DEFAULT}},
    {"LargestNumbersReadAsMinusOne", {-1, -1},        "4294967295x4294967295", {DEFAULT, DEFAULT}},
    {"WrappedNegative",             {-1294967296, 300}, "3000000000x300", {DEFAULT, 300}},
    {"WrappedPositive",             {24064, 300},     "4294991360x300",  {MAX, 300}},
};
// clang-format on

class StartupSizeTest : public ::testing::TestWithParam<StartupSizeCase> {};

TEST_P(StartupSizeTest, IsAWindowTheServerMakesAndTheGlDraws) {
    const StartupSizeCase& c = GetParam();
    const WindowSize size = startupWindowSize(c.toolkit, readGeometry(c.geometry));
    EXPECT_EQ(size.width, c.expected.width);
    EXPECT_EQ(size.height, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(Table, StartupSizeTest, ::testing::ValuesIn(STARTUP_SIZES), RowName());

// ---- Where a window placed by an edge goes with its new size ----

struct PlacementCase {
    std::string name;
    const char* geometry;
    WindowPosition toolkit;  // where the toolkit put it, from its own size
    WindowSize toolkitSize;
    WindowSize size;
    WindowPosition expected;
};

// On a 1280 x 1024 screen the toolkit puts the left edge of a window placed
// with "-0" at 1280 - width, and the top edge of one placed with "-0" at
// 1024 - height; "-10" is 10 further left or up. A window wider than the
// screen starts at its left edge: the toolkit takes no negative position.
// clang-format off
const PlacementCase PLACEMENTS[] = {
    // name                         geometry  toolkit's      its size  new size    expected
    {"BottomRightLinuxLeftover",    "-0-0",   {1280, 1024},  {0, 0},    {300, 300}, {980, 724}},
    {"BottomRightWindowsLeftover",  "-0-0",   {252, 1023},   {1028, 1}, {300, 300}, {980, 724}},
    {"OffsetFromTheFarEdges",       "-10-20", {1270, 1004},  {0, 0},    {300, 300}, {970, 704}},
    {"BottomEdgeOnly",              "+10-20", {10, 1004},    {0, 0},    {300, 300}, {10, 704}},
    {"RightEdgeOnly",               "-10+20", {1270, 20},    {0, 0},    {300, 300}, {970, 20}},
    {"LeftAndTopEdgesStay",         "+10+20", {10, 20},      {0, 0},    {300, 300}, {10, 20}},
    {"CappedSize",                  "40000x300-0-0",
                                              {-38720, 724}, {40000, 300},
                                                                   {MAX, 300}, {0, 724}},
    // 4294967295 read as -1: the toolkit's left edge lies one past the screen.
    {"SizeReadAsMinusOne",          "4294967295x4294967295-0-0",
                                              {1281, 1025},  {-1, -1},  {300, 300}, {980, 724}},
    // 2147483648 read as the smallest int: the toolkit's sum wrapped round.
    {"SumThatWrappedRound",         "2147483648x300-0-0",
                                              {-2147482368, 724}, {-2147483647 - 1, 300},
                                                                        {300, 300}, {980, 724}},
};
// clang-format on

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, KeepsThePlacedEdgesWhereTheToolkitPutThem) {
    const PlacementCase& c = GetParam();
    const WindowPosition position =
        positionKeepingPlacedEdges(c.toolkit, c.toolkitSize, c.size, readGeometry(c.geometry));
    EXPECT_EQ(position.x, c.expected.x);
    EXPECT_EQ(position.y, c.expected.y);
}

INSTANTIATE_TEST_SUITE_P(Table, PlacementTest, ::testing::ValuesIn(PLACEMENTS), RowName());

// ---- What the GL may draw into ----

struct DrawableCase {
    std::string name;
    WindowSize requested;
    WindowSize drawable;
};

const DrawableCase DRAWABLE_SIZES[] = {
    {"ToolkitDefault", {DEFAULT, DEFAULT}, {DEFAULT, DEFAULT}},
    {"LargestDrawable", {MAX, MAX}, {MAX, MAX}},
    {"OnePixelTooWide", {MAX + 1, 300}, {MAX, 300}},
    {"TooTall", {200, 99999}, {200, MAX}},
    {"BothTooLarge", {40000, 40000}, {MAX, MAX}},
    {"LargestInt", {2147483647, 1}, {MAX, 1}},
    {"OnePixel", {1, 1}, {1, 1}},
};

class DrawableSizeTest : public ::testing::TestWithParam<DrawableCase> {};

TEST_P(DrawableSizeTest, CapsEachSideAtTheLargestTheGlCanDraw) {
    const DrawableCase& c = GetParam();
    const WindowSize drawable = drawableWindowSize(c.requested);
    EXPECT_EQ(drawable.width, c.drawable.width);
    EXPECT_EQ(drawable.height, c.drawable.height);
}

INSTANTIATE_TEST_SUITE_P(Table, DrawableSizeTest, ::testing::ValuesIn(DRAWABLE_SIZES), RowName());

}  // namespace
