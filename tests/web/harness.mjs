// The browser suite's harness: Debian's Chromium driven by puppeteer-core against the web
// build served by scripts/web-serve on a free loopback port. Every page's console is kept;
// a console error or an uncaught exception fails the test unless the test expects it.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const buildDir = process.env.FD_WEB_BUILD || path.join(root, 'build-web');
export const nativeBuild = process.env.FD_NATIVE_BUILD || path.join(root, 'build');
const chromium = process.env.FD_CHROMIUM || '/usr/bin/chromium';
const underCI = process.env.CI === 'true';

// Why the suite cannot run here, or null. Under CI that is a failure, never a skip.
export function missingPrerequisite() {
  if (!existsSync(chromium)) return `no Chromium at ${chromium} (scripts/install-deps)`;
  for (const f of ['index.html', 'firewall-defence.js', 'firewall-defence.wasm', 'sw.js'])
    if (!existsSync(path.join(buildDir, f))) return `no web build: ${buildDir}/${f} is missing (scripts/web)`;
  return null;
}

// Skips the test (or fails it under CI) when the browser or the build is missing.
export function needsBrowser(t) {
  const missing = missingPrerequisite();
  if (!missing) return true;
  if (underCI) throw new Error(`browser test cannot run: ${missing}`);
  t.skip(missing);
  return false;
}

export function tempDir(name) {
  return mkdtempSync(path.join(tmpdir(), `fd-web-${name}-`));
}

// scripts/web-serve on a port the system picks; resolves once it listens.
export function serve(dir = buildDir) {
  return new Promise((resolve, reject) => {
    const child = spawn(path.join(root, 'scripts/web-serve'), [dir, '0'], {
      stdio: ['ignore', 'pipe', 'pipe'],
      env: { ...process.env, FD_WEB_SERVE_QUIET: '1' },
    });
    let out = '';
    let err = '';
    child.stderr.on('data', (d) => { err += d; });
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/web-serve: (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve({ url: m[1], stop: () => stopChild(child) });
    });
    child.on('exit', (code) => reject(new Error(`web-serve ended (${code}): ${err}`)));
  });
}

export function stopChild(child) {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    child.once('exit', resolve);
    child.kill('SIGTERM');
    setTimeout(() => child.kill('SIGKILL'), 5000).unref();
  });
}

// A Chromium whose WebGL 2 is SwiftShader's; `profile` keeps storage across launches.
export async function launch({ profile, args = [] } = {}) {
  const flags = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--no-default-browser-check', '--mute-audio', ...args];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,  // the new headless mode: --headless=new
    userDataDir: profile,
    args: flags,
    protocolTimeout: 240000,
  });
}

export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const phoneLandscape = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
export const tablet = { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
export const desktop = { width: 1280, height: 720, deviceScaleFactor: 1 };

// A tab with its console recorded. `allow` lists console errors the test expects.
export async function open(browser, url, { viewport = desktop, allow = [], page } = {}) {
  page = page || await browser.newPage();
  const tab = { page, lines: [], errors: [], allow, waiters: [] };
  page.on('console', (msg) => {
    const text = msg.text();
    tab.lines.push({ type: msg.type(), text, at: Date.now() });
    if (msg.type() === 'error' && !allow.some((re) => re.test(text))) tab.errors.push(text);
    tab.waiters = tab.waiters.filter((w) => !(w.re.test(text) && (w.resolve(text), true)));
  });
  page.on('pageerror', (e) => tab.errors.push(`uncaught: ${e.message}`));
  await page.setViewport(viewport);
  tab.navigated = Date.now();
  if (url) await page.goto(url, { waitUntil: 'load' });
  return tab;
}

// Resolves with the first console line (past or coming) that matches; `since` skips the
// lines before that count (those of a document before a reload).
export function waitForLine(tab, re, timeout = 60000, since = 0) {
  const seen = tab.lines.slice(since).find((l) => re.test(l.text));
  if (seen) return Promise.resolve(seen.text);
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(
      `no console line ${re} within ${timeout} ms; last lines:\n` +
      tab.lines.slice(-15).map((l) => `  ${l.type}: ${l.text}`).join('\n'))), timeout);
    tab.waiters.push({ re, resolve: (t) => { clearTimeout(timer); resolve(t); } });
  });
}

