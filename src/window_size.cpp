// SPDX-License-Identifier: MIT
#include "window_size.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

bool isSign(char c) { return c == '+' || c == '-'; }

// Past one number as X reads it: an optional sign, then any digits. Only
// when it stops where it started was there no number.
const char* pastNumber(const char* text) {
    if (isSign(*text)) {
        ++text;
    }
    while (*text >= '0' && *text <= '9') {
        ++text;
    }
    return text;
}

// Past one offset: its sign ('-' counts from the screen's far edge) and a
// number. nullptr if no number follows the sign.
const char* pastOffset(const char* text, bool& fromFarEdge) {
    fromFarEdge = *text == '-';
    const char* number = text + 1;
    const char* end = pastNumber(number);
    return end == number ? nullptr : end;
}

int soundSide(int toolkitSide, bool given) {
    if (!given || toolkitSide <= 0) {
        return DEFAULT_WINDOW_SIDE;
    }
    return std::min(toolkitSide, MAX_WINDOW_SIDE);
}

// The toolkit put the start at (far edge - its length) in int arithmetic,
// which wraps around for a length such as -1294967296 (a width of 3000000000
// read into an int); the same arithmetic, modulo 2^32, finds the same edge.
int startKeepingEnd(int start, int length, int newLength) {
    const auto end = static_cast<std::uint32_t>(start) + static_cast<std::uint32_t>(length);
    return static_cast<int>(end - static_cast<std::uint32_t>(newLength));
}

}  // namespace

const char* lastGeometryValue(int argc, const char* const* argv) {
    const char* value = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-display") == 0) {
            ++i;  // its value is a display name, even one spelt "-geometry"
        } else if (std::strcmp(argv[i], "-geometry") == 0 && i + 1 < argc) {
            value = argv[++i];
        }
    }
    return value;
}

GeometryRequest readGeometry(const char* value) {
    const GeometryRequest nothing;
    if (value == nullptr) {
        return nothing;
    }
    GeometryRequest given;
    const char* at = *value == '=' ? value + 1 : value;
    if (!isSign(*at) && *at != 'x') {  // a width (with no sign of its own)
        const char* end = pastNumber(at);
        if (end == at) {
            return nothing;
        }
        given.widthGiven = true;
        at = end;
    }
    if (*at == 'x' || *at == 'X') {
        const char* number = at + 1;
        at = pastNumber(number);
        if (at == number) {
            return nothing;
        }
        given.heightGiven = true;
    }
    bool xFromRight = false;
    bool yFromBottom = false;
    bool positionGiven = false;  // the toolkit uses a position only with both offsets
    if (isSign(*at)) {
        at = pastOffset(at, xFromRight);
        if (at == nullptr) {
            return nothing;
        }
        if (isSign(*at)) {
            at = pastOffset(at, yFromBottom);
            if (at == nullptr) {
                return nothing;
            }
            positionGiven = true;
        }
    }
    if (*at != '\0') {
        return nothing;
    }
    given.rightEdgePlaced = positionGiven && xFromRight;
    given.bottomEdgePlaced = positionGiven && yFromBottom;
    return given;
}

WindowSize startupWindowSize(WindowSize toolkit, const GeometryRequest& geometry) {
    return {soundSide(toolkit.width, geometry.widthGiven),
            soundSide(toolkit.height, geometry.heightGiven)};
}

WindowPosition positionKeepingPlacedEdges(WindowPosition toolkit, WindowSize toolkitSize,
                                          WindowSize size, const GeometryRequest& geometry) {
    WindowPosition position = toolkit;
    if (geometry.rightEdgePlaced) {
        position.x = std::max(0, startKeepingEnd(toolkit.x, toolkitSize.width, size.width));
    }
    if (geometry.bottomEdgePlaced) {
        position.y = std::max(0, startKeepingEnd(toolkit.y, toolkitSize.height, size.height));
    }
    return position;
}

WindowSize drawableWindowSize(WindowSize size) {
    return {std::min(size.width, MAX_WINDOW_SIDE), std::min(size.height, MAX_WINDOW_SIDE)};
}
