// The page's scripted player (?simulate) prints the native --simulate's mission lines, seed
// for seed: the same game in the page as on the desktop.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import * as h from './harness.mjs';

const LINE = /^(hub|mission) \d+:/;
const game = path.join(h.nativeBuild, 'firewall-defence');

test('the page plays seeds 1-3 as the native --simulate does, line for line', { timeout: 300000 }, async (t) => {
  if (!h.needsBrowser(t)) return;
  if (!existsSync(game)) {
    if (process.env.CI === 'true') throw new Error(`cannot run: ${game} is not built`);
    t.skip(`${game} is not built (scripts/build release)`);
    return;
  }
  const server = await h.serve();
  try {
    for (const seed of [1, 2, 3]) {
      const data = h.tempDir('native');
      const want = execFileSync(game, ['--simulate', '--missions', '5', '--strategy', 'greedy',
        '--seed', String(seed), '--offline', '--data-dir', data],
      { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).split('\n').filter((l) => LINE.test(l));
      h.removeDir(data);
      assert.equal(want.length, 11, 'five missions and six hub visits');
      const profile = h.tempDir('simulate');
      const browser = await h.launch({ profile });
      try {
        const tab = await h.open(browser, `${server.url}?simulate&missions=5&strategy=greedy&seed=${seed}&offline`);
        const lines = () => tab.lines.filter((l) => LINE.test(l.text)).map((l) => l.text);
        await h.poll(`seed ${seed}'s lines`, () => lines().length >= want.length, 240000, 250);
        await new Promise((r) => setTimeout(r, 500));  // nothing more comes
        assert.deepEqual(lines(), want, `seed ${seed}`);
        h.noConsoleErrors(tab);
      } finally {
        await browser.close();
        h.removeDir(profile);
      }
    }
  } finally {
    await server.stop();
  }
});
