// SPDX-License-Identifier: MIT
// What the program shows and writes, as the program driver states it: read
// from the JSON that tests/web/print_program_facts makes from the driver at
// build time, so the browser tests hold no copy of their own.
import fs from 'node:fs';

const file = process.env.GLUT_ALAP_PROGRAM_FACTS;
if (!file) throw new Error('GLUT_ALAP_PROGRAM_FACTS must name the program facts JSON file');

export const FACTS = JSON.parse(fs.readFileSync(file, 'utf8'));
