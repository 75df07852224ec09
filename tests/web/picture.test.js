// SPDX-License-Identifier: MIT
// Catches a browser frame that differs from the desktop program's at the same
// animation tick, filled or wireframe: the solids' shape or faces, the
// wireframe's edges, the caption's font, place or colour (white in the first
// frame, red after).
import assert from 'node:assert/strict';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {differingPixels, writeDifference} from './lib/images.js';
import {captureNativeFrames} from './lib/native_capture.js';
import {FACTS} from './lib/program_facts.js';
import {Browser} from './lib/program_page.js';
import {BELOW_CAPTION, colourArea, countColour} from './lib/scene_pictures.js';

// Two renderers (Mesa's llvmpipe and Chromium's SwiftShader) rasterise a
// polygon edge or a sloped line a pixel apart here and there.
const MOST_DIFFERING_FILLED = 20;     // of 90,000 pixels
const MOST_DIFFERING_WIREFRAME = 45;  // of 160,000 pixels
// The desktop program starts, and the capture tool sends its input, while
// the animation runs: the tick of the first recorded frame is found among these.
const LATEST_FIRST_TICK = 30;
// Half a turn of the figure around the trunk (5 degrees a tick), so that the
// cone is seen from its tip and from its base.
const FRAMES = 40;
const WIREFRAME_KEYS = ['Down', 'Down', 'Left'];

// The desktop program is recorded first, with the machine to itself.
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

// Every frame of the program shows the trunk; a recorded picture without it
// is the window before the program drew into it.
function programFrames(native) {
  const frames = native.filter((image) => colourArea(image, 'trunk').count > 0);
  assert.ok(frames.length >= 2, `only ${frames.length} of ${native.length} recorded pictures show the trunk`);
  return frames;
}

// Steps the held browser animation from its current tick until its frame
// matches `native`; returns that tick.
async function findMatchingTick(program, native, mostDiffering, what) {
  const differences = [];
  for (let tick = 0; tick <= LATEST_FIRST_TICK; ++tick) {
    if (tick > 0) await program.tick(1, FACTS.timerPeriodMs);
    const web = await program.picture();
    differences.push(differingPixels(web, native, FACTS.channelTolerance));
    if (differences.at(-1) <= mostDiffering) return tick;
  }
  assert.fail(`${what}: no tick up to ${LATEST_FIRST_TICK} matches the desktop program's first frame; ` +
              `pixels differing by tick: ${differences.join(' ')}`);
}

// The recorded frames follow one tick apart: so must the browser's.
// Reports the most pixels that differed in a frame.
async function assertFramesMatch(t, program, nativeRecording, mostDiffering, what) {
  const native = programFrames(nativeRecording);
  const firstTick = await findMatchingTick(program, native[0], mostDiffering, what);
  let worst = 0;
  for (let frame = 1; frame < native.length; ++frame) {
    await program.tick(1, FACTS.timerPeriodMs);
    const web = await program.picture();
    const differing = differingPixels(web, native[frame], FACTS.channelTolerance);
    worst = Math.max(worst, differing);
    assert.ok(differing <= mostDiffering, `${differing} pixels differ at tick ${firstTick + frame}, ` +
              `at most ${mostDiffering} may. ${explain(web, native[frame], `${what} tick ${firstTick + frame}`)}`);
    // Frames one tick apart must tell apart, or the comparison proves nothing.
    assert.ok(differingPixels(web, native[frame - 1], FACTS.channelTolerance) > 5 * mostDiffering);
  }
  t.diagnostic(`${what}: ${native.length} frames from tick ${firstTick}, at most ${worst} of ` +
               `${pixelCount(native[0])} pixels differing`);
}

function pixelCount(image) {
  return image.width * image.height;
}

test('PictureCaption.IsWhiteInTheFirstFrameAndRedInTheNext', async () => {
  const program = await browser.openProgram({geometry: '300x300', heldTimers: true});
  const caption = (image) => ({
    white: countColour(image, 'body', 0, BELOW_CAPTION),
    red: countColour(image, 'cone', 0, BELOW_CAPTION),
  });
  const first = caption(await program.picture());
  await program.tick(1, FACTS.timerPeriodMs);
  const second = caption(await program.picture());
  assert.ok(first.white > 300 && first.red === 0, `first frame's caption: ${JSON.stringify(first)}`);
  assert.ok(second.red === first.white && second.white === 0, `later caption: ${JSON.stringify(second)}`);
});

test('Picture.MatchesTheDesktopProgramTickForTick', async (t) => {
  await t.test('filled', async (t) => {
    const program = await browser.openProgram({geometry: '300x300', heldTimers: true});
    await assertFramesMatch(t, program, nativeFilled, MOST_DIFFERING_FILLED, 'filled');
  });

  await t.test('wireframe, turned', async (t) => {
    const program = await browser.openProgram({geometry: '400x400', heldTimers: true});
    for (const key of WIREFRAME_KEYS) await program.type(`Arrow${key}`);
    await program.openMenu(200, 200);
    await program.chooseMenuEntry(FACTS.menuPositions.toggleFill);
    await program.pictureAfterInput();
    await assertFramesMatch(t, program, nativeWireframe, MOST_DIFFERING_WIREFRAME, 'wireframe');
  });
});
