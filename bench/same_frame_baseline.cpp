// SPDX-License-Identifier: MIT
// The floor for drawing the program's own frame: the least code that puts
// the same picture on screen at the same pace, written flat in one file.
//
// Everything the program shows is here, done the same way: the same display
// mode and menu, the same projection on every reshape, and per frame the
// caption, the trunk, the figure and its cone under the same transforms. The
// figure steps on the same 100 ms timer, and the arrow keys turn the view as
// in the program. What the program has and this file lacks is its structure:
// modules, a state record, named handlers, the key report on the console.
// Against this floor, a ratio shows what that structure costs; the scene's
// own cost, which grows with the window, is the same on both sides.
//
// Any other special key asks for a redraw too, as in the program, so the
// benchmark can force frames in both the same way.
#include <cstdlib>

#include "animation.h"
#include "glut_headers.h"
#include "input.h"
#include "menu.h"
#include "renderer.h"

namespace {

float viewAngleX = 0.0f;     // degrees, turned by Up and Down
float viewAngleY = 0.0f;     // degrees, turned by Left and Right
float tilt = 0.0f;           // degrees, 0 to -10
float figureHeight = 10.0f;  // scene units, 15 down to -15
float orbit = 0.0f;          // degrees around the trunk
bool filled = true;

void reshape(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double h = ORTHO_HALF_EXTENT;
    const double aspect = static_cast<double>(width) / height;
    if (aspect <= 1.0) {
        glOrtho(-h, h, -h / aspect, h / aspect, -h, h);
    } else {
        glOrtho(-h * aspect, h * aspect, -h, h, -h, h);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void display() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glRasterPos2f(-20.0f, 20.0f);
    for (const char* c = "Kelmor Ubrino programja"; *c != '\0'; ++c) {
        glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, *c);
    }
    glPolygonMode(GL_FRONT_AND_BACK, filled ? GL_FILL : GL_LINE);

    glPushMatrix();
    glRotatef(viewAngleX, 1.0f, 0.0f, 0.0f);
    glRotatef(viewAngleY, 0.0f, 1.0f, 0.0f);
    glColor3f(0.0f, 0.8f, 0.0f);
    glPushMatrix();
    glScalef(1.0f, 35.0f, 1.0f);
    glutSolidCube(1.0);
    glPopMatrix();

    glColor3f(1.0f, 1.0f, 1.0f);
    glRotatef(orbit, 0.0f, 1.0f, 0.0f);
    glTranslatef(0.0f, figureHeight, -4.5f);
    glRotatef(tilt, 1.0f, 0.0f, 0.0f);
    glPushMatrix();
    glScalef(3.0f, 8.0f, 2.0f);
    glutSolidCube(1.0);
    glPopMatrix();
    glColor3f(1.0f, 0.0f, 0.0f);
    glTranslatef(0.0f, 2.5f, 1.0f);
    glutSolidCone(1.0, 3.0, 16, 1);
    glPopMatrix();

    glutSwapBuffers();
}

void tick(int value) {
    tilt = tilt - 2.0f < -10.0f ? 0.0f : tilt - 2.0f;
    orbit = orbit + 5.0f > 360.0f ? orbit - 355.0f : orbit + 5.0f;
    figureHeight = figureHeight - 0.25f < -15.0f ? 15.0f : figureHeight - 0.25f;
    glutPostRedisplay();
    glutTimerFunc(TIMER_PERIOD_MS, tick, value + 1);
}

// The same wrap as the program's: 360 gives 0 and -5 gives 355.
float wrapped(float angle) { return angle > 356.0f ? 0.0f : angle < -1.0f ? 355.0f : angle; }

void specialKey(int key, int /*x*/, int /*y*/) {
    switch (key) {
        case GLUT_KEY_UP:
            viewAngleX = wrapped(viewAngleX - VIEW_STEP_DEG);
            break;
        case GLUT_KEY_DOWN:
            viewAngleX = wrapped(viewAngleX + VIEW_STEP_DEG);
            break;
        case GLUT_KEY_LEFT:
            viewAngleY = wrapped(viewAngleY - VIEW_STEP_DEG);
            break;
        case GLUT_KEY_RIGHT:
            viewAngleY = wrapped(viewAngleY + VIEW_STEP_DEG);
            break;
        default:
            break;
    }
    glutPostRedisplay();
}

void menu(int value) {
    if (value == MENU_TOGGLE_FILL) {
        filled = !filled;
        glutPostRedisplay();
    } else if (value == MENU_EXIT) {
        std::exit(0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutCreateWindow(BENCH_SAME_FRAME_TITLE);  // from the build, which tells the benchmark

    glutReshapeFunc(reshape);
    glutSpecialFunc(specialKey);
    glutDisplayFunc(display);
    glutTimerFunc(TIMER_PERIOD_MS, tick, 1);
    glutCreateMenu(menu);
    glutAddMenuEntry("Drotvazas/kitoltott mod valtasa", MENU_TOGGLE_FILL);
    glutAddMenuEntry("Kilepes", MENU_EXIT);
    glutAttachMenu(GLUT_RIGHT_BUTTON);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);

    glutMainLoop();
    return 0;
}
