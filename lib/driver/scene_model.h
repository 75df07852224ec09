// SPDX-License-Identifier: MIT
// Where glut-alap draws what, for a window size, a view and a moment of the
// animation, worked out from the facts in program_facts.h. Every expected
// pixel position is derived from here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "program_facts.h"
#include "rgb_image.h"

namespace driver {

using x11_harness::Rect;

// Rasterisation may put an edge one pixel either way of the exact line.
inline constexpr double EDGE_TOLERANCE_PX = 2.0;

double radians(double degrees);

// An axis-aligned box in scene units (x to the right, y up).
struct SceneBox {
    double left;
    double bottom;
    double right;
    double top;
};

// A box centred on (centreX, centreY).
SceneBox boxAround(double centreX, double centreY, double halfWidth, double halfHeight);

// Maps scene units to the pixels of a width x height window.
class SceneView {
public:
    SceneView(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    double pixelsPerUnit() const { return pixelsPerUnit_; }

    // Pixel edge positions (X11: x to the right, y down) of scene coordinates.
    double columnOf(double sceneX) const;
    double rowOf(double sceneY) const;
    // Back from a pixel edge position to scene units.
    double sceneXOf(double column) const;
    double sceneYOf(double row) const;

    // The whole pixels covering `box`, rounded outwards, clipped to the window.
    Rect pixelsOf(const SceneBox& box) const;
    // The scene box that the whole window shows.
    SceneBox visibleBox() const;

private:
    int width_;
    int height_;
    double pixelsPerUnit_;
};

// The view the arrow keys set: turned by `angleX` degrees about the
// horizontal axis, then by `angleY` about the vertical one.
struct ViewAngles {
    double angleX = 0.0;
    double angleY = 0.0;
};

// A point in the scene (x right, y up, z towards the viewer).
struct ScenePoint {
    double x;
    double y;
    double z;
};

// Where a view puts a point of the scene: its x and y are where it shows.
ScenePoint viewedPoint(const ScenePoint& point, const ViewAngles& view);

// The view after `upMinusDown` net presses of Up (negative: Down) and
// `rightMinusLeft` net presses of Right, wrapped to [0, 360).
ViewAngles viewAfterArrows(int upMinusDown, int rightMinusLeft);

// The trunk's outline on screen, in scene units, for a view.
SceneBox trunkOutline(const ViewAngles& view = {});

// The figure after `tick` animation steps from the start.
struct FigurePose {
    double orbitDeg;
    double height;  // of the body's centre
    double tiltDeg;
};
FigurePose poseAfter(int tick);

// The figure body's outline on screen, in a pose and a view. The body is
// not symmetric about the trunk, so unlike the trunk's outline this one
// tells a turn from its opposite.
SceneBox bodyOutline(const FigurePose& pose, const ViewAngles& view = {});

// What the window shows of the figure in a pose, with the view at rest.
struct FigureOutline {
    std::string where;  // "left of the trunk", ...
    SceneBox body;
    std::optional<SceneBox> cone;  // none: hidden behind the body
};
FigureOutline figureOutline(const FigurePose& pose);

// The outcome of comparing a box found in a picture with the expected one:
// every edge, expected and observed, in pixels and scene units.
struct EdgeComparison {
    bool matches = false;
    std::string report;
};
EdgeComparison compareEdges(const std::optional<Rect>& observed, const SceneBox& expected,
                            const SceneView& view, double tolerancePx = EDGE_TOLERANCE_PX);

}  // namespace driver
