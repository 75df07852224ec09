// SPDX-License-Identifier: MIT
// What the tests look for in a picture of the program's window, by colour.
import {FACTS} from './program_facts.js';

// The caption sits in the top 40 pixels of a window of 300 or more.
export const BELOW_CAPTION = 40;

export function isColour(image, x, y, name) {
  const i = (y * image.width + x) * 4;
  return FACTS.colours[name].every(
      (value, c) => Math.abs(image.rgba[i + c] - value) <= FACTS.channelTolerance);
}

// Pixels of one scene colour in the rows from `top` to before `bottom`.
export function countColour(image, name, top, bottom) {
  let count = 0;
  for (let y = top; y < bottom; ++y) {
    for (let x = 0; x < image.width; ++x) {
      if (isColour(image, x, y, name)) ++count;
    }
  }
  return count;
}

// Pixels of one scene colour, and their mean column, below the caption.
export function colourArea(image, name) {
  let count = 0;
  let columnSum = 0;
  for (let y = BELOW_CAPTION; y < image.height; ++y) {
    for (let x = 0; x < image.width; ++x) {
      if (isColour(image, x, y, name)) {
        ++count;
        columnSum += x;
      }
    }
  }
  return {count, meanColumn: count > 0 ? columnSum / count : NaN};
}
