// SPDX-License-Identifier: MIT
// Catches a fuzz test that cannot find what it is for: an oracle that
// expects a window where the toolkit refuses the line (or the other way
// round), lines that a seed does not make again, runs that never try one of
// the toolkit's options, and lines whose window would take the software
// renderer seconds a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "command_line_generator.h"

// Last: Xlib's macros (None, Status, ...) would otherwise reach the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace reliability {
namespace {

// ---- The oracle ----

struct OutcomeCase {
    // Becomes the test's name through nameOf, so each name must be unique in OUTCOMES and made
    // only of letters and digits, as gtest requires.
    std::string name;
    std::vector<std::string> arguments;
    // Whether the oracle must expect a window; when false, message must be found inside the
    // oracle's message.
    bool window;
    std::string message;
};

// Names each instantiated case after its table row, so a failure reads as
// Table/ExpectedOutcome.NoSuchDisplay rather than by index.
std::string nameOf(const testing::TestParamInfo<OutcomeCase>& info) { return info.param.name; }

// clang-format off
const OutcomeCase OUTCOMES[] = {
    {"NoArguments",                 {},                                          true,  ""},
    {"AnyGeometryValue",            {"-geometry", "abc", "-geometry", "0x0"},   true,  ""},
    {"EveryFlagButIndirect",        {"-direct", "-iconic", "-sync", "-gldebug", "-direct"}, true, ""},
    {"UnknownOptions",              {"-geom", "--", "", "-displayx"},            true,  ""},
    {"GeometryWithoutValue",        {"-iconic", "-geometry"},                    false, "-geometry parameter must be followed"},
    {"DisplayWithoutValue",         {"-display"},                                false, "-display parameter must be followed"},
    // The option after -display is its value: a display name, here a bad one.
    {"GeometryNamedAsDisplay",      {"-display", "-geometry", "+5+5"},           false, "failed to open display '-geometry'"},
    // The option after -geometry is its value, and so no option.
    {"DisplayTakenAsGeometry",      {"-geometry", "-display", NO_SUCH_DISPLAY},  true,  ""},
    {"DirectThenIndirect",          {"-direct", "-x", "-indirect"},              false, "-direct and -indirect cannot"},
    {"IndirectThenDirect",          {"-indirect", "-direct"},                    false, "-direct and -indirect cannot"},
    {"IndirectAlone",               {"-indirect"},                               false, "X_GLXCreateNewContext"},
    {"NoSuchDisplay",               {"-display", NO_SUCH_DISPLAY},               false, "failed to open display 'no-such-display'"},
    {"LastDisplayCounts",           {"-display", NO_SUCH_DISPLAY, "-display", THIS_DISPLAY}, true, ""},
    {"EmptyDisplayNameIsTheDefault", {"-display", ""},                           true,  ""},
    // Options are read before the display is opened, the display before the GL.
    {"MissingValueBeforeBadDisplay", {"-display", NO_SUCH_DISPLAY, "-geometry"}, false, "-geometry parameter must be followed"},
    {"BadDisplayBeforeIndirect",    {"-indirect", "-display", NO_SUCH_DISPLAY},  false, "failed to open display"},
};
// clang-format on

class ExpectedOutcome : public testing::TestWithParam<OutcomeCase> {};

// For a refusal only a substring is compared, so a row names the part that decides the case: in
// BadDisplayBeforeIndirect the display is checked before -indirect, so "failed to open display"
// must win over X_GLXCreateNewContext.
TEST_P(ExpectedOutcome, IsWhatTheToolkitMakesOfTheLine) {
    const OutcomeCase& c = GetParam();
    const Expectation expected = expectedOutcome(c.arguments);
    EXPECT_EQ(expected.window, c.window);
    if (!c.window) {
        EXPECT_NE(expected.message.find(c.message), std::string::npos) << expected.message;
    }
}

// One test per row of OUTCOMES, with nameOf giving each its name.
INSTANTIATE_TEST_SUITE_P(Table, ExpectedOutcome, testing::ValuesIn(OUTCOMES), nameOf);

// ---- The generator ----

constexpr int LINES = LINES_PER_RUN;
// With LINES at 300, each generator test below makes 20 x 300 = 6000 lines per run.
constexpr std::uint64_t SEEDS = 20;

TEST(GeneratedCommandLine, TheSameSeedAndIndexMakeTheSameLineAlone) {
    const auto first = generatedCommandLine(7, 123);
    generatedCommandLine(7, 122);  // no state carried from one line to the next
    EXPECT_EQ(generatedCommandLine(7, 123), first);
    int distinct = 0;
    for (int index = 0; index < LINES; ++index) {
        // Counts the indices where seeds 7 and 8 give different lines.
        distinct += generatedCommandLine(7, index) != generatedCommandLine(8, index) ? 1 : 0;
    }
    // More than 300 * 3 / 4 = 225 of the 300 lines must differ; a few may match by chance, for
    // example two empty lines.
    EXPECT_GT(distinct, LINES * 3 / 4) << "another seed should make other lines";
}

bool hasArgument(const std::vector<std::string>& line, const std::string& wanted) {
    return std::find(line.begin(), line.end(), wanted) != line.end();
}

// The value of each -geometry in the line, as the toolkit takes it.
std::vector<std::string> geometryValues(const std::vector<std::string>& line) {
    // Reads the line as expectedOutcome does: -display takes the next argument, so {"-display",
    // "-geometry", "+5+5"} gives no values at all.
    std::vector<std::string> values;
    // Stopping at i + 1 leaves out a trailing -geometry, which has no value and makes the toolkit
    // refuse the line.
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        if (line[i] == "-display") {
            ++i;
        } else if (line[i] == "-geometry") {
            values.push_back(line[++i]);
        }
    }
    return values;
}

