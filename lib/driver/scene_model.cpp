// SPDX-License-Identifier: MIT
#include "scene_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace driver {
namespace {

using Point = ScenePoint;

// glRotatef about X by `angleDeg`.
Point turnedAboutX(const Point& p, double angleDeg) {
    const double a = radians(angleDeg);
    return {p.x, p.y * std::cos(a) - p.z * std::sin(a), p.y * std::sin(a) + p.z * std::cos(a)};
}

// glRotatef about Y by `angleDeg`.
Point turnedAboutY(const Point& p, double angleDeg) {
    const double a = radians(angleDeg);
    return {p.x * std::cos(a) + p.z * std::sin(a), p.y, -p.x * std::sin(a) + p.z * std::cos(a)};
}

// The smallest screen box (x, y) holding every point.
SceneBox extentOf(const std::vector<Point>& points) {
    // The box starts inverted so that the first point sets all four edges; an empty list therefore
    // comes back still inverted, with left above right.
    SceneBox box{1e9, 1e9, -1e9, -1e9};
    for (const Point& p : points) {
        box = {std::min(box.left, p.x), std::min(box.bottom, p.y), std::max(box.right, p.x),
               std::max(box.top, p.y)};
    }
    return box;
}

// Gives all eight corners of a box centred on the origin; the order does not matter because
// callers only take the extent of the points.
std::vector<Point> boxCorners(double halfWidth, double halfHeight, double halfDepth) {
    std::vector<Point> corners;
    for (const double x : {-halfWidth, halfWidth}) {
        for (const double y : {-halfHeight, halfHeight}) {
            for (const double z : {-halfDepth, halfDepth}) {
                corners.push_back({x, y, z});
            }
        }
    }
    return corners;
}

// The cone's tip and the rim of its base, which sits on the body's
// trunk-side face, in the figure's own frame (+z towards the trunk).
std::vector<Point> coneOutline() {
    constexpr int RIM_POINTS = 16;
    std::vector<Point> points{{0, CONE_RISE, BODY_HALF_DEPTH + CONE_HEIGHT}};
    for (int i = 0; i < RIM_POINTS; ++i) {
        const double angle = radians(360.0 * i / RIM_POINTS);
        points.push_back({CONE_RADIUS * std::cos(angle), CONE_RISE + CONE_RADIUS * std::sin(angle),
                          BODY_HALF_DEPTH});
    }
    return points;
}

// Figure points placed as the program places the figure: tilted, lifted to
// its height and moved out to its orbit, then turned about the trunk.
std::vector<Point> placed(const std::vector<Point>& points, const FigurePose& pose) {
    std::vector<Point> result;
    for (const Point& p : points) {
        // The order matters: tilting before the lift and the move out turns the figure about its
        // own centre, and the turn about Y comes last so that it swings the figure around the
        // trunk rather than spinning it in place.
        Point q = turnedAboutX(p, pose.tiltDeg);
        q = {q.x, q.y + pose.height, q.z - ORBIT_RADIUS};
        result.push_back(turnedAboutY(q, pose.orbitDeg));
    }
    return result;
}

// Points of the scene as a view shows them: the Y turn is applied to a
// vertex first, then the X turn.
std::vector<Point> viewed(const std::vector<Point>& points, const ViewAngles& view) {
    std::vector<Point> result;
    for (const Point& p : points) {
        // Each point is turned about Y before X, so swapping the two calls would give a different
        // picture whenever both angles are non-zero.
        result.push_back(turnedAboutX(turnedAboutY(p, view.angleY), view.angleX));
    }
    return result;
}

// Reduces any step count, negative ones included, to the same place in a turn of 72 view steps;
// for example -1 gives ((-1 % 72) + 72) % 72 = 71, so one press the other way lands on the last
// step of the turn rather than a negative angle.
double wrappedAngle(int steps) {
    const int inTurn = ((steps % 72) + 72) % 72;
    return VIEW_STEP_DEG * inTurn;
}

std::string formatEdge(const char* name, double expected, int observed, double sceneValue) {
    // snprintf cuts a longer line short at 159 characters rather than writing past the buffer.
    char text[160];
    std::snprintf(text, sizeof text, "%s expected %.1f px, observed %d px (%.2f units)", name,
                  expected, observed, sceneValue);
    return text;
}

}  // namespace

double radians(double degrees) { return degrees * std::acos(-1.0) / 180.0; }

SceneBox boxAround(double centreX, double centreY, double halfWidth, double halfHeight) {
    return {centreX - halfWidth, centreY - halfHeight, centreX + halfWidth, centreY + halfHeight};
}

SceneView::SceneView(int width, int height)
    : width_(width), height_(height), pixelsPerUnit_(std::min(width, height) / VISIBLE_UNITS) {}

double SceneView::columnOf(double sceneX) const { return width_ / 2.0 + sceneX * pixelsPerUnit_; }

// Rows grow downwards, so the scene's y is subtracted: a point above the centre gets a smaller
// row.
double SceneView::rowOf(double sceneY) const { return height_ / 2.0 - sceneY * pixelsPerUnit_; }

double SceneView::sceneXOf(double column) const { return (column - width_ / 2.0) / pixelsPerUnit_; }

double SceneView::sceneYOf(double row) const { return (height_ / 2.0 - row) / pixelsPerUnit_; }

