// SPDX-License-Identifier: MIT
// The web build of the program in headless Chromium, and what a test does
// with it: read its window (the canvas) and its console panel, type, use the
// menu, and, with the page's timers held, step the animation tick by tick.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import {holdPageTimers} from './held_clock.js';
import {readPng} from './images.js';
import {FACTS} from './program_facts.js';
import {startSiteServer} from './site_server.js';

export const CHROMIUM = process.env.GLUT_ALAP_CHROMIUM ?? '/usr/bin/chromium';
export const SITE_DIR = process.env.GLUT_ALAP_SITE_DIR ?? path.resolve('build-web/site');

// Generous bounds for what takes milliseconds: they only cost time when a
// test fails anyway. Software WebGL can take a second to start.
export const START_TIMEOUT_MS = 15000;
export const REACTION_TIMEOUT_MS = 5000;

// Keys the toolkit hands to the special-key handler, as puppeteer names
// them: the arrows turn the view; none of them is reported on the console.
export const ARROW_KEYS = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight'];
export const OTHER_SPECIAL_KEYS = ['F1', 'F12', 'PageUp', 'Home'];

// Headless Chromium as root in a container: no sandbox, no GPU (WebGL runs on
// SwiftShader in software), and nothing that reaches the network.
const CHROMIUM_ARGS = [
  '--no-sandbox', '--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic',
  '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--window-size=1000,800',
];

export class Browser {
  static async start() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'glut-alap-chromium-'));
    const site = await startSiteServer(SITE_DIR);
    try {
      const browser = await puppeteer.launch({
        executablePath: CHROMIUM, headless: true, userDataDir: profile, args: CHROMIUM_ARGS,
        defaultViewport: {width: 1000, height: 800, deviceScaleFactor: 1},
      });
      return new Browser(browser, site, profile);
    } catch (error) {
      await site.close();
      fs.rmSync(profile, {recursive: true, force: true});
      throw error;
    }
  }

  constructor(browser, site, profile) {
    this.browser = browser;
    this.site = site;
    this.profile = profile;
  }

  // Opens the program's page, afresh, in the tab the browser started with: a
  // tab opened later stays in the background, where no animation frame runs.
  // Without `geometry` (e.g. '320x240') the page asks for no window size.
  // With `heldTimers`, the animation only moves when the test ticks it.
  async openProgram({geometry = null, heldTimers = false} = {}) {
    const [page] = await this.browser.pages();
    page.removeAllListeners('pageerror');
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const held = heldTimers ? await page.evaluateOnNewDocument(holdPageTimers) : null;
    await page.goto(geometry ? `${this.site.url}?geometry=${geometry}` : this.site.url);
    if (held) await page.removeScriptToEvaluateOnNewDocument(held.identifier);
    const program = new ProgramPage(page, errors);
    await program.waitForFrames(1, 'the first frame');
    return program;
  }

  async close() {
    await this.browser.close();
    await this.site.close();
    fs.rmSync(this.profile, {recursive: true, force: true});
  }
}

export class ProgramPage {
  constructor(page, errors) {
    this.page = page;
    this.errors = errors;  // uncaught exceptions in the page
  }

  // Frames the program has shown (glutSwapBuffers calls).
  framesShown() {
    return this.page.$eval('#canvas', (canvas) => Number(canvas.dataset.frames ?? 0));
  }

  async waitFor(what, timeoutMs, predicate, ...args) {
    try {
      await this.page.waitForFunction(predicate, {timeout: timeoutMs, polling: 'raf'}, ...args);
    } catch (error) {
      throw new Error(`${what}: not seen within ${timeoutMs} ms. Page errors: ${JSON.stringify(this.errors)}; ` +
                      `status: ${await this.statusText()}; frames: ${await this.framesShown()}`);
    }
  }

  waitForFrames(count, what = `${count} frames`, timeoutMs = START_TIMEOUT_MS) {
    return this.waitFor(what, timeoutMs,
        (n) => Number(document.getElementById('canvas').dataset.frames ?? 0) >= n, count);
  }

