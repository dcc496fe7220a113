// The page itself: it loads clean and draws, says what a browser lacks, refuses a second
// tab, plays offline from the service worker's copy, and takes a new build at the next start.
import assert from 'node:assert/strict';
import { cpSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import * as h from './harness.mjs';

const FIRST_FRAME = /^fd: first frame$/;
const SECOND_TAB = 'Firewall Defence is already open in another tab. Close it there to play here.';

async function withBrowser(t, options, body) {
  if (!h.needsBrowser(t)) return;
  const profile = h.tempDir('page');
  const server = await h.serve(options.dir);
  const browser = await h.launch({ profile, args: options.args });
  try {
    await body({ browser, server, profile });
  } finally {
    await browser.close();
    await server.stop();
    h.removeDir(profile);
  }
}

async function framesAdvance(page) {
  const before = await h.poll('the game state', () => h.gameState(page));
  await h.poll('frames to advance', async () => {
    const now = await h.gameState(page);
    return now && now.frames > before.frames + 10;
  }, 30000);
}

test('the page loads with no console error and draws a first frame that is not blank', { timeout: 120000 }, async (t) => {
  await withBrowser(t, {}, async ({ browser, server }) => {
    const tab = await h.open(browser, server.url, { viewport: h.phone });
    await h.waitForLine(tab, FIRST_FRAME, 30000);
    assert.ok(await tab.page.$eval('#status', (el) => el.hidden), 'the loading line goes once the game draws');
    // A few frames on: the title screen's picture has many colours, a blank canvas one.
    await framesAdvance(tab.page);
    assert.ok(await h.canvasDrawn(tab.page) >= 8, 'the first frames are not blank');
    const size = await tab.page.$eval('#canvas', (c) => ({ w: c.width, cw: c.clientWidth, h: c.height, ch: c.clientHeight }));
    assert.ok(size.w > size.cw && size.h > size.ch, `the canvas follows the device pixel ratio: ${JSON.stringify(size)}`);
    const isolated = await tab.page.evaluate(() => crossOriginIsolated);
    assert.ok(isolated, 'served cross-origin isolated, so the game has its threads');
    h.noConsoleErrors(tab);
  });
});

// What a player reads when the browser lacks what the game needs.
// (V8 has no switch that hides WebAssembly any more: the page loses it before it runs.)
for (const [lacking, args, before, words] of [
  ['WebGL', ['--disable-3d-apis'], null, /no WebGL 2/],
  ['WebAssembly', [], () => { delete window.WebAssembly; }, /cannot run WebAssembly/],
]) {
  test(`without ${lacking} the page says so and starts nothing`, { timeout: 60000 }, async (t) => {
    await withBrowser(t, { args }, async ({ browser, server }) => {
      const page = await browser.newPage();
      if (before) await page.evaluateOnNewDocument(before);
      const tab = await h.open(browser, server.url, { allow: [words], page });
      const text = await h.poll('the error line', () => tab.page.$eval('#status', (el) =>
        el.classList.contains('error') && !el.hidden && el.textContent), 20000);
      assert.match(text, words);
      assert.equal(await tab.page.evaluate(() => typeof window.createFirewallDefence), 'undefined');
      h.noConsoleErrors(tab);
    });
  });
}

test('a second tab is refused and the first keeps playing and saving', { timeout: 240000 }, async (t) => {
  await withBrowser(t, {}, async ({ browser, server }) => {
    const first = await h.open(browser, `${server.url}?cheats`);
    await h.waitForLine(first, FIRST_FRAME, 30000);
    const second = await h.open(browser, server.url);
    const shown = await h.poll('the refusal', () => second.page.$eval('#status', (el) => !el.hidden && el.textContent), 20000);
    assert.equal(shown, SECOND_TAB);
    await new Promise((r) => setTimeout(r, 1000));
    assert.equal(await second.page.evaluate(() => typeof window.createFirewallDefence), 'undefined',
      'the refused tab never loads the game');

    // Behind the second tab the first is hidden: no steps, and none made up on return.
    const behind = await h.poll('the first tab to hide', async () => {
      const s = await h.gameState(first.page);
      return s.hidden ? s : null;
    }, 10000);
    await new Promise((r) => setTimeout(r, 2000));
    assert.equal((await h.gameState(first.page)).steps, behind.steps, 'a hidden page does not step');
    await first.page.bringToFront();
    await h.poll('the first tab to show', async () => !(await h.gameState(first.page)).hidden, 10000);
    const back = await h.gameState(first.page);
    await new Promise((r) => setTimeout(r, 500));
    const resumed = await h.gameState(first.page);
    assert.ok(resumed.steps > back.steps, 'it steps again in front');
    // Two seconds away would be 120 steps of catching up; a few frames pass while we look.
    assert.ok(back.steps - behind.steps <= 30, `no burst of catch-up steps: ${back.steps - behind.steps}`);

    // The first plays on: into the hub, a cheat's balance, back to the title screen (a save).
    await h.tapCentre(first.page);
    await h.tap(first.page, 'Play');
    await h.waitForScene(first.page, 'Hub');
    await first.page.keyboard.press('KeyC');
    const rich = await h.poll('the cheat', async () => {
      const s = await h.gameState(first.page);
      return s.bitcoin > 0 ? s : null;
    });
    await h.tap(first.page, 'Options');
    await h.tap(first.page, 'Main Menu');
    await h.waitForScene(first.page, 'Menu');
    assert.equal((await h.gameState(first.page)).saveErrors, 0);

    // Closing the first frees the lock: a new tab plays, on the record the first saved.
    await first.page.close();
    await second.page.close();
    const third = await h.open(browser, server.url);
    await h.waitForLine(third, FIRST_FRAME, 30000);
    await h.tapCentre(third.page);
    await h.tap(third.page, 'Play');
    const hub = await h.waitForScene(third.page, 'Hub');
    assert.equal(hub.bitcoin, rich.bitcoin);
    h.noConsoleErrors(first);
    h.noConsoleErrors(third);
  });
});

test('offline after the first load, the game starts and plays', { timeout: 180000 }, async (t) => {
  if (!h.needsBrowser(t)) return;
  const profile = h.tempDir('offline');
  let server = await h.serve();
  const port = new URL(server.url).port;
  let browser = await h.launch({ profile });
  try {
    let tab = await h.open(browser, server.url);
    await h.waitForLine(tab, FIRST_FRAME, 30000);
    await h.poll('the offline copy', () => tab.page.evaluate(async () => {
      const r = await navigator.serviceWorker.ready;
      return r.active && r.active.state === 'activated' && !!navigator.serviceWorker.controller;
    }), 30000);
    h.noConsoleErrors(tab);
    // No server at all now, and a new browser process: only the cached copy can answer.
    await server.stop();
    server = null;
    await browser.close();
    browser = await h.launch({ profile });
    tab = await h.open(browser, null);
    await tab.page.goto(`http://127.0.0.1:${port}/`, { waitUntil: 'load' });
    await h.waitForLine(tab, FIRST_FRAME, 30000);
    await h.tapCentre(tab.page);
    await h.tap(tab.page, 'Play');
    await h.waitForScene(tab.page, 'Hub');
    await framesAdvance(tab.page);
    h.noConsoleErrors(tab);
  } finally {
    await browser.close();
    if (server) await server.stop();
    h.removeDir(profile);
  }
});

test('a new build replaces the cached one at the next start', { timeout: 180000 }, async (t) => {
  if (!h.needsBrowser(t)) return;
  const dir = h.tempDir('build');
  cpSync(h.buildDir, dir, { recursive: true });
  const version = (f) => readFileSync(path.join(dir, f), 'utf8');
  const old = version('index.html').match(/name="fd-version" content="([^"]*)"/)[1];
  await withBrowser(t, { dir }, async ({ browser, server }) => {
    const pageVersion = (tab) => tab.page.$eval('meta[name="fd-version"]', (m) => m.content);
    let tab = await h.open(browser, server.url);
    await h.waitForLine(tab, FIRST_FRAME, 30000);
    await h.poll('the offline copy', () => tab.page.evaluate(() => !!navigator.serviceWorker.controller), 30000);
    assert.equal(await pageVersion(tab), old);
    await tab.page.close();

    // The next build: only its version differs here, which is what tells builds apart.
    const next = `${old}-next`;
    for (const f of ['index.html', 'sw.js'])
      writeFileSync(path.join(dir, f), version(f).split(old).join(next));
    tab = await h.open(browser, server.url);
    await h.waitForLine(tab, FIRST_FRAME, 60000);
    assert.equal(await pageVersion(tab), next, 'the start after the new build plays the new build');
    const caches = await tab.page.evaluate(() => caches.keys());
    assert.deepEqual(caches, [`firewall-defence-${next}`], 'the old build\'s cache is gone');
    h.noConsoleErrors(tab);
  });
  h.removeDir(dir);
});
