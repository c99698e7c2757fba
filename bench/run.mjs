#!/usr/bin/env node
// The load benchmark: generates language folders of three sizes, loads each through the home
// view of the real app under a virtual X server, and prints where the time and memory go.
//   node bench/run.mjs [--sizes 12x1000,40x10000,10x100000] [--runs N]
// KELDRANE_BINARY names the app (default: build/keldrane).
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, realpathSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startXvfb } from './lib/display.mjs';
import { openApp } from './lib/driver.mjs';
import { sampleApp } from './lib/sampler.mjs';
import { collect, MEASURES, prepare, press, typeFolder, waitHome, waitLoaded } from './lib/page.mjs';
import { englishKeys, timePlainTest } from './lib/plain.mjs';
import { formatTable, median, ms, sizeLabel, verdict } from './lib/report.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const REPO = resolve(here, '..');
const LOGS = join(REPO, 'build', 'bench', 'logs');

// Runs per size, the first a warm-up that is not counted; the largest folder runs fewer times.
const SIZES = [
  { languages: 12, keys: 1000, runs: 6, targets: { load: 100 } },
  { languages: 40, keys: 10000, runs: 6, targets: { load: 500, peakMB: 400, ratio: 50 } },
  { languages: 10, keys: 100000, runs: 4, targets: { load: 3000, answers: true } },
];
// How much text the plain test searches at most (a search reads up to its whole file);
// beyond it, it times a sample of the keys.
const PLAIN_BYTE_BUDGET = 4e9;
const LOAD_TIMEOUT_MS = 240000;
// Loads of the same folder again in the last app of each size.
const AGAIN = 3;
// A warm-up slower than this is followed by one measured run only, so the benchmark ends.
const SLOW_LOAD_MS = 30000;

function options(argv) {
  const chosen = { sizes: SIZES, runs: null };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--runs') chosen.runs = Number(argv[++i]);
    else if (argv[i] === '--sizes') {
      const wanted = argv[++i].split(',').map((s) => s.replace(/,/g, ''));
      chosen.sizes = wanted.map((text) => {
        const [languages, keys] = text.split('x').map(Number);
        return SIZES.find((s) => s.languages === languages && s.keys === keys)
          ?? { languages, keys, runs: 4, targets: {} };
      });
    } else throw new Error(`unknown argument ${argv[i]}`);
  }
  if (chosen.runs !== null && !(chosen.runs >= 2)) throw new Error('--runs needs at least 2 (one warm-up)');
  return chosen;
}

const log = (text) => process.stderr.write(`${text}\n`);

function generate(folder, { languages, keys }) {
  const result = spawnSync(process.execPath, [join(here, 'gen-fixture.mjs'), folder, String(languages), String(keys)], {
    encoding: 'utf8',
  });
  if (result.status !== 0) throw new Error(`gen-fixture.mjs failed: ${result.stderr}`);
}

function appEnv(root, display) {
  const dir = (name) => {
    const path = join(root, name);
    mkdirSync(path, { recursive: true });
    return path;
  };
  return {
    PATH: process.env.PATH ?? '/usr/bin:/bin',
    LANG: 'C.UTF-8',
    DISPLAY: display,
    HOME: dir('home'),
    XDG_RUNTIME_DIR: dir('runtime'),
    XDG_CACHE_HOME: dir('cache'),
    XDG_CONFIG_HOME: dir('config'),
    XDG_DATA_HOME: dir('data'),
    GDK_BACKEND: 'x11',
    NO_AT_BRIDGE: '1',
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
    KELDRANE_AUTOMATION: '1',
  };
}

// One load as a user makes it: (type the folder,) press "Add Folder", wait for the painted
// table; the app's memory and main threads are sampled throughout.
async function measureLoad(app, folder, size, { type }) {
  const { driver } = app;
  if (type) await typeFolder(driver, folder);
  await prepare(driver);
  const sampler = sampleApp(app.pid);
  await press(driver);
  let memory;
  try {
    await waitLoaded(driver, size.languages, LOAD_TIMEOUT_MS, { tableMayShow: type });
  } finally {
    memory = sampler.stop();
  }
  return { ...(await collect(driver)), uiStall: memory.uiStallMs, webStall: memory.webStallMs, memory };
}

function describe(figures) {
  const { memory } = figures;
  return Object.keys(MEASURES).map((k) => `${k} ${ms(figures[k])}`).join(', ') +
    `; seen ${ms(figures.seenLoad)}; page stall ${ms(figures.maxGap)}; main threads stalled: ` +
    `app ${ms(memory.uiStallMs)}, web ${ms(memory.webStallMs)}; PSS ${memory.pssMB.toFixed(0)} MB ` +
    `(${memory.split}), RSS ${memory.rssMB.toFixed(0)} MB`;
}

