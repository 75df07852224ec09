// Which kind of OpenGL drawing surface a window has, asked of the X server:
// the GLX properties of the visual the window was created with.
#pragma once

#include <string>

#include "x_connection.h"
#include "x_types.h"

namespace x11_harness {

struct GlVisual {
    unsigned long visualId = 0;
    bool supportsGl = false;
    bool rgba = false;  // true colour, not a colour index
    bool doubleBuffered = false;
    int depthBits = 0;  // of the depth buffer; 0: none
};

std::string describe(const GlVisual& visual);

// The GLX properties of the window's visual, or, when the window itself is
// not the one the GL draws into (a wrapper such as Wine may draw into a
// window inside it), of the first window within it, depth first, whose
// visual supports GL. Throws std::runtime_error if the window is gone.
GlVisual glVisualOf(XConnection& x, WindowId window);

}  // namespace x11_harness