// XParseGeometry's bitmask of the parts it found (XValue, WidthValue, XNegative and so on); 0
// means no part was read. The numbers it reads are thrown away.
int geometryMask(const std::string& value) {
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    return XParseGeometry(value.c_str(), &x, &y, &width, &height);
}

// True if the predicate holds for the value of any -geometry in the line, the earlier ones
// included.
bool anyGeometry(const std::vector<std::string>& line,
                 const std::function<bool(const std::string&)>& holds) {
    const auto values = geometryValues(line);
    return std::any_of(values.begin(), values.end(), holds);
}

// A property some lines in every run must have, with the name printed when no line had it.
struct Kind {
    std::string name;
    std::function<bool(const std::vector<std::string>&)> holds;
};

// EveryRunTriesEveryKindOfLine requires each kind in at least one of the 300 lines of every seed.
const std::vector<Kind> KINDS = {
    {"a window", [](const auto& line) { return expectedOutcome(line).window; }},
    {"a refusal", [](const auto& line) { return !expectedOutcome(line).window; }},
    {"-iconic", [](const auto& line) { return hasArgument(line, "-iconic"); }},
    {"-direct", [](const auto& line) { return hasArgument(line, "-direct"); }},
    {"-indirect", [](const auto& line) { return hasArgument(line, "-indirect"); }},
    {"-gldebug", [](const auto& line) { return hasArgument(line, "-gldebug"); }},
    {"-sync", [](const auto& line) { return hasArgument(line, "-sync"); }},
    {"-display with no such display",
     [](const auto& line) { return hasArgument(line, NO_SUCH_DISPLAY); }},
    {"an option without its value",
     [](const auto& line) {
         // Only the last argument can lack its value, since every earlier -geometry or -display
         // takes the argument after it.
         return !line.empty() && (line.back() == "-geometry" || line.back() == "-display");
     }},
    {"an empty -geometry",
     [](const auto& line) { return anyGeometry(line, [](const auto& v) { return v.empty(); }); }},
    {"a -geometry that is no geometry",
     [](const auto& line) {
         // A non-empty value in which XParseGeometry finds no part at all, such as pure junk.
         return anyGeometry(line, [](const auto& v) { return !v.empty() && geometryMask(v) == 0; });
     }},
    {"a -geometry with a position but no size",
     [](const auto& line) {
         return anyGeometry(line, [](const auto& v) {
             const int mask = geometryMask(v);
             // Both offsets present and neither side, as in "+10-20".
             return (mask & XValue) && (mask & YValue) && !(mask & (WidthValue | HeightValue));
         });
     }},
    {"a -geometry placed from the right or bottom",
     [](const auto& line) {
         return anyGeometry(line, [](const auto& v) {
             const int mask = geometryMask(v);
             // XNegative or YNegative marks an offset written with '-', measured from the right or
             // bottom edge.
             return (mask & XValue) && (mask & YValue) && (mask & (XNegative | YNegative));
         });
     }},
    {"a -geometry with a number of 2^32 or more",
     [](const auto& line) {
         // A plain text search: "4294967296" is one of the cheap numbers, and both large
         // 99999999999 entries and the 100,000 nines contain "99999999999".
         return anyGeometry(line, [](const auto& v) {
             return v.find("4294967296") != std::string::npos ||
                    v.find("99999999999") != std::string::npos;
         });
     }},
    {"an unknown option",
     [](const auto& line) { return hasArgument(line, "-geom") || hasArgument(line, "--"); }},
    {"a thousand arguments or more", [](const auto& line) { return line.size() >= 1000; }},
};

