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
#include "window_size.h"

namespace {

// The toolkit has read -geometry; ask again where the window it would ask
// for is unsound (see window_size.h). A window placed by its right or
// bottom edge is moved with its new size, so that edge stays put.
void requestSoundWindow(const GeometryRequest& geometry) {
    const WindowSize requested{glutGet(GLUT_INIT_WINDOW_WIDTH), glutGet(GLUT_INIT_WINDOW_HEIGHT)};
    const WindowSize sound = startupWindowSize(requested, geometry);
    if (sound.width == requested.width && sound.height == requested.height) {
        return;
    }
    glutInitWindowSize(sound.width, sound.height);
    if (geometry.rightEdgePlaced || geometry.bottomEdgePlaced) {
        const WindowPosition placed{glutGet(GLUT_INIT_WINDOW_X), glutGet(GLUT_INIT_WINDOW_Y)};
        const WindowPosition moved = positionKeepingPlacedEdges(placed, requested, sound, geometry);
        glutInitWindowPosition(moved.x, moved.y);
    }
}

}  // namespace

int main(int argc, char** argv) {
    guardConsole();  // before the toolkit opens its display connection

    // Read before the toolkit takes its options out of argv: afterwards no
    // answer of the toolkit tells a size -geometry left out from one it gave.
    const GeometryRequest geometry = readGeometry(lastGeometryValue(argc, argv));
    // The whole command line goes to the toolkit, which takes its own options
    // (-geometry, -display, ...); the program has none of its own.
    glutInit(&argc, argv);
    requestSoundWindow(geometry);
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
