// SPDX-License-Identifier: MIT
// Catches a pop-up menu that is missing, shows other entries or passes other
// values, a toggle that does not switch to wireframe and back or does not
// write its line, and a menu, a line or a change in the picture from the
// left or the middle button, which the program leaves alone.
import assert from 'node:assert/strict';
import {after, before, beforeEach, test} from 'node:test';
import {differingPixels} from './lib/images.js';
import {FACTS} from './lib/program_facts.js';
import {Browser} from './lib/program_page.js';
import {colourArea} from './lib/scene_pictures.js';

// The window's centre, at the toolkit's default size.
const CENTRE = FACTS.toolkitDefaultSide / 2;

let browser;
let program;
before(async () => {
  browser = await Browser.start();
});
// Each test starts the program afresh.
beforeEach(async () => {
  program = await browser.openProgram({heldTimers: true});
  await program.tick(1, FACTS.timerPeriodMs);  // past the first frame's white caption
});
after(() => browser?.close());

test('Menu.RightButtonShowsTheProgramsEntriesInOrder', async () => {
  assert.deepEqual(await program.openMenu(CENTRE, CENTRE), FACTS.menuEntries);
});

test('Menu.ClickFirstEntrySwitchesToWireframeAndBackWritingOneLineEachTime', async () => {
  const filled = await program.picture();
  await program.openMenu(CENTRE, CENTRE);
  await program.chooseMenuEntry(FACTS.menuPositions.toggleFill);
  const outlines = await program.pictureAfterInput();
  await program.openMenu(CENTRE, CENTRE);
  await program.chooseMenuEntry(FACTS.menuPositions.toggleFill);
  const filledAgain = await program.pictureAfterInput();

  assert.equal(await program.consoleText(), FACTS.toggleLine + FACTS.toggleLine);
  const trunkFilled = colourArea(filled, 'trunk').count;
  const trunkOutlined = colourArea(outlines, 'trunk').count;
  // The outlines of the upright bar: its two long sides and a diagonal.
  assert.ok(trunkOutlined > 0 && trunkOutlined < trunkFilled / 2,
      `trunk pixels: ${trunkFilled} filled, ${trunkOutlined} as outlines`);
  assert.equal(differingPixels(filledAgain, filled, FACTS.channelTolerance), 0);
});

test('Menu.LeftAndMiddleButtonsOpenNothingAndReportNothing', async () => {
  const before = await program.picture();
  await program.click(CENTRE, CENTRE, 'left');
  await program.click(CENTRE, CENTRE, 'middle');
  // The key's report comes after both clicks have been handled; it redraws
  // the picture, which must be as it was.
  await program.syncWithProgram();
  assert.equal(await program.menuIsOpen(), false, 'a menu is open');
  assert.equal(await program.consoleText(), FACTS.keyReports.a, 'only the key, a, was to be reported');
  const after = await program.pictureAfterInput();
  assert.equal(differingPixels(after, before, FACTS.channelTolerance), 0, 'the picture changed');
});
