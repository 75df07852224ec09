// SPDX-License-Identifier: MIT
// Catches a pop-up menu that is missing, shows other entries or passes other
// values, a toggle that does not switch to wireframe and back or does not
// write its line, and an exit that leaves the program running.
import assert from 'node:assert/strict';
import {after, before, beforeEach, test} from 'node:test';
import {differingPixels} from './lib/images.js';
import {FACTS} from './lib/program_facts.js';
import {Browser} from './lib/program_page.js';
import {colourArea} from './lib/scene_pictures.js';

const TOGGLE = 0;  // positions in the menu, in display order
const EXIT = 1;

let browser;
let program;
before(async () => {
  browser = await Browser.start();
});
// Each test starts the program afresh.
beforeEach(async () => {
  program = await browser.openProgram({geometry: '300x300', heldTimers: true});
  await program.tick(1, FACTS.timerPeriodMs);  // past the first frame's white caption
});
after(() => browser?.close());

test('the right button opens the menu with the program\'s entries, in order', async () => {
  assert.deepEqual(await program.openMenu(150, 150), FACTS.menuEntries);
});

test('the first entry switches to wireframe and back, writing its line each time', async () => {
  const filled = await program.picture();
  await program.openMenu(150, 150);
  await program.chooseMenuEntry(TOGGLE);
  const outlines = await program.pictureAfterInput();
  await program.openMenu(150, 150);
  await program.chooseMenuEntry(TOGGLE);
  const filledAgain = await program.pictureAfterInput();

  assert.equal(await program.consoleText(), FACTS.toggleLine + FACTS.toggleLine);
  const trunkFilled = colourArea(filled, 'trunk').count;
  const trunkOutlined = colourArea(outlines, 'trunk').count;
  // Outlines of a 6 x 210 pixel bar: its two long sides and a diagonal.
  assert.ok(trunkOutlined > 0 && trunkOutlined < trunkFilled / 2,
      `trunk pixels: ${trunkFilled} filled, ${trunkOutlined} as outlines`);
  assert.equal(differingPixels(filledAgain, filled, FACTS.channelTolerance), 0);
});

test('"Kilepes" ends the program with status 0: no more frames, timers or key reports', async () => {
  await program.openMenu(150, 150);
  await program.chooseMenuEntry(EXIT);
  await program.waitForExit();
  assert.equal(await program.exitStatus(), '0');
  assert.match(await program.statusText(), /ended with status 0/);
  assert.equal(await program.pendingTimers(), 0, 'a timer is still armed');

  const frames = await program.framesShown();
  await program.page.evaluate((ms) => window.heldClock.advance(10 * ms), FACTS.timerPeriodMs);
  await program.type('KeyA');
  await program.settle();
  assert.equal(await program.framesShown(), frames, 'frames drawn after the exit');
  assert.equal(await program.consoleText(), '', 'key reported after the exit');
  assert.deepEqual(program.errors, []);
});
