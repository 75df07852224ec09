// SPDX-License-Identifier: MIT
#include "command_line_generator.h"

#include <algorithm>
#include <random>

#include "child_process.h"

namespace reliability {
namespace {

// Draws from the stream of one line. mt19937_64 and seed_seq work alike in
// every standard library, so a seed makes the same lines everywhere.
class Dice {
public:
    Dice(std::uint64_t seed, int index) {
        std::seed_seq sequence{static_cast<std::uint32_t>(seed),
                               static_cast<std::uint32_t>(seed >> 32),
                               static_cast<std::uint32_t>(index)};
        engine_.seed(sequence);
    }

    // 0 to count - 1.
    std::size_t below(std::size_t count) { return static_cast<std::size_t>(engine_() % count); }
    bool percent(std::size_t chance) { return below(100) < chance; }
    const std::string& oneOf(const std::vector<std::string>& choices) {
        return choices[below(choices.size())];
    }

private:
    std::mt19937_64 engine_;
};

// Numbers as -geometry spells them. A side read from one of these costs the
// software renderer little: a small number, or a huge one that the
// toolkit's int arithmetic wraps round to 0, a negative or a small number
// (4294967596 is 300).
const std::vector<std::string> CHEAP_NUMBERS = {
    "0",          "1",          "00300",      "4294967295",           "4294967296",
    "2147483648", "3000000000", "4294967596", "18446744073709551615",
};
// Numbers read as a side of 16384 or more, which the program caps at 16384:
// a frame of 16384 x 16384 pixels takes the software renderer seconds, so a
// line gets one of these for one side at most.
const std::vector<std::string> LARGE_NUMBERS = {"16384", "16385", "40000", "99999999999",
                                                "99999999999999999999"};
// Characters that have no place in a number.
const std::vector<std::string> JUNK_CHARACTERS = {"a", "z", "x", "X", "+",  "-",    "=",
                                                  ",", ".", "#", " ", "\t", "\xE9", "~"};
const std::vector<std::string> UNKNOWN_OPTIONS = {
    "-geom", "-GEOMETRY", "--geometry", "-geometry=640x480", "-displayx", "-d",       "-",
    "--",    "",          "-help",      "--version",         "-x",        "file.txt", "-iconify",
    "-Sync", "-gl-debug", "+iconic",    "-display:0"};
const std::vector<std::string> DISPLAY_NAMES = {THIS_DISPLAY, THIS_DISPLAY, THIS_DISPLAY, "",
                                                NO_SUCH_DISPLAY};
const std::vector<std::string> TOOLKIT_FLAGS = {"-iconic", "-gldebug", "-sync", "-direct",
                                                "-indirect"};

bool isLarge(const std::string& number) {
    return std::find(LARGE_NUMBERS.begin(), LARGE_NUMBERS.end(), number) != LARGE_NUMBERS.end();
}

std::string junk(Dice& dice, std::size_t length) {
    std::string text;
    while (text.size() < length) {
        text += dice.percent(30) ? std::to_string(dice.below(10)) : dice.oneOf(JUNK_CHARACTERS);
    }
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool insideNumber(const std::string& text, std::size_t at) {
    return at > 0 && at < text.size() && isDigit(text[at - 1]) && isDigit(text[at]);
}

std::string sign(Dice& dice) { return dice.percent(50) ? "+" : "-"; }

std::string side(Dice& dice, bool mayBeLarge) {
    const std::size_t kinds = mayBeLarge ? 4 : 3;
    switch (dice.below(kinds)) {
        case 0:
        case 1:
            return std::to_string(1 + dice.below(600));
        case 2:
            return dice.oneOf(CHEAP_NUMBERS);
        default:
            return dice.oneOf(LARGE_NUMBERS);
    }
}

// An offset's sign and number. After an x with no number X reads the first
// offset as the height: `smallOnly` then keeps it from being a second large
// side (a huge number, negated, may wrap round to a large one).
std::string offset(Dice& dice, bool smallOnly) {
    std::string text = sign(dice);
    if (dice.percent(10)) {
        text += sign(dice);  // X reads a second sign as the number's own
    }
    if (dice.percent(95)) {
        text += smallOnly || dice.percent(70) ? std::to_string(dice.below(2000)) : side(dice, true);
    }
    return text;
}

// [=][W][xH][{+-}X[{+-}Y]] with parts left out, signs doubled, junk put in
// or the end cut off; sometimes an empty value, junk alone, or 100,000 digits.
std::string geometryValue(Dice& dice) {
    const std::size_t kind = dice.below(100);
    if (kind < 6) {
        return "";
    }
    if (kind < 12) {
        return junk(dice, 1 + dice.below(12));
    }
    if (kind < 13) {
        return std::string(100000, '9');  // read as -1
    }
    if (kind < 20) {
        return offset(dice, false) + offset(dice, false);  // a position alone
    }
    std::string value = dice.percent(10) ? "=" : "";
    bool largeWidth = false;
    bool heightLeftOut = false;
    if (dice.percent(70)) {
        const std::string width = side(dice, true);
        largeWidth = isLarge(width);
        value += width;
    }
    if (dice.percent(70)) {
        value += dice.percent(10) ? "X" : "x";
        if (dice.percent(20)) {
            // Negated, a huge number may wrap round to a large one: small ones only.
            value += sign(dice) + std::to_string(dice.below(600));
        } else if (dice.percent(95)) {
            value += side(dice, !largeWidth);
        } else {
            heightLeftOut = true;
        }
    }
    const std::size_t offsets = dice.percent(5) ? 3 : dice.below(3);
    for (std::size_t i = 0; i < offsets; ++i) {
        value += offset(dice, i == 0 && heightLeftOut && largeWidth);
    }
    // Spoilt, but with no number made larger or split in two (two large
    // sides): junk put in, or the end cut off, anywhere but inside a number.
    if (!value.empty() && dice.percent(15)) {
        const std::size_t at = dice.below(value.size() + 1);
        if (!insideNumber(value, at)) {
            if (dice.percent(50)) {
                value.insert(at, dice.oneOf(JUNK_CHARACTERS));
            } else {
                value.resize(at);
            }
        }
    }
    return value;
}

std::string unknownOption(Dice& dice) {
    if (dice.percent(70)) {
        return dice.oneOf(UNKNOWN_OPTIONS);
    }
    return (dice.percent(50) ? "-" : "") + junk(dice, 1 + dice.below(20));
}

// One option with its value, a toolkit flag, an option whose value is
// whatever comes next, or an unknown option.
std::vector<std::string> item(Dice& dice) {
    const std::size_t kind = dice.below(100);
    if (kind < 32) {
        return {"-geometry", geometryValue(dice)};
    }
    if (kind < 38) {
        return {"-display", dice.oneOf(DISPLAY_NAMES)};
    }
    if (kind < 42) {
        return {dice.percent(50) ? "-geometry" : "-display"};
    }
    if (kind < 66) {
        return {dice.oneOf(TOOLKIT_FLAGS)};
    }
    return {unknownOption(dice)};
}

bool isPlain(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string("+-=.,:/@%_<>").find(c) != std::string::npos;
}

// One argument, in quotes unless it is all plain characters; a very long
// one by its start and its length.
std::string describeArgument(const std::string& argument) {
    constexpr std::size_t SHOWN = 40;
    const std::string start = x11_harness::printable(argument.substr(0, SHOWN));
    const bool plain = !argument.empty() && std::all_of(argument.begin(), argument.end(), isPlain);
    std::string word = plain ? start : "'" + start + "'";
    if (argument.size() > SHOWN) {
        word += "...(" + std::to_string(argument.size()) + " bytes)";
    }
    return word;
}

}  // namespace

std::vector<std::string> generatedCommandLine(std::uint64_t seed, int index) {
    Dice dice(seed, index);
    std::vector<std::string> line;
    const std::size_t items = dice.below(7);
    for (std::size_t i = 0; i < items; ++i) {
        const std::vector<std::string> next = item(dice);
        line.insert(line.end(), next.begin(), next.end());
    }
    if (dice.percent(4)) {
        const std::size_t at = dice.below(line.size() + 1);
        const std::string filler = dice.percent(50) ? "-x" : unknownOption(dice);
        line.insert(line.begin() + static_cast<std::ptrdiff_t>(at), 1000 + dice.below(19001),
                    filler);
    }
    return line;
}

Expectation expectedOutcome(const std::vector<std::string>& arguments) {
    std::string display = THIS_DISPLAY;
    bool direct = false;
    bool indirect = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool last = i + 1 == arguments.size();
        if (argument == "-display") {
            if (last) {
                return {false, "-display parameter must be followed by display name"};
            }
            display = arguments[++i];
        } else if (argument == "-geometry") {
            if (last) {
                return {false, "-geometry parameter must be followed by window geometry settings"};
            }
            ++i;
        } else if (argument == "-direct" || argument == "-indirect") {
            (argument == "-direct" ? direct : indirect) = true;
            if (direct && indirect) {
                return {false, "-direct and -indirect cannot be both specified"};
            }
        }
    }
    // An empty name stands for $DISPLAY, the test display.
    if (display != THIS_DISPLAY && !display.empty()) {
        return {false, "failed to open display '" + display + "'"};
    }
    if (indirect) {
        // Xlib's message, after freeglut's own unless -sync made Xlib report first.
        return {false, "X_GLXCreateNewContext"};
    }
    return {true, ""};
}

std::string describeCommandLine(const std::vector<std::string>& arguments) {
    std::string words;
    for (std::size_t i = 0; i < arguments.size();) {
        std::size_t repeats = 1;
        while (i + repeats < arguments.size() && arguments[i + repeats] == arguments[i]) {
            ++repeats;
        }
        words += (words.empty() ? "" : " ") + describeArgument(arguments[i]);
        if (repeats > 3) {
            words += " (x " + std::to_string(repeats) + ")";
        } else {
            repeats = 1;
        }
        i += repeats;
    }
    return words;
}

}  // namespace reliability