export function noConsoleErrors(tab) {
  if (tab.errors.length)
    throw new Error(`console errors:\n  ${tab.errors.join('\n  ')}`);
}

// The test build's hooks.
export async function hook(page, name) {
  const text = await page.evaluate((n) => {
    const m = window.fdModule;
    if (!m || typeof m.ccall !== 'function' || !m.calledRun) return null;
    return m.ccall(n, 'string', [], []);
  }, name);
  return text === null ? null : JSON.parse(text);
}
export const gameState = (page) => hook(page, 'fd_test_state');
export const controls = (page) => hook(page, 'fd_test_controls');

export async function poll(what, fn, timeout = 60000, every = 100) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    last = await fn();
    if (last) return last;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, every));
  }
}

export async function waitForScene(page, scene, timeout = 60000) {
  return poll(`scene ${scene}`, async () => {
    const s = await gameState(page);
    return s && s.scene === scene ? s : null;
  }, timeout);
}

function matches(control, label) {
  const text = typeof control.label === 'string' ? control.label : JSON.stringify(control.label);
  return label instanceof RegExp ? label.test(text) : text === label;
}

// The control drawn with this label, once it can be pressed.
export async function findControl(page, label, timeout = 30000) {
  return poll(`control ${label}`, async () => {
    const list = (await controls(page)) || [];
    return list.find((c) => c.interactable && matches(c, label)) || null;
  }, timeout);
}

// A tap (touch when the viewport has touch, else a click) at the control's centre.
export async function tap(page, label, timeout) {
  const c = await findControl(page, label, timeout);
  const x = c.x + c.w / 2;
  const y = c.y + c.h / 2;
  const box = await page.$eval('#canvas', (el) => {
    const r = el.getBoundingClientRect();
    return { left: r.left, top: r.top };
  });
  await press(page, box.left + x, box.top + y);
  return c;
}

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// A finger's tap with touch, else a hand's click: the pointer comes to rest over the place
// for a frame or two before the button goes down.
async function press(page, x, y) {
  if (page.viewport() && page.viewport().hasTouch) return page.touchscreen.tap(x, y);
  await page.mouse.move(x, y);
  await pause(100);
  await page.mouse.down();
  await pause(60);
  await page.mouse.up();
}

// Taps the middle of the canvas (the sleeping title screen wakes on any tap).
export async function tapCentre(page) {
  const v = page.viewport();
  await press(page, v.width / 2, v.height / 2);
}

// True when the canvas shows more than one colour: a frame was drawn.
export async function canvasDrawn(page) {
  const png = await page.screenshot({ encoding: 'base64', type: 'png' });
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = `data:image/png;base64,${data}`;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, img.width, img.height).data;
    const colours = new Set();
    for (let i = 0; i < px.length && colours.size < 16; i += 4 * 97)
      colours.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    return colours.size;
  }, png);
}

export function removeDir(dir) {
  rmSync(dir, { recursive: true, force: true });
}

// Waits until the controls stand still (a camera flight between hub stations has ended).
export async function settled(page, timeout = 15000) {
  let last = '';
  await poll('the controls to settle', async () => {
    const now = JSON.stringify(await controls(page));
    const same = now === last;
    last = now;
    return same;
  }, timeout, 250);
}

// Waits until every write has been copied to IndexedDB: no copy running and none started
// for half a second (each frame that writes starts one).
export async function storageSettled(page, timeout = 30000) {
  await poll('the copies to IndexedDB to finish', async () => {
    const a = await gameState(page);
    await pause(500);
    const b = await gameState(page);
    return !a.storageBusy && !b.storageBusy && a.storageCopies === b.storageCopies;
  }, timeout, 0);
}
