/*
 * Stores pictures as one Rgb per pixel, row after row from the top, so pixel (x, y) sits at index
 * y * width + x, and answers colour and region questions about them. Every region query runs
 * through forEachPixel, which first clips the region to the image, so a region reaching past the
 * edges, or lying wholly outside, visits only the pixels that exist and never makes at() throw.
 * Colours are compared channel by channel against a tolerance, never as whole values.
 */
#include "rgb_image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace x11_harness {
namespace {

std::uint8_t unitToByte(double fraction) {
    // Out-of-range fractions clamp to 0 or 255; the rest round to the nearest byte, halves away
    // from zero: 0.8 gives 204, 0.5 gives 128 (127.5 rounded up).
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0));
}

bool channelNear(std::uint8_t actual, std::uint8_t expected, int tolerance) {
    // The difference is taken as int, so actual 10 against expected 250 gives 240 rather than a
    // wrapped byte value.
    return std::abs(int{actual} - int{expected}) <= tolerance;
}

// Calls visit(x, y, colour) for every pixel of `region` inside the image.
template <typename Visit>
void forEachPixel(const RgbImage& image, const Rect& region, Visit visit) {
    const Rect clipped = intersection(region, image.bounds());
    for (int y = clipped.y; y < clipped.bottom(); ++y) {
        for (int x = clipped.x; x < clipped.right(); ++x) {
            visit(x, y, image.at(x, y));
        }
    }
}

}  // namespace

Rgb fromUnit(double red, double green, double blue) {
    return {unitToByte(red), unitToByte(green), unitToByte(blue)};
}

bool isNear(Rgb actual, Rgb expected, int tolerance) {
    return channelNear(actual.red, expected.red, tolerance) &&
           channelNear(actual.green, expected.green, tolerance) &&
           channelNear(actual.blue, expected.blue, tolerance);
}

std::string describe(Rgb colour) {
    return "rgb(" + std::to_string(colour.red) + ", " + std::to_string(colour.green) + ", " +
           std::to_string(colour.blue) + ")";
}

Rect rectFromEdges(int left, int top, int right, int bottom) {
    return {left, top, right - left, bottom - top};
}

Rect intersection(const Rect& a, const Rect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.right(), b.right());
    const int bottom = std::min(a.bottom(), b.bottom());
    // No overlap yields a zero-size rectangle at the clamped corner instead of a negative size:
    // {0, 0, 5, 5} with {10, 10, 5, 5} gives {10, 10, 0, 0}, which isEmpty reports as empty.
    if (right <= left || bottom <= top) {
        return {left, top, 0, 0};
    }
    return rectFromEdges(left, top, right, bottom);
}

std::string describe(const Rect& rect) {
    return "columns [" + std::to_string(rect.x) + ", " + std::to_string(rect.right()) + ") rows [" +
           std::to_string(rect.y) + ", " + std::to_string(rect.bottom()) + ")";
}

std::string describe(const std::optional<Rect>& rect) {
    return rect ? describe(*rect) : std::string("nothing");
}

RgbImage::RgbImage(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("RgbImage: negative size");
    }
}

RgbImage::RgbImage(int width, int height, std::vector<Rgb> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
    if (width < 0 || height < 0 ||
        pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("RgbImage: pixel count does not match the size");
    }
}

std::size_t RgbImage::indexOf(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("RgbImage: pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") outside a " + std::to_string(width_) + "x" +
                                std::to_string(height_) + " image");
    }
    // For a 4x3 image, (2, 1) maps to 1 * 4 + 2 = 6.
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
}

Rgb RgbImage::at(int x, int y) const { return pixels_[indexOf(x, y)]; }

void RgbImage::set(int x, int y, Rgb colour) { pixels_[indexOf(x, y)] = colour; }

int countNear(const RgbImage& image, Rgb colour, int tolerance, const Rect& region) {
    int count = 0;
    forEachPixel(image, region, [&](int, int, Rgb pixel) {
        if (isNear(pixel, colour, tolerance)) {
            ++count;
        }
    });
    return count;
}

int countNear(const RgbImage& image, Rgb colour, int tolerance) {
    return countNear(image, colour, tolerance, image.bounds());
}

int countNotNear(const RgbImage& image, Rgb background, int tolerance, const Rect& region) {
    // Clipping here and passing the clipped region on keeps the total and the near count over the
    // same pixels: a 10x10 region inside the image holding 30 background pixels gives 70.
    const Rect clipped = intersection(region, image.bounds());
    const int all = clipped.width * clipped.height;
    return all - countNear(image, background, tolerance, clipped);
}

std::optional<Rect> boundingBox(const RgbImage& image, Rgb colour, int tolerance,
                                const Rect& region) {
    // The extremes start inverted, so the first matching pixel sets all four; right still being -1
    // afterwards means nothing matched.
    int left = image.width();
    int top = image.height();
    int right = -1;
    int bottom = -1;
    forEachPixel(image, region, [&](int x, int y, Rgb pixel) {
        if (isNear(pixel, colour, tolerance)) {
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    });
    if (right < 0) {
        return std::nullopt;
    }
    // The extremes are inclusive, so one is added to reach one-past edges: a single match at (3,
    // 4) gives {3, 4, 1, 1}.
    return rectFromEdges(left, top, right + 1, bottom + 1);
}

std::optional<Rect> boundingBox(const RgbImage& image, Rgb colour, int tolerance) {
    return boundingBox(image, colour, tolerance, image.bounds());
}

void writePpm(const RgbImage& image, const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    // The P6 header gives width, height and a maximum of 255, followed by three raw bytes per
    // pixel, rows from the top.
    file << "P6\n" << image.width() << ' ' << image.height() << "\n255\n";
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Rgb pixel = image.at(x, y);
            file.put(static_cast<char>(pixel.red));
            file.put(static_cast<char>(pixel.green));
            file.put(static_cast<char>(pixel.blue));
        }
    }
    // The stream's state is checked once at the end, so a file that failed to open or any failed
    // write lands here.
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace x11_harness
