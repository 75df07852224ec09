// SPDX-License-Identifier: MIT
// Catches arrow keys that do not reach the program's special-key handler, or
// turn the view the wrong way or by the wrong step (Down tilts the scene
// about the horizontal axis, Left turns it about the vertical one, a view
// step a press), a view that does not come back after a full turn, and
// other special keys that change the picture or never reach the program.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {differingPixels} from './lib/images.js';
import {FACTS} from './lib/program_facts.js';
import {ARROW_KEYS, Browser, OTHER_SPECIAL_KEYS} from './lib/program_page.js';
import {colourArea} from './lib/scene_pictures.js';

// The tests open the window at the toolkit's default size, which shows the
// scene's visible units across.
const SIDE = FACTS.toolkitDefaultSide;
const PIXELS_PER_UNIT = SIDE / FACTS.scene.visibleUnits;
const CENTRE_COLUMN = SIDE / 2;
const QUARTER_TURN_PRESSES = 90 / FACTS.viewStepDeg;
const ONE_TURN_PRESSES = 360 / FACTS.viewStepDeg;
const {trunk, body} = FACTS.scene;

let browser;
before(async () => {
  browser = await Browser.start();
});
after(() => browser?.close());

function openProgram() {
  return browser.openProgram({heldTimers: true});
}

async function press(program, key, times) {
  for (let i = 0; i < times; ++i) await program.type(key);
  return program.pictureAfterInput();
}

function pixels(units) {
  return units * PIXELS_PER_UNIT;
}

// A flat face of `width` x `height` units, in pixels, give or take one
// pixel along each of its two long edges.
function assertFaceArea(count, width, height, what) {
  const [w, h] = [pixels(width), pixels(height)];
  assert.ok(Math.abs(count - w * h) <= 2 * Math.max(w, h),
      `${what}: ${count} pixels, ${w} x ${h} expected`);
}

test('ViewRotation.ShowsTheSceneAsTheViewAnglesPredict', async (t) => {
  await t.test('a quarter turn down shows the trunk end-on instead of upright', async () => {
    const program = await openProgram();
    const upright = colourArea(await program.picture(), 'trunk').count;
    const endOn = colourArea(await press(program, 'ArrowDown', QUARTER_TURN_PRESSES), 'trunk').count;
    assertFaceArea(upright, 2 * trunk.halfWidth, 2 * trunk.halfHeight, 'upright trunk');
    assertFaceArea(endOn, 2 * trunk.halfWidth, 2 * trunk.halfWidth, 'trunk seen end-on');
  });

  await t.test('a quarter turn left moves the figure from behind the trunk to its orbit, seen side-on', async () => {
    const program = await openProgram();
    const behind = colourArea(await program.picture(), 'body');
    const turned = colourArea(await press(program, 'ArrowLeft', QUARTER_TURN_PRESSES), 'body');
    const expected = CENTRE_COLUMN + pixels(FACTS.scene.orbitRadius);
    assert.ok(Math.abs(behind.meanColumn - CENTRE_COLUMN) <= 2, `figure at first: column ${behind.meanColumn}`);
    assert.ok(Math.abs(turned.meanColumn - expected) <= 2,
        `figure turned: column ${turned.meanColumn}, expected ${expected}`);
    assertFaceArea(turned.count, 2 * body.halfDepth, 2 * body.halfHeight, 'figure seen side-on');
  });
});

test('ViewRotation.FullTurnOfEachArrowComesBack', async () => {
  const program = await openProgram();
  // The first frame's caption is white, later ones red: start from a later frame.
  await program.tick(1, FACTS.timerPeriodMs);
  const start = await program.picture();
  for (const key of ARROW_KEYS) {
    const turned = await press(program, key, 1);
    assert.ok(differingPixels(turned, start, FACTS.channelTolerance) > 0, `${key} changed nothing`);
    const back = await press(program, key, ONE_TURN_PRESSES - 1);
    assert.equal(differingPixels(back, start, FACTS.channelTolerance), 0, `${key} x ${ONE_TURN_PRESSES}`);
  }
});

test('ViewRotation.OtherSpecialKeysChangeNothing', async () => {
  const program = await openProgram();
  await program.tick(1, FACTS.timerPeriodMs);
  const start = await program.picture();
  for (const key of OTHER_SPECIAL_KEYS) {
    // Each asks for a redraw, as the arrows do: its frame must be the same.
    await program.typeAndWaitForFrame(key);
    assert.equal(differingPixels(await program.picture(), start, FACTS.channelTolerance), 0,
        `${key} changed the picture`);
  }
});
