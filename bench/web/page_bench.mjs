// The page's figures beside the native ones, in one run: the transfer size, the first frame,
// the mission step at wave 100, and the scripted player's mission lines against native
// --simulate. Run by scripts/bench (node bench/web/page_bench.mjs [--quick]) once the page
// is built (scripts/web) and the native Release build is in build/.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import * as h from '../../tests/web/harness.mjs';

const quick = process.argv.includes('--quick');
// --only=transfer,first,step,sim runs those figures alone.
const onlyArg = process.argv.find((a) => a.startsWith('--only='));
const only = new Set(onlyArg ? onlyArg.slice(7).split(',') : ['transfer', 'first', 'step', 'sim']);
const runs = quick ? 1 : 5;
const native = h.nativeBuild;
const rows = [];
const row = (figure, value, goal = '', ok = null) => rows.push([figure, value, goal, ok]);
const say = (text) => process.stderr.write(`page_bench: ${text}\n`);

// One native benchmark's every repetition (the file output keeps those the display drops),
// in microseconds. Google Benchmark writes NaN and inf for counters it could not measure.
function nativeRuns(binary, filter, repetitions) {
  const file = path.join(os.tmpdir(), `fd-page-bench-${process.pid}.json`);
  execFileSync(binary, [`--benchmark_filter=${filter}`, `--benchmark_repetitions=${repetitions}`,
    `--benchmark_out=${file}`, '--benchmark_out_format=json'], { stdio: 'ignore' });
  const text = readFileSync(file, 'utf8').replace(/:\s*-?(nan|inf)\b/gi, ': null');
  rmSync(file, { force: true });
  return JSON.parse(text).benchmarks.filter((b) => b.run_type === 'iteration').map((b) => ({
    name: b.name, us: b.real_time * { ns: 1e-3, us: 1, ms: 1e3, s: 1e6 }[b.time_unit] }));
}

function spread(values) {
  const v = [...values].sort((a, b) => a - b);
  return { min: v[0], median: v[Math.floor(v.length / 2)], max: v[v.length - 1] };
}
const fmt = (s, unit, digits = 0) =>
  `${s.min.toFixed(digits)} / ${s.median.toFixed(digits)} / ${s.max.toFixed(digits)} ${unit}`;

// What a first visit downloads: every file of the page (the build's own folders aside).
function transferSize() {
  let total = 0;
  const parts = [];
  for (const f of readdirSync(h.buildDir)) {
    const file = path.join(h.buildDir, f);
    if (!statSync(file).isFile()) continue;
    const size = gzipSync(readFileSync(file), { level: 9 }).length;
    total += size;
    parts.push([f, size]);
  }
  parts.sort((a, b) => b[1] - a[1]);
  row('page transfer size, gzip -9', `${(total / 1e6).toFixed(2)} MB`, '<= 4 MB', total <= 4e6);
  for (const [f, size] of parts.slice(0, 4)) row(`  ${f}`, `${(size / 1e6).toFixed(2)} MB`);
}

// Navigation to the first drawn frame, each time in a fresh profile (nothing cached).
async function firstFrame(server) {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const profile = h.tempDir('bench');
    const browser = await h.launch({ profile });
    try {
      const tab = await h.open(browser, server.url, { viewport: h.desktop });
      await h.waitForLine(tab, /^fd: first frame$/, 60000);
      times.push(await tab.page.evaluate(() => window.fdFirstFrameMs));
    } finally {
      await browser.close();
      h.removeDir(profile);
    }
  }
  const s = spread(times);
  row('page first frame from navigation (min/median/worst)', fmt(s, 'ms'), '<= 2000 ms', s.median <= 2000);
  const bench = path.join(native, 'startup_bench');
  if (!existsSync(bench)) return row('window first frame', 'n/a (no build/startup_bench)');
  const w = nativeRuns(bench, 'BM_WindowStartToFirstFrame', runs).map((r) => r.us / 1e3);
  if (w.length) row('window first frame, same run (min/median/worst)', fmt(spread(w), 'ms'));
  else row('window first frame', 'n/a (no offscreen GL)');
}