// Each seed is checked on its own, so a kind that only some seeds produce still fails.
TEST(GeneratedCommandLine, EveryRunTriesEveryKindOfLine) {
    for (std::uint64_t seed = 1; seed <= SEEDS; ++seed) {
        std::vector<int> counts(KINDS.size());
        for (int index = 0; index < LINES; ++index) {
            const auto line = generatedCommandLine(seed, index);
            for (std::size_t kind = 0; kind < KINDS.size(); ++kind) {
                counts[kind] += KINDS[kind].holds(line) ? 1 : 0;
            }
        }
        for (std::size_t kind = 0; kind < KINDS.size(); ++kind) {
            EXPECT_GT(counts[kind], 0) << "seed " << seed << ": no line with " << KINDS[kind].name;
        }
    }
}

// A side above this many pixels makes every frame slow to draw when the
// other side is large too.
constexpr int LARGE_SIDE = 2000;

// A side counts only if its mask bit is set; through the cast to int a value above INT_MAX turns
// negative and is not counted as large.
bool isLargeSide(int mask, int given, unsigned int value) {
    return (mask & given) != 0 && static_cast<int>(value) > LARGE_SIDE;
}

// Only the last -geometry is parsed, because the last one is the one the toolkit uses.
TEST(GeneratedCommandLine, NoWindowIsLargeBothWays) {
    for (std::uint64_t seed = 1; seed <= SEEDS; ++seed) {
        for (int index = 0; index < LINES; ++index) {
            const auto line = generatedCommandLine(seed, index);
            const auto values = geometryValues(line);
            if (values.empty()) {
                continue;
            }
            int x = 0;
            int y = 0;
            unsigned int width = 0;
            unsigned int height = 0;
            // Parses with Xlib, as the toolkit does, not with the generator's own idea of the
            // value.
            const int mask = XParseGeometry(values.back().c_str(), &x, &y, &width, &height);
            EXPECT_FALSE(isLargeSide(mask, WidthValue, width) &&
                         isLargeSide(mask, HeightValue, height))
                << "seed " << seed << " line " << index << ": " << describeCommandLine(line);
        }
    }
}

// Covers each rule: an empty argument and "a b" go in quotes, byte E9 shows as \xe9, four -x
// become "-x (x 4)", and 100 nines show their first 40 and the length.
TEST(DescribeCommandLine, QuotesOddArgumentsAndShortensLongOnes) {
    const std::vector<std::string> line = {"-geometry", "-0-0", "",   "a b", "\xE9",
                                           "-x",        "-x",   "-x", "-x",  std::string(100, '9')};
    EXPECT_EQ(describeCommandLine(line),
              "-geometry -0-0 '' 'a b' '\\xe9' -x (x 4) "
              "9999999999999999999999999999999999999999...(100 bytes)");
}

}  // namespace
}  // namespace reliability
