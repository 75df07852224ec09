// SPDX-License-Identifier: MIT
// Frames of the desktop program, recorded in the same run by its capture
// tool (build/glut-alap-capture) on a private virtual X server.
import {execFile} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {promisify} from 'node:util';
import {readPngFile} from './images.js';

const CAPTURE_TOOL = process.env.GLUT_ALAP_CAPTURE ?? path.resolve('build/glut-alap-capture');

// Records `frames` consecutive frames, one per animation tick, after the
// tool's input options (`--key Down`, `--wireframe`), with `programArguments`
// for the program. Returns the pictures in order.
export async function captureNativeFrames({frames, toolOptions = [], programArguments = []}) {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'glut-alap-native-'));
  try {
    await promisify(execFile)(CAPTURE_TOOL,
        ['--frames', String(frames), '--out', out, ...toolOptions, '--', ...programArguments]);
    return Array.from({length: frames},
        (_, i) => readPngFile(path.join(out, `frame-${String(i + 1).padStart(2, '0')}.png`)));
  } finally {
    fs.rmSync(out, {recursive: true, force: true});
  }
}