// Medians of the figures of several loads, and the highest memory among them.
function summary(loads) {
  const result = { runs: loads.length };
  for (const field of [...Object.keys(MEASURES), 'maxGap', 'seenLoad', 'uiStall', 'webStall']) {
    result[field] = median(loads.map((m) => m[field]));
  }
  result.pssMB = Math.max(...loads.map((m) => m.memory.pssMB));
  result.rssMB = Math.max(...loads.map((m) => m.memory.rssMB));
  result.perRun = loads.map((m) => m.memory.pssMB);
  result.processes = loads.at(-1).memory.processes;
  return result;
}

// A folder of two files whose small table stands between two measured loads, so that each
// of them draws its table anew as when the user opens another project.
const TINY = { languages: 2, keys: 3 };

async function showTiny(app, root) {
  await typeFolder(app.driver, join(root, 'fixtures', 'tiny'));
  await prepare(app.driver);
  await press(app.driver);
  await waitLoaded(app.driver, TINY.languages, LOAD_TIMEOUT_MS);
}

// One app per size: a warm-up load (the first of the window), then measured loads each
// after the tiny folder's table, then loads of the same folder again in place, as after
// adding a translation; the plain test last.
async function benchSize(size, { binary, display, root, runs }) {
  const label = sizeLabel(size);
  const folder = join(root, 'fixtures', label.replace(/,/g, ''));
  const app = await openApp({
    binary,
    env: appEnv(join(root, `app-${label}`), display),
    logPath: join(LOGS, `${label.replace(/,/g, '')}.log`),
  });
  try {
    await waitHome(app.driver);
    const started = Date.now();
    const warmUp = await measureLoad(app, folder, size, { type: true });
    log(`  ${label} run 1/${runs} (warm-up, the window's first load): ${describe(warmUp)}`);
    if (Date.now() - started > SLOW_LOAD_MS && runs > 2) {
      log(`  ${label}: the warm-up took ${ms(Date.now() - started)}; one measured run only`);
      runs = 2;
    }
    const measured = [];
    for (let run = 1; run < runs; run++) {
      await showTiny(app, root);
      const figures = await measureLoad(app, folder, size, { type: true });
      measured.push(figures);
      log(`  ${label} run ${run + 1}/${runs}: ${describe(figures)}`);
    }
    const again = [];
    // Without a recorded load, a load in place cannot be told from the table before it.
    const timed = warmUp.load !== null;
    for (let i = 0; timed && i < AGAIN; i++) {
      const figures = await measureLoad(app, folder, size, { type: false });
      again.push(figures);
      log(`  ${label} again ${i + 1}/${AGAIN}: ${describe(figures)}`);
    }
    log(`  ${label}: timing the plain substring test`);
    const plain = await timePlainTest(app.driver, folder, englishKeys(folder), { byteBudget: PLAIN_BYTE_BUDGET });
    return {
      size,
      plain,
      warmUp,
      first: summary(measured),
      peak: summary([warmUp, ...measured, ...again]),
      again: again.length ? summary(again) : null,
    };
  } finally {
    await app.close();
  }
}

const stagesText = (figures) =>
  ['host', 'transfer', 'parse', 'presence', 'draw'].map((k) => `${k} ${ms(figures[k])}`).join(', ');

