// A phone plays the whole loop by touch, and what it earned is there after a reload and
// after a browser restart on the same profile.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import * as h from './harness.mjs';

const FIRST_FRAME = /^fd: first frame$/;
let profile;
let server;
let browser;
let earned;  // the hub's state after the mission

before(async () => {
  if (h.missingPrerequisite()) return;
  profile = h.tempDir('play');
  server = await h.serve();
  browser = await h.launch({ profile });
});
after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
  if (profile) h.removeDir(profile);
});

async function toHub(page) {
  await h.tapCentre(page);  // wakes the title screen
  await h.tap(page, 'Play');
  return h.waitForScene(page, 'Hub');
}

const progress = (s) => ({ bitcoin: s.bitcoin, stats: s.stats });

// The whole loop plays upright (390x844); on its side the phone reaches the missions too.
test('a phone on its side reaches Mission Control by taps', { timeout: 120000 }, async (t) => {
  if (!h.needsBrowser(t)) return;
  const tab = await h.open(browser, server.url, { viewport: h.phoneLandscape });
  await h.waitForLine(tab, FIRST_FRAME, 30000);
  try {
    await toHub(tab.page);
    await h.settled(tab.page);
    await h.tap(tab.page, 'MissionTerminal');
    await h.findControl(tab.page, 'Easy', 10000);
  } finally {
    await tab.page.close();
  }
});

test('a phone plays title, hub, a mission at x4 to the fall, the recap and back, by taps', { timeout: 600000 }, async (t) => {
  if (!h.needsBrowser(t)) return;
  const tab = await h.open(browser, server.url, { viewport: h.phone });
  await h.waitForLine(tab, FIRST_FRAME, 30000);
  const page = tab.page;
  const start = await toHub(page);

  await h.settled(page);
  await h.tap(page, 'MissionTerminal');
  await h.tap(page, 'Easy');
  await h.waitForScene(page, 'Game');
  await h.tap(page, 'x4');
  // The fresh tower falls within a few waves; the recap offers the way back.
  const fallen = await h.poll('the tower to fall', async () => {
    const s = await h.gameState(page);
    const list = (await h.controls(page)) || [];
    return list.some((c) => c.interactable && c.label === 'Back to Hub') ? s : null;
  }, 480000, 1000);
  assert.ok(fallen.wave > 1, `the mission ran: wave ${fallen.wave}`);
  await h.tap(page, 'Back to Hub');
  earned = await h.waitForScene(page, 'Hub');
  // The hub's save is done once the copy to IndexedDB after it has finished.
  await h.storageSettled(page);
  assert.ok(earned.bitcoin > start.bitcoin, `the mission paid: ${start.bitcoin} -> ${earned.bitcoin}`);
  assert.equal(earned.saveErrors, 0);
  h.noConsoleErrors(tab);
  await page.close();
});

test('after a reload the Bitcoin and stat levels are those before it', { timeout: 180000 }, async (t) => {
  if (!h.needsBrowser(t)) return;
  assert.ok(earned, 'the mission test ran first');
  const tab = await h.open(browser, server.url, { viewport: h.phoneLandscape });
  await h.waitForLine(tab, FIRST_FRAME, 30000);
  // The same tab again: the browser's reload.
  const linesBefore = tab.lines.length;
  await tab.page.reload({ waitUntil: 'load' });
  await h.waitForLine(tab, FIRST_FRAME, 30000, linesBefore);
  const hub = await toHub(tab.page);
  assert.deepEqual(progress(hub), progress(earned));
  h.noConsoleErrors(tab);
});

test('after a browser restart on the same profile they are too', { timeout: 180000 }, async (t) => {
  if (!h.needsBrowser(t)) return;
  assert.ok(earned, 'the mission test ran first');
  await browser.close();
  browser = await h.launch({ profile });
  const tab = await h.open(browser, server.url, { viewport: h.phoneLandscape });
  await h.waitForLine(tab, FIRST_FRAME, 30000);
  const hub = await toHub(tab.page);
  assert.deepEqual(progress(hub), progress(earned));
  h.noConsoleErrors(tab);
});
