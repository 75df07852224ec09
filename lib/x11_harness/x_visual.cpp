/*
 * Reads the GLX attributes of the visual a window was created with. It finds the XVisualInfo for
 * the window's visual id, then asks glXGetConfig for each attribute. When the window's own visual
 * lacks GL, glVisualOf walks the window tree depth first and returns the first descendant whose
 * visual has GL, or the window's own result if none has.
 */
#include "x_visual.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>
#include <vector>

#include "x_windows.h"

namespace x11_harness {
namespace {

int glxValue(Display* display, XVisualInfo* info, int attribute) {
    int value = 0;
    // glXGetConfig returns 0 on success. On any error the attribute reads as 0, so a visual that
    // GLX cannot describe counts as one without GL.
    return glXGetConfig(display, info, attribute, &value) == 0 ? value : 0;
}

GlVisual visualOfWindowItself(XConnection& x, WindowId window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(x.display(), window, &attributes) == 0) {
        x.syncIgnoringErrors();
        throw std::runtime_error("window " + std::to_string(window) + " is gone");
    }
    XVisualInfo wanted{};
    wanted.visualid = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    XVisualInfo* info = XGetVisualInfo(x.display(), VisualIDMask, &wanted, &count);
    GlVisual visual;
    visual.visualId = wanted.visualid;
    // When no XVisualInfo matches the id, every GL field keeps its default of false or 0, and
    // describe reports the visual as without GL.
    if (info != nullptr && count > 0) {
        visual.supportsGl = glxValue(x.display(), info, GLX_USE_GL) != 0;
        visual.rgba = glxValue(x.display(), info, GLX_RGBA) != 0;
        visual.doubleBuffered = glxValue(x.display(), info, GLX_DOUBLEBUFFER) != 0;
        visual.depthBits = glxValue(x.display(), info, GLX_DEPTH_SIZE);
    }
    if (info != nullptr) {
        XFree(info);
    }
    return visual;
}

}  // namespace

std::string describe(const GlVisual& visual) {
    if (!visual.supportsGl) {
        return "visual " + std::to_string(visual.visualId) + " without GL";
    }
    return "visual " + std::to_string(visual.visualId) + ": " +
           (visual.rgba ? "RGBA" : "colour index") + ", " +
           (visual.doubleBuffered ? "double" : "single") + "-buffered, depth buffer of " +
           std::to_string(visual.depthBits) + " bits";
}

GlVisual glVisualOf(XConnection& x, WindowId window) {
    const GlVisual own = visualOfWindowItself(x, window);
    if (own.supportsGl) {
        return own;
    }
    // Recursion goes through glVisualOf itself, so each child's whole subtree is searched before
    // its next sibling.
    for (const WindowId child : childrenOf(x, window)) {
        const GlVisual inner = glVisualOf(x, child);
        if (inner.supportsGl) {
            return inner;
        }
    }
    return own;
}

}  // namespace x11_harness
