// SPDX-License-Identifier: MIT
// glutSolidCube and glutSolidCone, and glPolygonMode, which WebGL lacks.
//
// Each solid is a list of triangles, counter-clockwise seen from outside, as
// the desktop toolkit draws them (a cube face is two triangles, so outlines
// show one diagonal per face). Filled, they go to the GL as triangles and its
// face culling applies. As outlines (GL_LINE) each triangle that face culling
// would keep gets its three edges: the facing is worked out here from the
// triangle's winding on the window, as GL does before it rasterises.
#include <GL/glut.h>

#include <cmath>
#include <vector>

#include "web_gl_state.h"

namespace {

struct Point {
    float x, y, z;
};

struct Triangle {
    Point a, b, c;
};

// GL_FILL or GL_LINE, for front-facing and back-facing polygons.
GLenum frontMode = GL_FILL;
GLenum backMode = GL_FILL;

// Twice the signed area of the triangle on the window: positive when its
// corners run counter-clockwise there.
double windowWinding(const Triangle& t) {
    const WindowPoint a = toWindow(t.a.x, t.a.y, t.a.z);
    const WindowPoint b = toWindow(t.b.x, t.b.y, t.b.z);
    const WindowPoint c = toWindow(t.c.x, t.c.y, t.c.z);
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

bool facesFront(const Triangle& t) {
    GLint frontFace = GL_CCW;
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    const double winding = windowWinding(t);
    return frontFace == GL_CCW ? winding > 0.0 : winding < 0.0;
}

bool culled(bool front) {
    if (!glIsEnabled(GL_CULL_FACE)) {
        return false;
    }
    GLint cullFace = GL_BACK;
    glGetIntegerv(GL_CULL_FACE_MODE, &cullFace);
    return cullFace == GL_FRONT_AND_BACK || (cullFace == GL_BACK) != front;
}

void vertex(const Point& p) { glVertex3f(p.x, p.y, p.z); }

void drawFilled(const std::vector<Triangle>& triangles) {
    glBegin(GL_TRIANGLES);
    for (const Triangle& t : triangles) {
        vertex(t.a);
        vertex(t.b);
        vertex(t.c);
    }
    glEnd();
}

void drawOutlines(const std::vector<Triangle>& triangles) {
    glBegin(GL_LINES);
    for (const Triangle& t : triangles) {
        const bool front = facesFront(t);
        if (culled(front) || (front ? frontMode : backMode) != GL_LINE) {
            continue;
        }
        for (const auto& [from, to] : {std::pair{t.a, t.b}, {t.b, t.c}, {t.c, t.a}}) {
            vertex(from);
            vertex(to);
        }
    }
    glEnd();
}

void drawSolid(const std::vector<Triangle>& triangles) {
    if (frontMode == GL_FILL && backMode == GL_FILL) {
        drawFilled(triangles);
    } else {
        drawOutlines(triangles);
    }
}

// A face's four corners counter-clockwise from outside, split along the
// diagonal from its first corner.
void addQuad(std::vector<Triangle>& triangles, Point p0, Point p1, Point p2, Point p3) {
    triangles.push_back({p0, p1, p2});
    triangles.push_back({p0, p2, p3});
}

std::vector<Triangle> cubeTriangles(float size) {
    const float h = size / 2.0f;
    std::vector<Triangle> triangles;
    addQuad(triangles, {h, h, h}, {-h, h, h}, {-h, -h, h}, {h, -h, h});      // +z
    addQuad(triangles, {h, h, h}, {h, -h, h}, {h, -h, -h}, {h, h, -h});      // +x
    addQuad(triangles, {h, h, h}, {h, h, -h}, {-h, h, -h}, {-h, h, h});      // +y
    addQuad(triangles, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-h, -h, h});  // -x
    addQuad(triangles, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // -y
    addQuad(triangles, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});  // -z
    return triangles;
}

// The base circle on z = 0, the tip on the +Z axis. Each slice is one side
// triangle and one base triangle from the base's centre; with stacks > 1 the
// side is cut into bands, each slice of a band a quad of two triangles.
std::vector<Triangle> coneTriangles(float base, float height, int slices, int stacks) {
    std::vector<Triangle> triangles;
    const double turn = 2.0 * M_PI / slices;
    auto ring = [&](int slice, int stack) {
        const float radius = base * static_cast<float>(stacks - stack) / static_cast<float>(stacks);
        const float z = height * static_cast<float>(stack) / static_cast<float>(stacks);
        const double angle = turn * slice;
        return Point{radius * static_cast<float>(std::cos(angle)),
                     radius * static_cast<float>(std::sin(angle)), z};
    };
    for (int slice = 0; slice < slices; ++slice) {
        triangles.push_back({{0.0f, 0.0f, 0.0f}, ring(slice + 1, 0), ring(slice, 0)});
        for (int stack = 0; stack < stacks - 1; ++stack) {
            addQuad(triangles, ring(slice, stack), ring(slice + 1, stack),
                    ring(slice + 1, stack + 1), ring(slice, stack + 1));
        }
        triangles.push_back(
            {ring(slice, stacks - 1), ring(slice + 1, stacks - 1), {0.0f, 0.0f, height}});
    }
    return triangles;
}

}  // namespace

extern "C" void glPolygonMode(GLenum face, GLenum mode) {
    if (face == GL_FRONT || face == GL_FRONT_AND_BACK) {
        frontMode = mode;
    }
    if (face == GL_BACK || face == GL_FRONT_AND_BACK) {
        backMode = mode;
    }
}

void glutSolidCube(double size) { drawSolid(cubeTriangles(static_cast<float>(size))); }

void glutSolidCone(double base, double height, GLint slices, GLint stacks) {
    if (slices < 3 || stacks < 1) {
        return;
    }
    drawSolid(coneTriangles(static_cast<float>(base), static_cast<float>(height), slices, stacks));
}
