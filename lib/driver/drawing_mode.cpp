// SPDX-License-Identifier: MIT
#include "drawing_mode.h"

#include "program_facts.h"

namespace driver {
namespace {

// Filled, the trunk's outline is green but where the figure passes in front
// (at most 8 of its 35 units of height). As a wireframe, only the edges of
// its front faces are green: their sides and the diagonals of the triangles
// the toolkit may draw them with.
constexpr double FILLED_MIN_COVERAGE = 0.7;
constexpr double WIREFRAME_MAX_COVERAGE = 0.45;

}  // namespace

const char* describe(DrawingMode mode) {
    switch (mode) {
        case DrawingMode::Filled:
            return "filled";
        case DrawingMode::Wireframe:
            return "wireframe";
        case DrawingMode::Unclear:
            break;
    }
    return "neither filled nor wireframe";
}

double trunkCoverage(const x11_harness::RgbImage& image, const SceneView& view,
                     const ViewAngles& angles) {
    const Rect trunk = view.pixelsOf(trunkOutline(angles));
    if (trunk.isEmpty()) {
        return 0.0;
    }
    return x11_harness::countNear(image, TRUNK_GREEN, COLOUR_TOLERANCE, trunk) /
           static_cast<double>(trunk.width * trunk.height);
}

DrawingMode drawingModeOf(const x11_harness::RgbImage& image, const SceneView& view,
                          const ViewAngles& angles) {
    const double coverage = trunkCoverage(image, view, angles);
    if (coverage >= FILLED_MIN_COVERAGE) {
        return DrawingMode::Filled;
    }
    if (coverage <= WIREFRAME_MAX_COVERAGE && coverage > 0.0) {
        return DrawingMode::Wireframe;
    }
    return DrawingMode::Unclear;
}

}  // namespace driver