Rect SceneView::pixelsOf(const SceneBox& box) const {
    // Edges are rounded outwards, so a box from column 10.3 to 20.2 covers pixels 10 to 21, and it
    // is then cut to the window so that nothing outside it is ever asked for.
    const int left = static_cast<int>(std::floor(columnOf(box.left)));
    const int right = static_cast<int>(std::ceil(columnOf(box.right)));
    const int top = static_cast<int>(std::floor(rowOf(box.top)));
    const int bottom = static_cast<int>(std::ceil(rowOf(box.bottom)));
    return x11_harness::intersection(x11_harness::rectFromEdges(left, top, right, bottom),
                                     {0, 0, width_, height_});
}

SceneBox SceneView::visibleBox() const {
    // The window's bottom row, height_, becomes the box's bottom, and row 0 its top.
    return {sceneXOf(0), sceneYOf(height_), sceneXOf(width_), sceneYOf(0)};
}

ViewAngles viewAfterArrows(int upMinusDown, int rightMinusLeft) {
    // Up lowers the angle about X; Right raises the angle about Y.
    return {wrappedAngle(-upMinusDown), wrappedAngle(rightMinusLeft)};
}

ScenePoint viewedPoint(const ScenePoint& point, const ViewAngles& view) {
    return viewed({point}, view).front();
}

SceneBox trunkOutline(const ViewAngles& view) {
    return extentOf(
        viewed(boxCorners(TRUNK_HALF_WIDTH, TRUNK_HALF_HEIGHT, TRUNK_HALF_WIDTH), view));
}

SceneBox bodyOutline(const FigurePose& pose, const ViewAngles& view) {
    return extentOf(
        viewed(placed(boxCorners(BODY_HALF_WIDTH, BODY_HALF_HEIGHT, BODY_HALF_DEPTH), pose), view));
}

FigurePose poseAfter(int tick) {
    // Ticks up to TICKS_TO_BOTTOM count down from START_HEIGHT; after that the descent restarts
    // from TOP_HEIGHT and repeats every 121 ticks.
    const int descent = tick <= TICKS_TO_BOTTOM ? tick : tick - TICKS_TO_BOTTOM - 1;
    const double height = tick <= TICKS_TO_BOTTOM ? START_HEIGHT - HEIGHT_STEP * descent
                                                  : TOP_HEIGHT - HEIGHT_STEP * (descent % 121);
    // Tick 0 leaves the figure unturned; from then on the orbit runs 1..72 steps, so tick 72 is a
    // whole turn and tick 73 starts the next turn at one step.
    const int orbitSteps = tick == 0 ? 0 : (tick - 1) % 72 + 1;  // 5..360 once ticking
    return {ORBIT_STEP_DEG * orbitSteps, height, TILT_STEP_DEG * (tick % TILT_CYCLE_TICKS)};
}

FigureOutline figureOutline(const FigurePose& pose) {
    const double side = std::sin(radians(pose.orbitDeg));    // 1 left of the trunk, -1 right
    const double facing = std::cos(radians(pose.orbitDeg));  // 1 behind the trunk, -1 in front
    const SceneBox body = bodyOutline(pose);
    // |sin| above 0.9 holds within about 26 degrees either side of a quarter turn, where the cone
    // points sideways and shows whole beside the body.
    if (std::abs(side) > 0.9) {
        return {side > 0 ? "left of the trunk" : "right of the trunk", body,
                extentOf(placed(coneOutline(), pose))};
    }
    if (facing > 0.9) {
        // Pointing at the viewer: a disc whose middle the trunk hides, so its
        // highest and lowest visible points are where it passes beside the trunk.
        const double besideTrunk =
            std::sqrt(CONE_RADIUS * CONE_RADIUS - TRUNK_HALF_WIDTH * TRUNK_HALF_WIDTH);
        // This is the y of the base centre (0, CONE_RISE, BODY_HALF_DEPTH) after the tilt about X,
        // y cos(a) - z sin(a), lifted by the body's height.
        const double coneCentreY = pose.height + CONE_RISE * std::cos(radians(pose.tiltDeg)) -
                                   BODY_HALF_DEPTH * std::sin(radians(pose.tiltDeg));
        return {"behind the trunk", body, boxAround(0.0, coneCentreY, CONE_RADIUS, besideTrunk)};
    }
    return {"in front of the trunk", body, std::nullopt};
}

EdgeComparison compareEdges(const std::optional<Rect>& observed, const SceneBox& expected,
                            const SceneView& view, double tolerancePx) {
    if (!observed) {
        return {false, "nothing of that colour found"};
    }
    struct Edge {
        const char* name;
        double expected;
        int observed;
        double sceneValue;
    };
    const Edge edges[] = {
        {"left", view.columnOf(expected.left), observed->x, view.sceneXOf(observed->x)},
        {"right", view.columnOf(expected.right), observed->right(),
         view.sceneXOf(observed->right())},
        {"top", view.rowOf(expected.top), observed->y, view.sceneYOf(observed->y)},
        {"bottom", view.rowOf(expected.bottom), observed->bottom(),
         view.sceneYOf(observed->bottom())},
    };
    EdgeComparison comparison{true, "edges (tolerance " + std::to_string(tolerancePx) + " px):\n"};
    for (const Edge& edge : edges) {
        // Every edge is still checked and reported after one fails, because matches is worked out
        // before it is combined with the earlier result.
        const bool matches = std::abs(edge.observed - edge.expected) <= tolerancePx;
        comparison.matches = matches && comparison.matches;
        comparison.report += std::string(matches ? "  ok   " : "  FAIL ") +
                             formatEdge(edge.name, edge.expected, edge.observed, edge.sceneValue) +
                             "\n";
    }
    return comparison;
}

}  // namespace driver