  // Advances the held animation by `ticks` timer periods and waits until a
  // frame drawn after them is on the canvas.
  async tick(ticks, periodMs) {
    const before = await this.page.evaluate((n, ms) => {
      const frames = Number(document.getElementById('canvas').dataset.frames ?? 0);
      for (let i = 0; i < n; ++i) window.heldClock.advance(ms);
      return frames;
    }, ticks, periodMs);
    await this.waitForFrames(before + 1, `a frame after ${ticks} ticks`, REACTION_TIMEOUT_MS);
  }

  pendingTimers() {
    return this.page.evaluate(() => window.heldClock.pendingTimers());
  }

  // The canvas as drawn, pixel for pixel.
  async picture() {
    const canvas = await this.page.$('#canvas');
    return readPng(await canvas.screenshot({type: 'png'}));
  }

  // A picture after every event so far has been handled and drawn: each
  // handler asks for a redraw, which the next animation frame carries out.
  async pictureAfterInput() {
    await this.settle();
    return this.picture();
  }

  // What the program has written on standard output, as the console panel shows it.
  consoleText() {
    return this.page.$eval('#console', (panel) => panel.textContent);
  }

  statusText() {
    return this.page.$eval('#status', (status) => status.textContent).catch(() => '(no page)');
  }

  waitForConsoleText(length) {
    return this.waitFor(`${length} characters on the console`, REACTION_TIMEOUT_MS,
        (n) => document.getElementById('console').textContent.length >= n, length);
  }

  // Puts the pointer on the window (canvas) pixel (x, y). Mouse events
  // carry whole page pixels, and the canvas may start part-way into one.
  async pointAt(x, y) {
    const box = await (await this.page.$('#canvas')).boundingBox();
    await this.page.mouse.move(Math.ceil(box.x + x), Math.ceil(box.y + y));
  }

  // Presses `key` (a puppeteer key name) with `modifiers` held, as a user would.
  async type(key, modifiers = []) {
    for (const modifier of modifiers) await this.page.keyboard.down(modifier);
    await this.page.keyboard.press(key);
    for (const modifier of [...modifiers].reverse()) await this.page.keyboard.up(modifier);
  }

  // The menu's entries as the page shows them once the right button is pressed.
  async openMenu(x, y) {
    await this.click(x, y, 'right');
    await this.waitFor('the pop-up menu', REACTION_TIMEOUT_MS,
        () => document.querySelector('[role=menu]:not([hidden])') !== null);
    return this.page.$$eval('[role=menu]:not([hidden]) [role=menuitem]',
        (items) => items.map((item) => ({label: item.textContent, value: Number(item.dataset.value)})));
  }

  async chooseMenuEntry(position) {
    const items = await this.page.$$('[role=menu]:not([hidden]) [role=menuitem]');
    await items[position].click();
  }

  async menuIsOpen() {
    return (await this.page.$('[role=menu]:not([hidden])')) !== null;
  }

  // Presses and releases `button` ('left', 'middle', 'right') at window pixel (x, y).
  async click(x, y, button) {
    await this.pointAt(x, y);
    await this.page.mouse.down({button});
    await this.page.mouse.up({button});
  }

  // Types 'a' with the pointer at the driver's place and waits for its
  // report. The program handles its input in order, so whatever was sent
  // before has been handled too, and a test can look for what it did not do.
  async syncWithProgram() {
    const before = (await this.consoleText()).length;
    await this.pointAt(FACTS.pointer.x, FACTS.pointer.y);
    await this.type('KeyA');
    await this.waitForConsoleText(before + FACTS.keyReports.a.length);
  }

  // Presses `key` and waits for the frame the program draws for it: the
  // frame shows that the key reached a handler that asked for a redraw.
  async typeAndWaitForFrame(key) {
    const before = await this.framesShown();
    await this.type(key);
    await this.waitForFrames(before + 1, `a frame after ${key}`, REACTION_TIMEOUT_MS);
  }

  exitStatus() {
    return this.page.evaluate(() => document.body.dataset.exitStatus ?? null);
  }

  waitForExit() {
    return this.waitFor('the program\'s end', REACTION_TIMEOUT_MS,
        () => document.body.dataset.exitStatus !== undefined);
  }

  // Two of the page's own animation frames: anything already requested has run.
  settle() {
    return this.page.evaluate(() => new Promise((resolve) =>
      requestAnimationFrame(() => requestAnimationFrame(resolve))));
  }
}
