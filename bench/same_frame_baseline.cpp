// SPDX-License-Identifier: MIT
// The floor for drawing the program's own frame: the least code that puts
// the same picture on screen at the same pace, written flat in one file.
//
// Everything the program shows is here, done the same way: the same display
// mode and menu, the same projection on every reshape, and per frame the
// caption, the trunk, the figure and its cone under the same transforms. The
// figure steps on the same timer, and the arrow keys turn the view as in the
// program. What the program has and this file lacks is its structure:
// modules, a state record, named handlers, the key report on the console.
// Against this floor, a ratio shows what that structure costs; the scene's
// own cost, which grows with the window, is the same on both sides.
//
// Every number and text of the scene is the driver's (baseline_facts.h is
// generated from its facts), not the program's sources': the drawing code is
// this file's own, and bench.Windows/SameFrameBaseline checks that it draws
// the program's frame pixel for pixel.
//
// Any other special key asks for a redraw too, as in the program, so the
// benchmark can force frames in both the same way.
#include <GL/glut.h>

#include <cstdlib>

#include "baseline_facts.h"

namespace {

// The facts as the GL's float calls take them: sizes instead of half-sizes.
constexpr float TRUNK_WIDTH = static_cast<float>(2.0 * facts::TRUNK_HALF_WIDTH);
constexpr float TRUNK_HEIGHT = static_cast<float>(2.0 * facts::TRUNK_HALF_HEIGHT);
constexpr float BODY_WIDTH = static_cast<float>(2.0 * facts::BODY_HALF_WIDTH);
constexpr float BODY_HEIGHT = static_cast<float>(2.0 * facts::BODY_HALF_HEIGHT);
constexpr float BODY_DEPTH = static_cast<float>(2.0 * facts::BODY_HALF_DEPTH);
constexpr float ORBIT_RADIUS = static_cast<float>(facts::ORBIT_RADIUS);
constexpr float CONE_RISE = static_cast<float>(facts::CONE_RISE);
constexpr float CAPTION_X = static_cast<float>(facts::CAPTION_X);
constexpr float CAPTION_Y = static_cast<float>(facts::CAPTION_BASELINE_Y);
constexpr float START_HEIGHT = static_cast<float>(facts::START_HEIGHT);
constexpr float TOP_HEIGHT = static_cast<float>(facts::TOP_HEIGHT);
constexpr float BOTTOM_HEIGHT = static_cast<float>(facts::BOTTOM_HEIGHT);
constexpr float HEIGHT_STEP = static_cast<float>(facts::HEIGHT_STEP);
constexpr float ORBIT_STEP = static_cast<float>(facts::ORBIT_STEP_DEG);
constexpr float TILT_STEP = static_cast<float>(facts::TILT_STEP_DEG);
constexpr float LOWEST_TILT = TILT_STEP * static_cast<float>(facts::TILT_CYCLE_TICKS - 1);
constexpr float VIEW_STEP = static_cast<float>(facts::VIEW_STEP_DEG);
constexpr float FULL_TURN = 360.0f;
constexpr auto TIMER_PERIOD_MS = static_cast<unsigned int>(facts::FRAME_PERIOD_MS);

float viewAngleX = 0.0f;            // degrees, turned by Up and Down
float viewAngleY = 0.0f;            // degrees, turned by Left and Right
float tilt = 0.0f;                  // degrees, 0 to LOWEST_TILT
float figureHeight = START_HEIGHT;  // scene units, TOP_HEIGHT down to BOTTOM_HEIGHT
float orbit = 0.0f;                 // degrees around the trunk
bool filled = true;

void colour(const facts::GlColour& c) { glColor3f(c.red, c.green, c.blue); }

void reshape(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double h = facts::VISIBLE_UNITS / 2.0;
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
    glRasterPos2f(CAPTION_X, CAPTION_Y);
    for (const char* c = facts::CAPTION; *c != '\0'; ++c) {
        glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, static_cast<unsigned char>(*c));
    }
    glPolygonMode(GL_FRONT_AND_BACK, filled ? GL_FILL : GL_LINE);

    glPushMatrix();
    glRotatef(viewAngleX, 1.0f, 0.0f, 0.0f);
    glRotatef(viewAngleY, 0.0f, 1.0f, 0.0f);
    colour(facts::TRUNK_COLOUR);
    glPushMatrix();
    glScalef(TRUNK_WIDTH, TRUNK_HEIGHT, TRUNK_WIDTH);
    glutSolidCube(1.0);
    glPopMatrix();

    colour(facts::BODY_COLOUR);
    glRotatef(orbit, 0.0f, 1.0f, 0.0f);
    glTranslatef(0.0f, figureHeight, -ORBIT_RADIUS);
    glRotatef(tilt, 1.0f, 0.0f, 0.0f);
    glPushMatrix();
    glScalef(BODY_WIDTH, BODY_HEIGHT, BODY_DEPTH);
    glutSolidCube(1.0);
    glPopMatrix();
    colour(facts::CONE_COLOUR);
    glTranslatef(0.0f, CONE_RISE, BODY_DEPTH / 2.0f);  // on the body's face towards the trunk
    glutSolidCone(facts::CONE_RADIUS, facts::CONE_HEIGHT, facts::CONE_SLICES, 1);
    glPopMatrix();

    glutSwapBuffers();
}

void tick(int value) {
    const float nextTilt = tilt + TILT_STEP;
    tilt = nextTilt < LOWEST_TILT + TILT_STEP / 2.0f ? 0.0f : nextTilt;
    orbit += ORBIT_STEP;
    orbit = orbit > FULL_TURN ? orbit - FULL_TURN : orbit;
    figureHeight -= HEIGHT_STEP;
    figureHeight = figureHeight < BOTTOM_HEIGHT ? TOP_HEIGHT : figureHeight;
    glutPostRedisplay();
    glutTimerFunc(TIMER_PERIOD_MS, tick, value + 1);
}

// Keeps an angle on 0, VIEW_STEP, ..., FULL_TURN - VIEW_STEP: a full turn
// gives 0 and one step below 0 gives the last value. The thresholds lie
// half a step out, so no float is compared exactly.
float wrapped(float angle) {
    if (angle > FULL_TURN - VIEW_STEP / 2.0f) {
        return 0.0f;
    }
    return angle < -VIEW_STEP / 2.0f ? FULL_TURN - VIEW_STEP : angle;
}

void specialKey(int key, int /*x*/, int /*y*/) {
    switch (key) {
        case GLUT_KEY_UP:
            viewAngleX = wrapped(viewAngleX - VIEW_STEP);
            break;
        case GLUT_KEY_DOWN:
            viewAngleX = wrapped(viewAngleX + VIEW_STEP);
            break;
        case GLUT_KEY_LEFT:
            viewAngleY = wrapped(viewAngleY - VIEW_STEP);
            break;
        case GLUT_KEY_RIGHT:
            viewAngleY = wrapped(viewAngleY + VIEW_STEP);
            break;
        default:
            break;
    }
    glutPostRedisplay();
}

void menu(int value) {
    if (value == facts::MENU_TOGGLE_FILL) {
        filled = !filled;
        glutPostRedisplay();
    } else if (value == facts::MENU_EXIT) {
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
    for (const auto& entry : facts::MENU_ENTRIES) {
        glutAddMenuEntry(entry.label, entry.value);
    }
    glutAttachMenu(GLUT_RIGHT_BUTTON);
    const facts::GlColour& background = facts::BACKGROUND_COLOUR;
    glClearColor(background.red, background.green, background.blue, 1.0f);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);

    glutMainLoop();
    return 0;
}
