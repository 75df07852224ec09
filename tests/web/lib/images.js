// SPDX-License-Identifier: MIT
// Pictures as RGB pixel grids, read from PNG, and how far two of them differ.
import fs from 'node:fs';
import {PNG} from 'pngjs';

export function readPng(bytes) {
  const png = PNG.sync.read(bytes);
  return {width: png.width, height: png.height, rgba: png.data};
}

export function readPngFile(file) {
  return readPng(fs.readFileSync(file));
}

export function pixel(image, x, y) {
  const i = (y * image.width + x) * 4;
  return [image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]];
}

// Pixels whose colour differs in some channel by more than `channelTolerance`.
export function differingPixels(a, b, channelTolerance) {
  if (a.width !== b.width || a.height !== b.height) {
    throw new Error(`pictures of different sizes: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  }
  let count = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    for (let c = 0; c < 3; ++c) {
      if (Math.abs(a.rgba[i + c] - b.rgba[i + c]) > channelTolerance) {
        ++count;
        break;
      }
    }
  }
  return count;
}

// Pixels within `channelTolerance` of `rgb` (0..255 a channel).
export function countNear(image, rgb, channelTolerance) {
  let count = 0;
  for (let i = 0; i < image.rgba.length; i += 4) {
    if (rgb.every((value, c) => Math.abs(image.rgba[i + c] - value) <= channelTolerance)) ++count;
  }
  return count;
}

// A picture of where two pictures differ (red) over the first one, dimmed.
export function writeDifference(a, b, channelTolerance, file) {
  const out = new PNG({width: a.width, height: a.height});
  for (let i = 0; i < a.rgba.length; i += 4) {
    const differs = [0, 1, 2].some((c) => Math.abs(a.rgba[i + c] - b.rgba[i + c]) > channelTolerance);
    out.data.set(differs ? [255, 0, 0, 255] : [a.rgba[i] / 3, a.rgba[i + 1] / 3, a.rgba[i + 2] / 3, 255], i);
  }
  fs.writeFileSync(file, PNG.sync.write(out));
}
