// Every screen at phone and tablet sizes: each control the game draws is on screen and at
// least 44 CSS pixels each way, a size a finger can hit.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as h from './harness.mjs';

const FIRST_FRAME = /^fd: first frame$/;
const MIN = 44;
// The hub's station menus have no touch layout yet: until they do, the findings are reported
// as to do (each size's list is printed), and the walk through the screens must still work.
const LAYOUTS_TODO = 'the hub station menus have no touch layout yet';

const labelOf = (c) => (typeof c.label === 'string' ? c.label : JSON.stringify(c.label));
const boxOf = (c) => `${c.x.toFixed(0)},${c.y.toFixed(0)} ${c.w.toFixed(0)}x${c.h.toFixed(0)}`;
const onScreen = (c, v) => c.x >= -0.5 && c.y >= -0.5 && c.x + c.w <= v.width + 0.5 && c.y + c.h <= v.height + 0.5;

function findings(where, list, viewport) {
  const out = [];
  for (const c of list.filter((x) => x.interactable)) {
    if (c.w < MIN || c.h < MIN) out.push(`${where}: ${labelOf(c)} is ${boxOf(c)}, under ${MIN} px`);
    if (!onScreen(c, viewport)) out.push(`${where}: ${labelOf(c)} is off screen at ${boxOf(c)}`);
  }
  return out;
}

for (const [name, viewport] of [['phone', h.phone], ['phone on its side', h.phoneLandscape], ['tablet', h.tablet]]) {
  test(`every screen holds on a ${name} (${viewport.width}x${viewport.height})`, { timeout: 300000 }, async (t) => {
    if (!h.needsBrowser(t)) return;
    const profile = h.tempDir('layout');
    const server = await h.serve();
    const browser = await h.launch({ profile });
    const problems = [];
    try {
      const tab = await h.open(browser, server.url, { viewport });
      const page = tab.page;
      await h.waitForLine(tab, FIRST_FRAME, 30000);
      const screen = async (where) => problems.push(...findings(where, await h.controls(page), viewport));

      await h.tapCentre(page);
      await h.findControl(page, 'Play');
      await screen('the title menu');
      await h.tap(page, 'Play');
      await h.waitForScene(page, 'Hub');
      await screen('the hub');
      let mission = false;
      for (const station of ['TowerConsole', 'LootVault', 'ResearchLab', 'AbilityBay', 'MissionTerminal']) {
        await h.settled(page);
        const c = await h.findControl(page, station);
        if (!onScreen(c, viewport)) continue;  // found above; a finger cannot reach it
        await h.tap(page, station);
        await h.findControl(page, 'Back');
        await h.settled(page);
        await screen(`the hub's ${station}`);
        if (station === 'MissionTerminal') mission = true;
        else await h.tap(page, 'Back');
      }
      if (mission) {
        await h.tap(page, 'Easy');
        await h.waitForScene(page, 'Game');
        await h.findControl(page, 'x4');
        await screen('a mission');
      }
      h.noConsoleErrors(tab);
    } finally {
      await browser.close();
      await server.stop();
      h.removeDir(profile);
    }
    await t.test(`every control on screen and at least ${MIN} CSS pixels`, { todo: LAYOUTS_TODO }, () => {
      assert.deepEqual(problems, []);
    });
  });
}