function report(results) {
  const notes = new Set();
  const stages = (r) => [ms(r.host), ms(r.transfer), ms(r.parse), ms(r.presence), ms(r.draw)];
  const loadText = (r) => {
    if (r.load !== null || r.seenLoad === null) return ms(r.load);
    notes.add('~ load: the build records no keldrane:load; press to painted table as seen from the page');
    return `~${ms(r.seenLoad)}`;
  };

  const header = ['size (L x K)', 'load', 'host', 'transfer', 'parse', 'presence', 'draw', 'peak MB',
    'plain test', 'plain/presence', 'page stall', 'window stall'];
  const rows = results.map((r) => {
    if (r.error) {
      notes.add(`${sizeLabel(r.size)} failed: ${r.error}`);
      return [sizeLabel(r.size), 'failed', ...header.slice(2).map(() => '')];
    }
    const f = r.first;
    let plain = ms(r.plain.ms);
    if (r.plain.extrapolated) {
      plain = `~${plain}`;
      notes.add('~ plain test: timed on an evenly spread sample of the keys and scaled up to all of them');
    }
    const ratio = f.presence ? `${(r.plain.ms / f.presence).toFixed(0)}x` : 'n/a';
    return [sizeLabel(r.size), loadText(f), ...stages(f), r.peak.pssMB.toFixed(0), plain, ratio,
      ms(f.maxGap), ms(f.uiStall)];
  });

  const againHeader = ['size (L x K)', 'load', 'host', 'transfer', 'parse', 'presence', 'draw', 'peak MB',
    'page stall', 'window stall'];
  const againRows = results.filter((r) => !r.error).map((r) => {
    const a = r.again;
    if (!a) return [sizeLabel(r.size), 'n/a', ...againHeader.slice(2).map(() => 'n/a')];
    return [sizeLabel(r.size), ms(a.load), ...stages(a), a.pssMB.toFixed(0), ms(a.maxGap), ms(a.uiStall)];
  });

  const lines = ['', 'Loading a folder (medians of the measured runs):', '', formatTable(header, rows), ''];
  lines.push('One app per size. Its first load is a warm-up; each measured load follows a small');
  lines.push("folder's table, so it draws its table anew. peak MB: the highest sum of proportional set");
  lines.push('sizes (PSS) of the app and its web and network processes, sampled every 20 ms during every');
  lines.push('load of the size. page stall: the longest gap of a 16 ms ticker in the page between the');
  lines.push('press and the painted table. window stall: the longest stretch of 20 ms samples in which');
  lines.push("the app's main thread (the window's) was busy or blocked instead of waiting for input.");
  lines.push("plain test: one substring search per key per file, in the page's engine. n/a: the build");
  lines.push('records no such measure.');
  for (const note of notes) lines.push(note);
  lines.push('', `The same folder loaded again in place, ${AGAIN} times (as after adding a translation):`, '');
  lines.push(formatTable(againHeader, againRows));
  lines.push('', 'Details:');
  for (const r of results.filter((result) => !result.error)) {
    const p = r.plain;
    lines.push(`  ${sizeLabel(r.size)}: the window's first load took ${ms(r.warmUp.load ?? r.warmUp.seenLoad)} ` +
      `(${stagesText(r.warmUp)}); ${r.first.runs} measured run${r.first.runs === 1 ? '' : 's'}; peak PSS per load ` +
      `${r.peak.perRun.map((v) => v.toFixed(0)).join(', ')} MB; peak RSS sum ${r.peak.rssMB.toFixed(0)} MB ` +
      `(${r.peak.processes.join(', ')}); web process main thread stalled at most ${ms(r.first.webStall)}; ` +
      `a bare AddFolderHandler call (host read and transfer) took ${ms(p.callMs)}; ` +
      'plain test: ' +
      (p.extrapolated ? `${p.sampled} of ${p.keys} keys x ${p.files} files took ${ms(p.measuredMs)}` :
        `${p.keys} keys x ${p.files} files`));
  }
  lines.push('', 'Targets:');
  for (const r of results) {
    if (r.error) {
      lines.push(`  ${sizeLabel(r.size)}: not measured (failed)`);
      continue;
    }
    const t = r.size.targets;
    const f = r.first;
    const checks = [];
    if (t.load) checks.push(verdict('load', f.load ?? f.seenLoad, t.load, { show: ms }));
    if (t.peakMB) {
      checks.push(`${verdict('peak', r.peak.pssMB, t.peakMB, { show: (v) => `${v.toFixed(0)} MB` })} over ` +
        `${r.peak.runs} loads (the window's first load alone: ${r.warmUp.memory.pssMB.toFixed(0)} MB)`);
    }
    if (t.ratio) {
      const ratio = f.presence ? r.plain.ms / f.presence : null;
      checks.push(verdict('plain/presence', ratio, t.ratio, { atLeast: true, show: (v) => `${v.toFixed(0)}x` }));
    }
    if (t.answers) {
      checks.push(`answering input: page stalled at most ${ms(f.maxGap)}, window stalled at most ${ms(f.uiStall)}`);
    }
    if (checks.length) lines.push(`  ${sizeLabel(r.size)}: ${checks.join('; ')}`);
  }
  return lines.join('\n');
}

async function main() {
  const { sizes, runs } = options(process.argv.slice(2));
  const binary = resolve(REPO, process.env.KELDRANE_BINARY ?? join('build', 'keldrane'));
  if (!existsSync(binary)) throw new Error(`no app binary at ${binary} (build it, or set KELDRANE_BINARY)`);
  mkdirSync(LOGS, { recursive: true });
  const root = mkdtempSync(join(tmpdir(), 'keldrane-bench-'));
  let xvfb = null;
  try {
    generate(join(root, 'fixtures', 'tiny'), TINY);
    for (const size of sizes) {
      log(`generating ${sizeLabel(size)}`);
      generate(join(root, 'fixtures', sizeLabel(size).replace(/,/g, '')), size);
    }
    xvfb = await startXvfb({ logPath: join(LOGS, 'xvfb.log') });
    const results = [];
    for (const size of sizes) {
      log(`loading ${sizeLabel(size)} (${runs ?? size.runs} runs)`);
      try {
        results.push(await benchSize(size, { binary: realpathSync(binary), display: xvfb.display, root, runs: runs ?? size.runs }));
      } catch (error) {
        log(`  ${sizeLabel(size)} failed: ${error.stack ?? error}`);
        results.push({ size, error: error.message });
        process.exitCode = 1;
      }
    }
    console.log(report(results));
  } finally {
    if (xvfb) await xvfb.stop();
    rmSync(root, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(`bench failed: ${error.stack ?? error}`);
  console.error(`logs: ${LOGS}`);
  process.exitCode = 1;
});