// The page's own step benchmark (?bench-step: the native benchmark's field, in the page).
async function stepFigures(server) {
  const page = {};
  {
    const profile = h.tempDir('bench');
    const browser = await h.launch({ profile });
    try {
      const tab = await h.open(browser, `${server.url}?bench-step`);
      say('timing the step in the page');
      await h.waitForLine(tab, /^fd: bench done$/, 900000);
      for (const l of tab.lines) {
        const m = l.text.match(/^fd: bench step enemies=(\d+) .*min_us=([\d.]+) median_us=([\d.]+) worst_us=([\d.]+)/);
        if (m) page[m[1]] = { min_us: +m[2], median_us: +m[3], max_us: +m[4] };
      }
    } finally {
      await browser.close();
      h.removeDir(profile);
    }
    say('timing the native step');
    const out = nativeRuns(path.join(native, 'game_step_bench'), 'BM_GameStepWave100/(50|1000)/', 5);
    for (const n of [50, 1000]) {
      const v = out.filter((r) => r.name.startsWith(`BM_GameStepWave100/${n}/`)).map((r) => r.us);
      const p = page[n];
      if (!p || !v.length) { row(`step at wave 100, ${n} enemies`, 'n/a', '<= 2x native', false); continue; }
      const nat = spread(v);
      const pg = { min: p.min_us, median: p.median_us, max: p.max_us };
      row(`step at wave 100, ${n} enemies, page`, fmt(pg, 'us', 1));
      row(`step at wave 100, ${n} enemies, native`, fmt(nat, 'us', 1));
      const ratio = pg.median / nat.median;
      row(`  page / native (medians)`, `${ratio.toFixed(2)}x`, '<= 2x', ratio <= 2);
    }
  }
}

// The scripted player in the page against native --simulate: the same lines, seed by seed.
const LINE = /^(hub|mission) \d+:/;
async function determinism(server) {
  for (const seed of [1, 2, 3]) {
    const data = h.tempDir('sim');
    const want = execFileSync(path.join(native, 'firewall-defence'), ['--simulate', '--missions', '5',
      '--strategy', 'greedy', '--seed', String(seed), '--offline', '--data-dir', data],
    { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).split('\n').filter((l) => LINE.test(l));
    h.removeDir(data);
    const profile = h.tempDir('bench');
    const browser = await h.launch({ profile });
    let got = [];
    const started = Date.now();
    try {
      const tab = await h.open(browser, `${server.url}?simulate&missions=5&strategy=greedy&seed=${seed}&offline`);
      await h.poll('the mission lines', () => tab.lines.filter((l) => LINE.test(l.text)).length >= want.length, 1200000, 500);
      await new Promise((r) => setTimeout(r, 1000));
      got = tab.lines.filter((l) => LINE.test(l.text)).map((l) => l.text);
    } catch (e) {
      say(e.message);
    } finally {
      await browser.close();
      h.removeDir(profile);
    }
    const same = got.length === want.length && got.every((l, i) => l === want[i]);
    const first = got.findIndex((l, i) => l !== want[i]);
    row(`seed ${seed}: page --simulate lines (5 greedy missions, ${((Date.now() - started) / 1000).toFixed(0)} s)`,
      same ? `same as native (${want.length} lines)` : `DIFFER at line ${first + 1}`, 'same', same);
    if (!same && first >= 0) {
      say(`seed ${seed} native: ${want[first]}`);
      say(`seed ${seed} page:   ${got[first] ?? '(none)'}`);
    }
  }
}

const missing = h.missingPrerequisite();
if (missing) {
  console.log(`page figures: n/a (${missing})`);
  process.exit(process.env.CI === 'true' ? 1 : 0);
}
const load = os.loadavg().map((l) => l.toFixed(2)).join(' ');
if (only.has('transfer')) transferSize();
const server = await h.serve();
try {
  if (only.has('first')) {
    say('first frames');
    await firstFrame(server);
  }
  if (only.has('step'))
    await stepFigures(server).catch((e) => row('step at wave 100 in the page', `n/a (${e.message.split('\n')[0]})`, '', false));
  if (only.has('sim')) {
    say('the scripted player, seeds 1-3');
    await determinism(server);
  }
} finally {
  await server.stop();
}
const w = [0, 1, 2].map((i) => Math.max(...rows.map((r) => r[i].length)));
console.log(`${'page figure'.padEnd(w[0])}  ${'measured (min / median / worst)'.padEnd(w[1])}  ${'goal'.padEnd(w[2])}`);
console.log('-'.repeat(w[0] + w[1] + w[2] + 12));
for (const [f, v, g, ok] of rows)
  console.log(`${f.padEnd(w[0])}  ${v.padEnd(w[1])}  ${g.padEnd(w[2])}  ${ok === null ? '' : ok ? 'ok' : 'MISSED'}`);
console.log(`\n(load average at the start: ${load}; headless Chromium, SwiftShader)`);
