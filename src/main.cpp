// SPDX-License-Identifier: MIT
// A small animated GLUT scene: a figure spiralling down a green trunk.
//
// main wires every handler to the toolkit in one visible block and hands
// control to the toolkit's event loop, which calls one handler at a time.
#include "animation.h"
#include "console.h"
#include "glut_headers.h"
#include "input.h"
#include "menu.h"
#include "renderer.h"

namespace {

// A -geometry size beyond what the GL can draw would crash the driver at the
// first frame. Only then is a window size requested: the largest that works.
void limitRequestedWindowSize() {
    const WindowSize requested{glutGet(GLUT_INIT_WINDOW_WIDTH), glutGet(GLUT_INIT_WINDOW_HEIGHT)};
    const WindowSize drawable = drawableWindowSize(requested);
    if (drawable.width != requested.width || drawable.height != requested.height) {
        glutInitWindowSize(drawable.width, drawable.height);
    }
}

}  // namespace

int main(int argc, char** argv) {
    guardConsole();  // before the toolkit opens its display connection

    // The whole command line goes to the toolkit, which takes its own options
    // (-geometry, -display, ...); the program has none of its own.
    glutInit(&argc, argv);
    limitRequestedWindowSize();
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutCreateWindow("GLUT Alap");  // default size and position, or -geometry

    glutReshapeFunc(reshapeView);
    glutSpecialFunc(handleSpecialKey);
    glutKeyboardFunc(handleKey);
    glutDisplayFunc(displayScene);
    glutTimerFunc(TIMER_PERIOD_MS, animationTick, 1);  // first tick; each re-arms the next
    buildContextMenu();                                // belongs to the window just created
    initRenderState();                                 // needs the window's GL context

    glutMainLoop();  // does not return: the menu's exit or closing the window ends the process
    return 0;
}
