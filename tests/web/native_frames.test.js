// SPDX-License-Identifier: MIT
// Catches a browser frame that differs from the desktop program's at the same
// animation tick: the solids' shape or faces, the wireframe's edges, the
// caption's font, place or colour (white in the first frame, red after).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {differingPixels, writeDifference} from './lib/images.js';
import {captureNativeFrames} from './lib/native_capture.js';
import {FACTS} from './lib/program_facts.js';
import {Browser} from './lib/program_page.js';

// Two renderers (Mesa's llvmpipe and Chromium's SwiftShader) rasterise a
// polygon edge or a sloped line a pixel apart here and there.
const MOST_DIFFERING_FILLED = 20;     // of 90,000 pixels
const MOST_DIFFERING_WIREFRAME = 60;  // of 160,000 pixels
// The capture tool's input takes a few ticks; the tick of its first frame
// after the input is found among these.
const LATEST_FIRST_TICK = 30;
const FRAMES = 3;

const WIREFRAME_KEYS = ['Down', 'Down', 'Left'];

// The desktop program is recorded first, with the machine to itself: its
// first frame comes before its first tick only if nothing holds it up.
let nativeFilled;
let nativeWireframe;
let browser;
before(async () => {
  nativeFilled = await captureNativeFrames({frames: FRAMES, programArguments: ['-geometry', '300x300']});
  nativeWireframe = await captureNativeFrames({
    frames: FRAMES,
    toolOptions: [...WIREFRAME_KEYS.flatMap((key) => ['--key', key]), '--wireframe'],
    programArguments: ['-geometry', '400x400'],
  });
  browser = await Browser.start();
});
after(() => browser?.close());

// Leaves a picture of the differences where a failing test can be looked at.
function explain(web, native, what) {
  const file = path.join(os.tmpdir(), `glut-alap-web-${what.replaceAll(' ', '-')}.png`);
  writeDifference(web, native, FACTS.channelTolerance, file);
  return `${what}: see ${file}`;
}

function assertSamePicture(web, native, mostDiffering, what) {
  const differing = differingPixels(web, native, FACTS.channelTolerance);
  assert.ok(differing <= mostDiffering,
      `${differing} pixels differ, at most ${mostDiffering} may. ${explain(web, native, what)}`);
}

test('filled: the first frames match the desktop program\'s, tick by tick from tick 0', async () => {
  const native = nativeFilled;
  const program = await browser.openProgram({geometry: '300x300', heldTimers: true});
  for (let tick = 0; tick < FRAMES; ++tick) {
    if (tick > 0) await program.tick(1, FACTS.timerPeriodMs);
    const web = await program.picture();
    assertSamePicture(web, native[tick], MOST_DIFFERING_FILLED, `filled tick ${tick}`);
    if (tick + 1 < FRAMES) {
      // Frames one tick apart must tell apart, or the comparison proves nothing.
      assert.ok(differingPixels(web, native[tick + 1], FACTS.channelTolerance) > 10 * MOST_DIFFERING_FILLED);
    }
  }
});

test('wireframe, turned: frames match the desktop program\'s at the same ticks', async () => {
  const native = nativeWireframe;
  const program = await browser.openProgram({geometry: '400x400', heldTimers: true});
  for (const key of WIREFRAME_KEYS) await program.type(`Arrow${key}`);
  await program.openMenu(200, 200);
  await program.chooseMenuEntry(0);
  let web = await program.pictureAfterInput();

  // The tick at which the tool's recording began.
  let tick = 0;
  const differences = [];
  for (; tick <= LATEST_FIRST_TICK; ++tick) {
    if (tick > 0) web = await program.tick(1, FACTS.timerPeriodMs).then(() => program.picture());
    differences.push(differingPixels(web, native[0], FACTS.channelTolerance));
    if (differences.at(-1) <= MOST_DIFFERING_WIREFRAME) break;
  }
  assert.ok(tick <= LATEST_FIRST_TICK,
      `no tick up to ${LATEST_FIRST_TICK} matches the first native frame; pixels differing by tick: ${differences}. ` +
      explain(web, native[0], 'wireframe first frame'));
  for (let frame = 1; frame < FRAMES; ++frame) {
    await program.tick(1, FACTS.timerPeriodMs);
    assertSamePicture(await program.picture(), native[frame], MOST_DIFFERING_WIREFRAME,
        `wireframe tick ${tick + frame}`);
  }
});
