// SPDX-License-Identifier: MIT
// Catches a page that does not start the program, a wrong window title, and
// an animation that stalls or runs at the wrong pace (10 frames a second).
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {differingPixels} from './lib/images.js';
import {FACTS} from './lib/program_facts.js';
import {Browser, START_TIMEOUT_MS} from './lib/program_page.js';

const MEASURED_FRAMES = 20;
// Browser timers fire late by a few milliseconds, never early.
const SLOWEST_FPS = 9.0;
const FASTEST_FPS = 10.2;

let browser;
let program;
before(async () => {
  browser = await Browser.start();
  program = await browser.openProgram({geometry: '320x240'});
});
after(() => browser?.close());

test('the page shows the program with its window title and a canvas of the asked size', async () => {
  assert.equal(await program.page.title(), FACTS.title);
  assert.equal(await program.page.$eval('#title', (heading) => heading.textContent), FACTS.title);
  const size = await program.page.$eval('#canvas', (canvas) => [canvas.width, canvas.height]);
  assert.deepEqual(size, [320, 240]);
  assert.deepEqual(program.errors, []);
});

test('the animation runs at 10 frames a second and moves the picture', async () => {
  const first = await program.picture();
  // Each frame's time, taken in the page as the frame count changes.
  const times = await program.page.evaluate((count, timeoutMs) => new Promise((resolve, reject) => {
    const canvas = document.getElementById('canvas');
    const stamps = [];
    const observer = new MutationObserver((changes) => {
      for (const change of changes) stamps.push(performance.now());
      if (stamps.length > count) {
        observer.disconnect();
        resolve(stamps);
      }
    });
    observer.observe(canvas, {attributes: true, attributeFilter: ['data-frames']});
    setTimeout(() => reject(new Error(`only ${stamps.length} frames in ${timeoutMs} ms`)), timeoutMs);
  }), MEASURED_FRAMES, START_TIMEOUT_MS);
  const seconds = (times.at(-1) - times[0]) / 1000;
  const fps = MEASURED_FRAMES / seconds;
  assert.ok(fps >= SLOWEST_FPS && fps <= FASTEST_FPS,
      `${MEASURED_FRAMES} frames took ${seconds.toFixed(3)} s: ${fps.toFixed(2)} frames a second`);
  const later = await program.picture();
  assert.ok(differingPixels(first, later, FACTS.channelTolerance) > 0, 'the picture did not change');
});
