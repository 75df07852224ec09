// SPDX-License-Identifier: MIT
// Catches arrow keys that do not reach the program's special-key handler, or
// turn the view the wrong way: Down tilts the scene about the horizontal
// axis, Left turns it about the vertical one, 5 degrees a press.
import assert from 'node:assert/strict';
import {after, before, beforeEach, test} from 'node:test';
import {differingPixels} from './lib/images.js';
import {FACTS} from './lib/program_facts.js';
import {Browser} from './lib/program_page.js';
import {colourArea} from './lib/scene_pictures.js';

// A 300-pixel window shows 50 scene units: 6 pixels a unit.
const PIXELS_PER_UNIT = 6;
const CENTRE_COLUMN = 150;
const QUARTER_TURN_PRESSES = 18;  // 90 / 5 degrees
const ONE_TURN_PRESSES = 72;

let browser;
let program;
before(async () => {
  browser = await Browser.start();
});
// Each test starts the program afresh.
beforeEach(async () => {
  program = await browser.openProgram({geometry: '300x300', heldTimers: true});
});
after(() => browser?.close());

async function press(key, times) {
  for (let i = 0; i < times; ++i) await program.type(key);
  return program.pictureAfterInput();
}

test('a quarter turn down shows the 1 x 1 trunk end-on instead of 1 x 35 upright', async () => {
  const upright = colourArea(await program.picture(), 'trunk').count;
  const endOn = colourArea(await press('ArrowDown', QUARTER_TURN_PRESSES), 'trunk').count;
  // 6 x 210 pixels upright, 6 x 6 seen from its end, give or take an edge.
  assert.ok(Math.abs(upright - 6 * 210) <= 2 * 210, `upright trunk: ${upright} pixels`);
  assert.ok(Math.abs(endOn - 6 * 6) <= 2 * 6, `trunk seen end-on: ${endOn} pixels`);
});

test('a quarter turn left moves the figure from behind the trunk to 4.5 units right of it', async () => {
  const behind = colourArea(await program.picture(), 'body');
  const turned = colourArea(await press('ArrowLeft', QUARTER_TURN_PRESSES), 'body');
  const expected = CENTRE_COLUMN + 4.5 * PIXELS_PER_UNIT;
  assert.ok(Math.abs(behind.meanColumn - CENTRE_COLUMN) <= 2, `figure at first: column ${behind.meanColumn}`);
  assert.ok(Math.abs(turned.meanColumn - expected) <= 2,
      `figure turned: column ${turned.meanColumn}, expected ${expected}`);
});

test('a whole turn of each arrow brings the view back to the same picture', async () => {
  // The first frame's caption is white, later ones red: start from a redrawn
  // frame (F1 changes nothing but asks for one).
  await program.type('F1');
  const start = await program.pictureAfterInput();
  for (const key of ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight']) {
    const turned = await press(key, 1);
    assert.ok(differingPixels(turned, start, FACTS.channelTolerance) > 0, `${key} changed nothing`);
    const back = await press(key, ONE_TURN_PRESSES - 1);
    assert.equal(differingPixels(back, start, FACTS.channelTolerance), 0, `${key} x ${ONE_TURN_PRESSES}`);
  }
});
