// SPDX-License-Identifier: MIT
// Catches an animation that stalls, does not move the picture, or runs at
// the wrong pace: one tick, and so one frame, per timer period.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {differingPixels} from './lib/images.js';
import {FACTS} from './lib/program_facts.js';
import {Browser, START_TIMEOUT_MS} from './lib/program_page.js';

const MEASURED_FRAMES = 20;
// Browser timers fire late by a few milliseconds, never early.
const TICKS_A_SECOND = 1000 / FACTS.timerPeriodMs;
const SLOWEST_FPS = 0.9 * TICKS_A_SECOND;
const FASTEST_FPS = 1.02 * TICKS_A_SECOND;

let browser;
before(async () => {
  browser = await Browser.start();
});
after(() => browser?.close());

// The page's own clock at each of `count` + 1 frames, taken as the frame count changes.
function frameTimes(program, count) {
  return program.page.evaluate((n, timeoutMs) => new Promise((resolve, reject) => {
    const canvas = document.getElementById('canvas');
    const stamps = [];
    const observer = new MutationObserver((changes) => {
      for (const change of changes) stamps.push(performance.now());
      if (stamps.length > n) {
        observer.disconnect();
        resolve(stamps);
      }
    });
    observer.observe(canvas, {attributes: true, attributeFilter: ['data-frames']});
    setTimeout(() => reject(new Error(`only ${stamps.length} frames in ${timeoutMs} ms`)), timeoutMs);
  }), count, START_TIMEOUT_MS);
}

test('Animation.RunsAtAboutTenTicksASecond', async () => {
  const program = await browser.openProgram();
  const first = await program.picture();
  const times = await frameTimes(program, MEASURED_FRAMES);
  const seconds = (times.at(-1) - times[0]) / 1000;
  const fps = MEASURED_FRAMES / seconds;
  assert.ok(fps >= SLOWEST_FPS && fps <= FASTEST_FPS,
      `${MEASURED_FRAMES} frames took ${seconds.toFixed(3)} s: ${fps.toFixed(2)} frames a second, ` +
      `${TICKS_A_SECOND} expected`);
  const later = await program.picture();
  assert.ok(differingPixels(first, later, FACTS.channelTolerance) > 0, 'the picture did not change');
});
