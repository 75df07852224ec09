// SPDX-License-Identifier: MIT
// Catches key reports that differ from the desktop program's: a key dropped
// because a modifier was held, the wrong byte (Ctrl+A must give 1, Alt+a
// the letter), a missing or misordered modifier text, a wrong pointer
// position; an Escape that ends the program instead of being reported; and
// special keys (arrows, function keys, Page Up, Home) that write anything.
// The expected lines come from the program driver.
import assert from 'node:assert/strict';
import {after, before, beforeEach, test} from 'node:test';
import {FACTS} from './lib/program_facts.js';
import {ARROW_KEYS, Browser, OTHER_SPECIAL_KEYS} from './lib/program_page.js';

// How a user types each case the driver gives a line for.
const KEYSTROKES = [
  {name: 'a', key: 'KeyA', modifiers: []},
  {name: 'Shift+A', key: 'KeyA', modifiers: ['Shift']},
  {name: 'Ctrl+A', key: 'KeyA', modifiers: ['Control']},
  {name: 'Alt+a', key: 'KeyA', modifiers: ['Alt']},
  {name: 'Escape', key: 'Escape', modifiers: []},
];

let browser;
let program;
before(async () => {
  browser = await Browser.start();
});
// Each test starts the program afresh, the pointer at the driver's place.
beforeEach(async () => {
  program = await browser.openProgram({heldTimers: true});
  await program.pointAt(FACTS.pointer.x, FACTS.pointer.y);
});
after(() => browser?.close());

test('KeyReports.IsOneExactLineWithThePointerPositionAndTheModifiersHeld', async () => {
  const expected = KEYSTROKES.map(({name}) => FACTS.keyReports[name]).join('');
  for (const {key, modifiers} of KEYSTROKES) await program.type(key, modifiers);
  await program.waitForConsoleText(expected.length);
  assert.equal(await program.consoleText(), expected);
});

test('KeyReporting.EscapeDoesNotQuit', async () => {
  await program.type('Escape');
  await program.waitForConsoleText(FACTS.keyReports.Escape.length);
  // Still running: no exit status, the animation goes on, keys are still reported.
  assert.equal(await program.exitStatus(), null, 'the program ended');
  await program.tick(1, FACTS.timerPeriodMs);
  await program.syncWithProgram();
  assert.equal(await program.consoleText(), FACTS.keyReports.Escape + FACTS.keyReports.a);
  assert.equal(await program.exitStatus(), null, 'the program ended');
  assert.deepEqual(program.errors, []);
});

test('KeyReporting.SpecialKeysReportNothing', async () => {
  for (const key of [...ARROW_KEYS, ...OTHER_SPECIAL_KEYS]) await program.type(key);
  await program.syncWithProgram();
  assert.equal(await program.consoleText(), FACTS.keyReports.a, 'only the last key, a, was to be reported');
});
