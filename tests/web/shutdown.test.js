// SPDX-License-Identifier: MIT
// Catches an exit that leaves the program running (frames, timers, key
// reports after it), ends with another status, or loses what the program
// wrote on its console before it.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {FACTS} from './lib/program_facts.js';
import {Browser} from './lib/program_page.js';

// The window's centre, at the toolkit's default size.
const CENTRE = FACTS.toolkitDefaultSide / 2;

let browser;
before(async () => {
  browser = await Browser.start();
});
after(() => browser?.close());

test('Shutdown.ClickExitEndsWithStatusZeroAndLosesNoConsoleText', async () => {
  const program = await browser.openProgram({heldTimers: true});
  // Console text from both of the program's writers: a key report and the menu's line.
  await program.pointAt(FACTS.pointer.x, FACTS.pointer.y);
  await program.type('KeyA');
  await program.openMenu(CENTRE, CENTRE);
  await program.chooseMenuEntry(FACTS.menuPositions.toggleFill);
  const written = FACTS.keyReports.a + FACTS.toggleLine;
  await program.waitForConsoleText(written.length);

  await program.openMenu(CENTRE, CENTRE);
  await program.chooseMenuEntry(FACTS.menuPositions.exit);
  await program.waitForExit();
  assert.equal(await program.exitStatus(), '0');
  assert.match(await program.statusText(), /ended with status 0/);
  assert.equal(await program.pendingTimers(), 0, 'a timer is still armed');
  assert.equal(await program.consoleText(), written, 'console text before the exit');

  // Nothing of the program runs afterwards.
  const frames = await program.framesShown();
  await program.page.evaluate((ms) => window.heldClock.advance(10 * ms), FACTS.timerPeriodMs);
  await program.pointAt(FACTS.pointer.x, FACTS.pointer.y);
  await program.type('KeyA');
  await program.settle();
  assert.equal(await program.framesShown(), frames, 'frames drawn after the exit');
  assert.equal(await program.consoleText(), written, 'key reported after the exit');
  assert.deepEqual(program.errors, []);
});
