// With the real games server serving the page itself (--web-root, one origin for page and
// API): a desktop copy's progress reaches the page through a link code, and the page's
// progress reaches the desktop copy. PostgreSQL comes from scripts/with-postgres.
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import * as h from './harness.mjs';

const FIRST_FRAME = /^fd: first frame$/;
const serverBinary = path.join(h.nativeBuild, 'server/firewall-defence-server');
const gameBinary = path.join(h.nativeBuild, 'firewall-defence');

function missing() {
  if (!process.env.FD_TEST_DATABASE) return 'no PostgreSQL (run under scripts/with-postgres)';
  for (const b of [serverBinary, gameBinary])
    if (!existsSync(b)) return `${b} is not built (scripts/build release)`;
  const help = spawnSync(serverBinary, ['--help'], { encoding: 'utf8' });
  if (!`${help.stdout}${help.stderr}`.includes('--web-root'))
    return 'firewall-defence-server has no --web-root option yet';
  return null;
}

function startServer(database) {
  return new Promise((resolve, reject) => {
    const child = spawn(serverBinary, ['--listen', '127.0.0.1:0', '--database', database,
      '--web-root', h.buildDir], { stdio: ['ignore', 'ignore', 'pipe'] });
    let err = '';
    const server = { log: () => err };
    child.stderr.on('data', (d) => {
      err += d;
      const m = err.match(/listening on (http:\/\/127\.0\.0\.1:\d+)/);
      if (m && !server.url) resolve(Object.assign(server, { url: m[1], stop: () => h.stopChild(child) }));
    });
    child.on('exit', (code) => reject(new Error(`the games server ended (${code}): ${err}`)));
  });
}

function desktop(dataDir, url, args) {
  return execFileSync(gameBinary, ['--data-dir', dataDir, '--games-service', url, ...args],
    { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'], timeout: 240000 });
}
// The Bitcoin a desktop start loads (its first hub line). Its hub visit sends that record
// to the server, and the run stops a second into the mission, so it adds next to no play.
function desktopStart(dataDir, url) {
  const out = desktop(dataDir, url, ['--simulate', '--missions', '1', '--strategy', 'none', '--max-steps', '60']);
  const m = out.match(/^hub 1: bitcoin=(\d+)/m);
  assert.ok(m, out);
  return Number(m[1]);
}

// Server log lines (one JSON object a request) of saved games written since `from`.
const savesWritten = (server, from) => server.log().slice(from).split('\n')
  .filter((l) => /"PUT"/.test(l) && /\/saves\//.test(l) && /"status":\s*200/.test(l)).length;

function psql(conninfo, sql) {
  execFileSync('psql', [conninfo, '-v', 'ON_ERROR_STOP=1', '-qc', sql], { stdio: 'pipe' });
}

async function toHub(page) {
  await h.tapCentre(page);
  await h.tap(page, 'Play');
  return h.waitForScene(page, 'Hub');
}

test('progress moves between the page and a linked desktop copy, both ways', { timeout: 600000 }, async (t) => {
  if (!h.needsBrowser(t)) return;
  const why = missing();
  if (why) {
    if (process.env.CI === 'true') throw new Error(`cannot run: ${why}`);
    t.skip(why);
    return;
  }
  const name = `fd_web_${process.pid}`;
  psql(process.env.FD_TEST_DATABASE, `DROP DATABASE IF EXISTS ${name}`);
  psql(process.env.FD_TEST_DATABASE, `CREATE DATABASE ${name}`);
  const server = await startServer(`${process.env.FD_TEST_DATABASE} dbname=${name}`);
  const profile = h.tempDir('server');
  const dataDir = h.tempDir('desktop');
  const browser = await h.launch({ profile });
  try {
    // The desktop plays a mission into the cloud and shows a code.
    desktop(dataDir, server.url, ['--simulate', '--missions', '1']);
    const fromDesktop = desktopStart(dataDir, server.url);
    assert.ok(fromDesktop > 0);
    const code = desktop(dataDir, server.url, ['--link-code']).split('\n')[0].trim();
    assert.match(code, /^[A-Z0-9-]{6,20}$/);

    // The page, served by the games server, joins with the code on the title screen.
    const tab = await h.open(browser, `${server.url}/?cheats&games-service=${encodeURIComponent(server.url)}`);
    await h.waitForLine(tab, FIRST_FRAME, 30000);
    const page = tab.page;
    await h.tapCentre(page);
    await h.tap(page, 'Account');
    await h.tap(page, /^(CodeField|Type a code)$/);
    await page.keyboard.type(code);
    await h.tap(page, 'Link');
    await h.waitForLine(tab, /Linked this machine to another player/, 30000);
    // The linked player's cloud copy loads in the background; then the way to the hub.
    await h.poll('the linked progress to load', async () => (await h.gameState(page)).bitcoin === fromDesktop, 30000)
      .catch(() => {});
    await h.tap(page, 'Close');
    await h.tap(page, 'Play');
    const linked = await h.waitForScene(page, 'Hub');
    assert.equal(linked.bitcoin, fromDesktop, 'the desktop\'s progress reached the page');

    // The page's own progress (longer played, so it wins), saved to the server on the way out.
    await page.keyboard.press('KeyC');
    const rich = await h.poll('the cheat', async () => {
      const s = await h.gameState(page);
      return s.bitcoin > fromDesktop ? s : null;
    });
    const logged = server.log().length;
    await h.tap(page, 'Options');
    await h.tap(page, 'Main Menu');
    await h.waitForScene(page, 'Menu');
    await h.poll('the page\'s save on the server', () => savesWritten(server, logged) > 0, 30000);
    assert.equal(desktopStart(dataDir, server.url), rich.bitcoin, 'the page\'s progress reached the desktop');
    h.noConsoleErrors(tab);
  } finally {
    await browser.close();
    await server.stop();
    h.removeDir(profile);
    h.removeDir(dataDir);
    psql(process.env.FD_TEST_DATABASE, `DROP DATABASE IF EXISTS ${name} WITH (FORCE)`);
  }
});
