// SPDX-License-Identifier: MIT
// Catches a page that does not start the program, a wrong window title, and
// a window that is not the toolkit's default size without ?geometry or not
// the asked size with it.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {FACTS} from './lib/program_facts.js';
import {Browser} from './lib/program_page.js';

let browser;
before(async () => {
  browser = await Browser.start();
});
after(() => browser?.close());

function canvasSize(program) {
  return program.page.$eval('#canvas', (canvas) => [canvas.width, canvas.height]);
}

test('Window.IsTitledGlutAlapWithTheToolkitsDefaultSize', async () => {
  const program = await browser.openProgram();
  assert.equal(await program.page.title(), FACTS.title);
  assert.equal(await program.page.$eval('#title', (heading) => heading.textContent), FACTS.title);
  assert.deepEqual(await canvasSize(program), [FACTS.toolkitDefaultSide, FACTS.toolkitDefaultSide]);
  assert.deepEqual(program.errors, []);
});

test('Window.TakesItsSizeFromTheGeometryOption', async () => {
  // Two unlike sides, so that a swapped pair shows.
  const program = await browser.openProgram({geometry: '320x240'});
  assert.deepEqual(await canvasSize(program), [320, 240]);
  assert.deepEqual(program.errors, []);
});
