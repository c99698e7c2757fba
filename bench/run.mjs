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
import { MEASURES, prepare, press, reload, typeFolder, waitHome, waitLoaded, collect } from './lib/page.mjs';
import { englishKeys, timePlainTest } from './lib/plain.mjs';
import { formatTable, median, ms, sizeLabel, verdict } from './lib/report.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const REPO = resolve(here, '..');
const LOGS = join(REPO, 'build', 'bench', 'logs');

// Runs per size, the first a warm-up that is not counted; the largest folder runs fewer times.
const SIZES = [
  { languages: 12, keys: 1000, runs: 6, targets: { load: 100 } },
  { languages: 40, keys: 10000, runs: 6, targets: { load: 500, peakMB: 400, ratio: 50 } },
  { languages: 10, keys: 100000, runs: 4, targets: { load: 3000 } },
];
// How much text the plain test searches at most (a search reads up to its whole file);
// beyond it, it times a sample of the keys.
const PLAIN_BYTE_BUDGET = 4e9;
const LOAD_TIMEOUT_MS = 240000;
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

async function benchSize(size, { binary, display, root, runs }) {
  const folder = join(root, 'fixtures', sizeLabel(size).replace(/,/g, ''));
  const label = sizeLabel(size);
  const app = await openApp({
    binary,
    env: appEnv(join(root, `app-${label}`), display),
    logPath: join(LOGS, `${label.replace(/,/g, '')}.log`),
  });
  try {
    const { driver } = app;
    await waitHome(driver);
    const measured = [];
    let peak = { rssMB: 0, pssMB: 0, samples: 0, perRun: [] };
    let processes = [];
    for (let run = 0; run < runs; run++) {
      if (run > 0) await reload(driver);
      const started = Date.now();
      await typeFolder(driver, folder);
      await prepare(driver);
      const sampler = sampleApp(app.pid);
      await press(driver);
      let memory;
      try {
        await waitLoaded(driver, size.languages, LOAD_TIMEOUT_MS);
      } finally {
        memory = sampler.stop();
      }
      const figures = { ...(await collect(driver)), uiStall: memory.uiStallMs, webStall: memory.webStallMs };
      processes = memory.processes;
      peak = {
        rssMB: Math.max(peak.rssMB, memory.rssMB),
        pssMB: Math.max(peak.pssMB, memory.pssMB),
        samples: peak.samples + memory.samples,
        perRun: [...peak.perRun, memory.pssMB],
      };
      if (run > 0) measured.push(figures);
      if (run === 0 && Date.now() - started > SLOW_LOAD_MS && runs > 2) {
        log(`  ${label}: the warm-up took ${ms(Date.now() - started)}; one measured run only`);
        runs = 2;
      }
      log(`  ${label} run ${run + 1}/${runs}${run === 0 ? ' (warm-up)' : ''}: ` +
        Object.keys(MEASURES).map((k) => `${k} ${ms(figures[k])}`).join(', ') +
        `; seen ${ms(figures.seenLoad)}; page stall ${ms(figures.maxGap)}; ` +
        `main threads stalled: app ${ms(memory.uiStallMs)}, web ${ms(memory.webStallMs)}; PSS ${memory.pssMB.toFixed(0)} MB, RSS ${memory.rssMB.toFixed(0)} MB`);
    }

    await reload(driver);
    log(`  ${label}: timing the plain substring test`);
    const plain = await timePlainTest(driver, folder, englishKeys(folder), { byteBudget: PLAIN_BYTE_BUDGET });
    const result = { size, peak, plain, processes };
    for (const field of [...Object.keys(MEASURES), 'maxGap', 'seenLoad', 'uiStall', 'webStall']) {
      result[field] = median(measured.map((m) => m[field]));
    }
    result.runs = measured.length;
    return result;
  } finally {
    await app.close();
  }
}

function report(results) {
  const header = ['size (L x K)', 'load', 'host', 'transfer', 'parse', 'presence', 'draw', 'peak MB',
    'plain test', 'plain/presence', 'page stall', 'window stall'];
  const notes = new Set();
  const rows = results.map((r) => {
    if (r.error) {
      notes.add(`${sizeLabel(r.size)} failed: ${r.error}`);
      return [sizeLabel(r.size), 'failed', ...header.slice(2).map(() => '')];
    }
    let load = ms(r.load);
    if (r.load === null && r.seenLoad !== null) {
      load = `~${ms(r.seenLoad)}`;
      notes.add('~ load: the build records no keldrane:load; press to painted table as seen from the page');
    }
    let plain = ms(r.plain.ms);
    if (r.plain.extrapolated) {
      plain = `~${plain}`;
      notes.add(`~ plain test: timed on an evenly spread sample of the keys and scaled up to all of them`);
    }
    const ratio = r.presence ? `${(r.plain.ms / r.presence).toFixed(0)}x` : 'n/a';
    return [sizeLabel(r.size), load, ms(r.host), ms(r.transfer), ms(r.parse), ms(r.presence), ms(r.draw),
      r.peak.pssMB.toFixed(0), plain, ratio, ms(r.maxGap), ms(r.uiStall)];
  });
  const lines = ['', formatTable(header, rows), ''];
  lines.push('Medians of the measured runs (the first run of each size is a warm-up). peak MB: the highest');
  lines.push('sum of proportional set sizes (PSS) of the app and its web and network processes, sampled');
  lines.push('every 20 ms during the loads. page stall: the longest gap of a 16 ms ticker in the page');
  lines.push('between the press and the painted table. window stall: the longest stretch of 20 ms samples');
  lines.push("in which the app's main thread (the window's) was busy or blocked instead of waiting for");
  lines.push('input. n/a: the build records no such measure.');
  for (const note of notes) lines.push(note);
  lines.push('', 'Details:');
  for (const r of results.filter((result) => !result.error)) {
    const p = r.plain;
    lines.push(`  ${sizeLabel(r.size)}: ${r.runs} measured runs; peak PSS per run ` +
      `${r.peak.perRun.map((v) => v.toFixed(0)).join(', ')} MB, peak RSS sum ${r.peak.rssMB.toFixed(0)} MB ` +
      `(${r.peak.samples} samples over ${r.processes.join(', ')}); web process main thread stalled at most ` +
      `${ms(r.webStall)}; plain test: ` +
      (p.extrapolated ? `${p.sampled} of ${p.keys} keys x ${p.files} files took ${ms(p.measuredMs)}` :
        `${p.keys} keys x ${p.files} files`));
  }
  lines.push('', 'Targets:');
  for (const r of results) {
    const t = r.size.targets;
    if (r.error) {
      lines.push(`  ${sizeLabel(r.size)}: not measured (failed)`);
      continue;
    }
    const load = r.load ?? r.seenLoad;
    const checks = [];
    if (t.load) checks.push(verdict('load', load, t.load, { show: ms }));
    if (t.peakMB) checks.push(verdict('peak', r.peak.pssMB, t.peakMB, { show: (v) => `${v.toFixed(0)} MB` }));
    if (t.ratio) {
      const ratio = r.presence ? r.plain.ms / r.presence : null;
      checks.push(verdict('plain/presence', ratio, t.ratio, { atLeast: true, show: (v) => `${v.toFixed(0)}x` }));
    }
    if (r.size.keys >= 100000) {
      checks.push(`answering input: page stalled at most ${ms(r.maxGap)}, window stalled at most ${ms(r.uiStall)}`);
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
