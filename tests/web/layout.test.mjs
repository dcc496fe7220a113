// Every screen at phone and tablet sizes: each control the game draws is on screen and at
// least 44 CSS pixels each way, a size a finger can hit.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as h from './harness.mjs';

const FIRST_FRAME = /^fd: first frame$/;
const MIN = 44;

function check(where, list, viewport) {
  const bad = [];
  for (const c of list.filter((x) => x.interactable)) {
    const label = typeof c.label === 'string' ? c.label : JSON.stringify(c.label);
    if (c.w < MIN || c.h < MIN) bad.push(`${label}: ${c.w.toFixed(0)}x${c.h.toFixed(0)} is under ${MIN} px`);
    if (c.x < -0.5 || c.y < -0.5 || c.x + c.w > viewport.width + 0.5 || c.y + c.h > viewport.height + 0.5)
      bad.push(`${label}: off screen at ${c.x.toFixed(0)},${c.y.toFixed(0)} ${c.w.toFixed(0)}x${c.h.toFixed(0)}`);
  }
  assert.deepEqual(bad, [], `${where} at ${viewport.width}x${viewport.height}`);
}

for (const [name, viewport] of [['phone', h.phone], ['phone on its side', h.phoneLandscape], ['tablet', h.tablet]]) {
  test(`every screen holds on a ${name}`, { timeout: 300000 }, async (t) => {
    if (!h.needsBrowser(t)) return;
    const profile = h.tempDir('layout');
    const server = await h.serve();
    const browser = await h.launch({ profile });
    try {
      const tab = await h.open(browser, server.url, { viewport });
      const page = tab.page;
      await h.waitForLine(tab, FIRST_FRAME, 30000);
      const screen = async (where) => check(where, await h.controls(page), viewport);

      await h.tapCentre(page);
      await h.findControl(page, 'Play');
      await screen('the title menu');
      await h.tap(page, 'Account');
      await h.findControl(page, 'Close');
      await screen('the account panel');
      await h.tap(page, 'Close');
      await h.tap(page, 'Play');
      await h.waitForScene(page, 'Hub');
      await screen('the hub');
      for (const station of ['TowerConsole', 'LootVault', 'ResearchLab', 'AbilityBay', 'MissionTerminal']) {
        await h.tap(page, station);
        await h.findControl(page, 'Back');
        await screen(`the hub's ${station}`);
        if (station !== 'MissionTerminal') await h.tap(page, 'Back');
      }
      await h.tap(page, 'Easy');
      await h.waitForScene(page, 'Game');
      await h.findControl(page, 'x4');
      await screen('a mission');
      h.noConsoleErrors(tab);
    } finally {
      await browser.close();
      await server.stop();
      h.removeDir(profile);
    }
  });
}
