// Storage that refuses writes (a full quota, a private window): the game says "Save error",
// plays on with the record in memory, and what was stored before is still there after.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as h from './harness.mjs';

const FIRST_FRAME = /^fd: first frame$/;

// IndexedDB as a browser has it once the origin's quota is spent: every write throws.
function refusingStorage() {
  window.fdRefuseWrites = false;
  const refuse = (original) => function (...args) {
    if (window.fdRefuseWrites) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    return original.apply(this, args);
  };
  for (const name of ['put', 'add', 'delete', 'clear'])
    IDBObjectStore.prototype[name] = refuse(IDBObjectStore.prototype[name]);
}

async function toHub(page) {
  await h.tapCentre(page);
  await h.tap(page, 'Play');
  return h.waitForScene(page, 'Hub');
}

// Out to the title screen and back: each way saves.
async function saveByLeaving(page) {
  await h.tap(page, 'Options');
  await h.tap(page, 'Main Menu');
  await h.waitForScene(page, 'Menu');
  return toHub(page);
}

test('storage that refuses writes shows "Save error" and loses nothing stored before', { timeout: 300000 }, async (t) => {
  if (!h.needsBrowser(t)) return;
  const profile = h.tempDir('refuse');
  const server = await h.serve();
  const browser = await h.launch({ profile });
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(refusingStorage);
    // The refused copies are logged as errors: expected here, and only here.
    const tab = await h.open(browser, `${server.url}?cheats`, { page, allow: [/IndexedDB|quota|save|Save/i] });
    await h.waitForLine(tab, FIRST_FRAME, 30000);
    await toHub(page);
    await page.keyboard.press('KeyC');
    await h.poll('the cheat', async () => (await h.gameState(page)).bitcoin > 0);
    const copies = (await h.gameState(page)).storageCopies;
    const stored = await saveByLeaving(page);
    assert.equal(stored.saveErrors, 0);
    // The copy to IndexedDB that follows the save's frame.
    await h.poll('the copy to IndexedDB', async () => {
      const s = await h.gameState(page);
      return s.storageCopies > copies && !s.storageBusy;
    });
    // Each save's frame starts its own copy: all of them done, or a late one meets the refusal.
    await h.storageSettled(page);

    await page.evaluate(() => { window.fdRefuseWrites = true; });
    // Progress made now lives only in memory: a stat bought with the cheat's Bitcoin.
    await h.settled(page);
    await h.tap(page, 'TowerConsole');
    await h.settled(page);
    await h.tap(page, /^[\d.,]+[KMBT]?$/);  // the first stat row's price
    const bought = await h.poll('the purchase', async () => {
      const s = await h.gameState(page);
      return s.bitcoin < stored.bitcoin ? s : null;
    });
    await h.tap(page, 'Back');
    await h.settled(page);
    // Out to the title screen (a save) and in again: the second save meets the refusal.
    let refused = null;
    const seen = async () => {
      const s = await h.gameState(page);
      return s.popup === 'Save error' ? (refused = s) : null;
    };
    await h.tap(page, 'Options');
    await h.tap(page, 'Main Menu');
    await h.poll('the title screen or the save error', async () => (await seen()) || (await h.gameState(page)).scene === 'Menu');
    if (!refused) {
      await h.tapCentre(page);
      await h.tap(page, 'Play');
      await h.poll('the save error', seen, 30000);
    }
    assert.ok(refused.storageRefusals > 0);
    assert.deepEqual(refused.stats, bought.stats, 'the record in memory keeps the purchase');
    await page.close();

    // A new tab whose storage works: the record stored before the refusal, whole.
    const again = await h.open(browser, server.url);
    await h.waitForLine(again, FIRST_FRAME, 30000);
    const hub = await toHub(again.page);
    assert.equal(hub.bitcoin, stored.bitcoin);
    assert.deepEqual(hub.stats, stored.stats);
    h.noConsoleErrors(again);
  } finally {
    await browser.close();
    await server.stop();
    h.removeDir(profile);
  }
});

// The tab closed at once after the hub's saves: the quit save's copy is asked for in the
// closing task itself, so a new browser process on the same profile finds the purchase.
// Closed with beforeunload, and without (then pagehide is the last word).
for (const [how, closing] of [['with beforeunload', { runBeforeUnload: true }], ['without beforeunload', {}]])
test(`a purchase saved as the tab closes ${how} is there in a new browser process`, { timeout: 300000 }, async (t) => {
  if (!h.needsBrowser(t)) return;
  const profile = h.tempDir('close');
  const server = await h.serve();
  let browser = await h.launch({ profile });
  try {
    const tab = await h.open(browser, `${server.url}?cheats`);
    const page = tab.page;
    await h.waitForLine(tab, FIRST_FRAME, 30000);
    await toHub(page);
    await page.keyboard.press('KeyC');
    const rich = await h.poll('the cheat', async () => {
      const s = await h.gameState(page);
      return s.bitcoin > 0 ? s : null;
    });
    await h.settled(page);
    await h.tap(page, 'TowerConsole');
    await h.settled(page);
    await h.tap(page, /^[\d.,]+[KMBT]?$/);  // the first stat row's price
    const bought = await h.poll('the purchase', async () => {
      const s = await h.gameState(page);
      return s.bitcoin < rich.bitcoin ? s : null;
    });
    await h.tap(page, 'Back');
    h.noConsoleErrors(tab);
    // No wait for any copy: the tab goes, then the whole browser.
    await page.close(closing);
    await browser.close();

    browser = await h.launch({ profile });
    const again = await h.open(browser, server.url);
    await h.waitForLine(again, FIRST_FRAME, 30000);
    const hub = await toHub(again.page);
    assert.equal(hub.bitcoin, bought.bitcoin);
    assert.deepEqual(hub.stats, bought.stats);
    h.noConsoleErrors(again);
  } finally {
    await browser.close();
    await server.stop();
    h.removeDir(profile);
  }
});
