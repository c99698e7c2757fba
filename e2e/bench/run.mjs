#!/usr/bin/env node
// The load benchmark: loads the real drifted project, generated language folders (flat, and
// nested three levels deep) and the real projects' folders of tests/real_projects/ (when that
// folder is there) through the home view of the real app under a virtual X server, and prints
// where the time and memory go, beside the old path of the same run (every file's text carried
// into the page and searched there; flat folders only, as the old path knew no nesting) and
// beside the targets; then times `keldrane check` as a whole process.
//   node e2e/bench/run.mjs [--sizes real,12x1000,40x10000,nested-40x10000,10x100000,projects] [--runs N]
//                          [--writes-only] [--checks-only] [--startup-only] [--reload-only] [--keyops-only]
// Then it times the window's start (lib/startup.mjs: to the painted table of a folder named on the
// command line, and to the painted home view) and the reload of one file changed on disk in a
// 40 x 10,000 folder (lib/reload.mjs); --startup-only and --reload-only time those alone (both
// together: both, and nothing else).
// It ends with the host's times for a paste of 20,000 rows and for one key added to 200 files
// (lib/writes.mjs); --writes-only times those alone. Beside them, what the translation checks add
// to the load of a 40 x 10,000 folder, `keldrane check` of that folder and `keldrane --version`
// (lib/checks.mjs); --checks-only times those alone. Last, the host's rename of one key in 200
// files of 10,000 keys, previewed and written (lib/keyops.mjs); --keyops-only times that alone.
// A whole run (no --sizes) also times `keldrane check` on 10 x 1,000,000 against 10 x 100,000, and
// every run ends with one table of each figure that has a target, beside that target and the
// floor of the same work on this machine (lib/summary.mjs).
// KELDRANE_BINARY names the app (default: build/keldrane).
import { spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync, statSync } from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startXvfb } from '../harness/display.mjs';
import { openApp } from '../harness/driver.mjs';
import { appEnv } from '../harness/environment.mjs';
import { outputOf, REPO, requireBinary } from '../harness/paths.mjs';
import { commandName, processTree, sleep } from '../harness/processes.mjs';
import { timeCheck, timeCheckLinearity } from './lib/check.mjs';
import { memoryOf, sampleApp } from './lib/sampler.mjs';
import { collect, MEASURES, prepare, press, typeFolder, waitHome, waitLoaded } from './lib/page.mjs';
import { englishKeys, timeOldPath } from './lib/plain.mjs';
import { formatTable, median, ms, sizeLabel } from './lib/report.mjs';
import { formatSummary } from './lib/summary.mjs';
import { isLanguageName } from '../lib/fixtures.mjs';
import { timeWrites } from './lib/writes.mjs';
import { timeChecks } from './lib/checks.mjs';
import { timeKeyOperations } from './lib/keyops.mjs';
import { timeStartup } from './lib/startup.mjs';
import { timeReload } from './lib/reload.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const LOGS = join(outputOf('bench'), 'logs');
// The shared corpus sits beside the repository.
const REAL_DRIFT = join(REPO, '..', 'shared', 'corpus', 'real-drift');

// Real projects' language folders, one folder each (or several, below it), kept in the repository.
const REAL_PROJECTS = join(REPO, 'tests', 'real_projects');

// Runs per size, the first a warm-up that is not counted. `loads`: how many loads of the
// folder the app makes in all before its memory is read; `checkRuns`: timed runs of the check;
// `old: false`: no old path (a nested folder, which the old path could not read).
const SIZES = [
  { id: 'real', name: 'real', languages: 36, keys: 760, copyOf: REAL_DRIFT, runs: 6, targets: { load: 150 } },
  { id: '12x1000', languages: 12, keys: 1000, runs: 6, targets: { load: 60 } },
  { id: '40x10000', languages: 40, keys: 10000, runs: 11, loads: 20, checkRuns: 10,
    targets: { load: 300, memoryMB: 250, checkTimesFloor: 2, againTimesFloor: 2 } },
  { id: 'nested-40x10000', name: 'nested', nested: true, old: false, languages: 40, keys: 10000, runs: 6, checkRuns: 10, targets: { load: 300, checkTimesFloor: 2 } },
  { id: '10x100000', languages: 10, keys: 100000, runs: 4, checkRuns: 10, targets: { load: 1000, stallMs: 100, checkTimesFloor: 2 } },
  { id: 'projects' },
];
const PROJECT_TARGETS = { load: 150 };
// How much text the plain test searches at most (a search reads up to its whole file);
// beyond it, it times a sample of the keys.
const PLAIN_BYTE_BUDGET = 4e9;
const OLD_RUNS = 3;
const LOAD_TIMEOUT_MS = 240000;
// Loads of the same folder again in the app of each size, unless `loads` says otherwise.
const AGAIN = 3;
// A warm-up slower than this is followed by one measured run only, so the benchmark ends.
const SLOW_LOAD_MS = 30000;
// How long the app is left alone after its last load before its memory is read.
const SETTLE_MS = 2000;

// The one-minute load average: how many processes wanted a processor, on average.
const loadAverage = () => loadavg()[0].toFixed(1);

const folderName = (size) => size.id;

function options(argv) {
  const chosen = { sizes: SIZES, runs: null, writesOnly: false, checksOnly: false, startupOnly: false, reloadOnly: false,
    keyopsOnly: false };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--runs') chosen.runs = Number(argv[++i]);
    else if (argv[i] === '--writes-only') chosen.writesOnly = true;
    else if (argv[i] === '--checks-only') chosen.checksOnly = true;
    else if (argv[i] === '--startup-only') chosen.startupOnly = true;
    else if (argv[i] === '--reload-only') chosen.reloadOnly = true;
    else if (argv[i] === '--keyops-only') chosen.keyopsOnly = true;
    else if (argv[i] === '--sizes') {
      chosen.sizes = argv[++i].split(',').map((text) => {
        const known = SIZES.find((s) => s.id === text);
        if (known) return known;
        const shape = /^(nested-)?(\d+)x(\d+)$/.exec(text);
        if (!shape) throw new Error(`unknown size ${text}: real, projects, LxK or nested-LxK`);
        const [languages, keys] = [Number(shape[2]), Number(shape[3])];
        return { id: text, languages, keys, runs: 4, targets: {}, ...(shape[1] ? { name: 'nested', nested: true, old: false } : {}) };
      });
    } else throw new Error(`unknown argument ${argv[i]}`);
  }
  if (chosen.runs !== null && !(chosen.runs >= 2)) throw new Error('--runs needs at least 2 (one warm-up)');
  return chosen;
}

const log = (text) => process.stderr.write(`${text}\n`);

function makeFolder(folder, size) {
  if (size.copyOf) {
    cpSync(size.copyOf, folder, { recursive: true });
    return;
  }
  const args = [join(here, 'gen-fixture.mjs'), folder, String(size.languages), String(size.keys), ...(size.nested ? ['1', '--nested'] : [])];
  const result = spawnSync(process.execPath, args, { encoding: 'utf8' });
  if (result.status !== 0) throw new Error(`gen-fixture.mjs failed: ${result.stderr}`);
}

// One load as a user makes it: (type the folder,) press "Add Folder", wait for the painted
// table; the app's memory and main threads are sampled throughout.
async function measureLoad(app, folder, size, { type }) {
  const { driver } = app;
  if (type) await typeFolder(driver, folder);
  await prepare(driver);
  const sampler = sampleApp(app.pid());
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
    `; seen ${ms(figures.seenLoad)}; ${figures.cells} cells; page stall ${ms(figures.maxGap)}; main threads stalled: ` +
    `app ${ms(memory.uiStallMs)}, web ${ms(memory.webStallMs)}; PSS ${memory.pssMB.toFixed(0)} MB ` +
    `(${memory.split}), RSS ${memory.rssMB.toFixed(0)} MB`;
}

// Medians of the figures of several loads, and the highest memory and cell count among them.
function summary(loads) {
  const result = { runs: loads.length };
  for (const field of [...Object.keys(MEASURES), 'maxGap', 'seenLoad', 'uiStall', 'webStall']) {
    result[field] = median(loads.map((m) => m[field]));
  }
  result.cells = Math.max(...loads.map((m) => m.cells));
  result.pssMB = Math.max(...loads.map((m) => m.memory.pssMB));
  result.rssMB = Math.max(...loads.map((m) => m.memory.rssMB));
  result.perRun = loads.map((m) => m.memory.pssMB);
  result.processes = loads.at(-1).memory.processes;
  return result;
}

// A folder of two files whose small table stands between two measured loads, so that each
// of them draws its table anew as when the user opens another project.
const TINY = { languages: 2, keys: 3 };

// Its loads are timed too: what a load costs the window with next to nothing to read and draw.
async function showTiny(app, root) {
  return measureLoad(app, join(root, 'fixtures', 'tiny'), TINY, { type: true });
}

// The memory of the app and all its processes at rest.
async function memoryAtRest(app) {
  await sleep(SETTLE_MS);
  const { pss, byProcess } = memoryOf(processTree(app.pid()));
  return { pssMB: pss / 1024, byProcess: [...byProcess].map(([pid, kb]) => `${commandName(pid)} ${(kb / 1024).toFixed(0)}`).join(', ') };
}

// The old path of the same folder, a few times in the same app after the new loads.
async function oldPath(app, folder) {
  const keys = englishKeys(folder);
  const runs = [];
  for (let i = 0; i < OLD_RUNS; i++) runs.push(await timeOldPath(app.driver, folder, keys, { byteBudget: PLAIN_BYTE_BUDGET }));
  const field = (name) => median(runs.map((r) => r[name]));
  return { ...runs[0], callMs: field('callMs'), parseMs: field('parseMs'), plainMs: field('plainMs'), total: field('total'), runs: runs.length };
}

// One app per size: a warm-up load (the first of the window), then measured loads each
// after the tiny folder's table, then loads of the same folder again in place, as after
// adding a translation; the memory after them; the old path last.
async function benchSize(size, { binary, display, root, runs }) {
  const label = sizeLabel(size);
  const folder = join(root, 'fixtures', folderName(size));
  const env = appEnv({ display, root: join(root, `app-${folderName(size)}`) });
  // A load may take minutes in the page: the scripts that wait for it get that long.
  const app = await openApp({ binary, env, logPath: join(LOGS, `${folderName(size)}.log`), scriptTimeoutMs: 300000 });
  try {
    if (app.pid() === null) throw new Error('the driver started no app process');
    await waitHome(app.driver);
    // What all processes hold with no table shown: the floor of the memory after the loads.
    const idle = size.loads ? await memoryAtRest(app) : null;
    const started = Date.now();
    const warmUp = await measureLoad(app, folder, size, { type: true });
    log(`  ${label} run 1/${runs} (warm-up, the window's first load): ${describe(warmUp)}`);
    if (Date.now() - started > SLOW_LOAD_MS && runs > 2) {
      log(`  ${label}: the warm-up took ${ms(Date.now() - started)}; one measured run only`);
      runs = 2;
    }
    const measured = [];
    const tiny = [];
    for (let run = 1; run < runs; run++) {
      tiny.push(await showTiny(app, root));
      const figures = await measureLoad(app, folder, size, { type: true });
      measured.push(figures);
      log(`  ${label} run ${run + 1}/${runs}: ${describe(figures)}`);
    }
    const again = [];
    // Without a recorded load, a load in place cannot be told from the table before it.
    const timed = warmUp.load !== null;
    const againCount = size.loads ? Math.max(0, size.loads - runs) : AGAIN;
    for (let i = 0; timed && i < againCount; i++) {
      const figures = await measureLoad(app, folder, size, { type: false });
      again.push(figures);
      log(`  ${label} again ${i + 1}/${againCount}: ${describe(figures)}`);
    }
    const loads = 1 + measured.length + again.length;
    const rest = size.loads ? { ...(await memoryAtRest(app)), loads, idleMB: idle.pssMB, idleByProcess: idle.byProcess } : null;
    if (rest) log(`  ${label}: after ${loads} loads all processes hold ${rest.pssMB.toFixed(0)} MB (PSS)`);
    let old = null;
    if (size.old !== false) {
      log(`  ${label}: timing the old path (AddFolderHandler, English parse, plain test)`);
      old = await oldPath(app, folder);
      log(`  ${label} old path: call ${ms(old.callMs)}, parse ${ms(old.parseMs)}, plain test ${ms(old.plainMs)}`);
    }
    return { size, old, warmUp, rest, tiny, first: summary(measured), peak: summary([warmUp, ...measured, ...again]), again: again.length ? summary(again) : null };
  } finally {
    await app.close();
  }
}

const TARGET_NOTE = (t) => [t.load && `${ms(t.load)}`, t.stallMs && `stall <= ${ms(t.stallMs)}`].filter(Boolean).join(', ') || '-';

function report(results, checks, machine) {
  const notes = new Set();
  const loadText = (r) => {
    if (r.load !== null || r.seenLoad === null) return ms(r.load);
    notes.add('~ load: the build records no keldrane:load; press to painted table as seen from the page');
    return `~${ms(r.seenLoad)}`;
  };
  const plainText = (old) => {
    if (!old.extrapolated) return ms(old.plainMs);
    notes.add('~ plain test: timed on an evenly spread sample of the keys and scaled up to all of them');
    return `~${ms(old.plainMs)}`;
  };

  const header = ['load, press to painted table', 'load', 'host', 'transfer', 'draw', 'cells', 'page stall', 'window stall',
    'old: call', 'old: parse', 'old: plain test', 'old path', 'old / new', 'target'];
  const rows = results.map((r) => {
    if (r.error) {
      notes.add(`${sizeLabel(r.size)} failed: ${r.error}`);
      return [sizeLabel(r.size), 'failed', ...header.slice(2).map(() => '')];
    }
    const f = r.first;
    const load = f.load ?? f.seenLoad;
    const figures = [sizeLabel(r.size), loadText(f), ms(f.host), ms(f.transfer), ms(f.draw), String(f.cells), ms(f.maxGap), ms(f.uiStall)];
    if (!r.old) {
      notes.add('-: no old path for nested folders and real projects\' folders: the old page read top-level keys of en_US.js alone');
      return [...figures, '-', '-', '-', '-', '-', TARGET_NOTE(r.size.targets)];
    }
    const ratio = load ? `${(r.old.total / load).toFixed(1)}x` : 'n/a';
    return [...figures, ms(r.old.callMs), ms(r.old.parseMs), plainText(r.old), ms(r.old.total), ratio, TARGET_NOTE(r.size.targets)];
  });

  const otherHeader = ['measure', 'figure', 'target'];
  const otherRows = [];
  for (const r of results.filter((result) => !result.error && result.rest)) {
    otherRows.push([`memory of all processes after ${r.rest.loads} loads of ${sizeLabel(r.size)}`,
      `${r.rest.pssMB.toFixed(0)} MB (at most ${r.peak.pssMB.toFixed(0)} MB during the loads)`,
      r.size.targets.memoryMB ? `${r.size.targets.memoryMB} MB` : '-']);
  }
  for (const c of checks) {
    otherRows.push([`keldrane check on ${sizeLabel(c.size)}, whole process`,
      c.error ? `failed: ${c.error}` : `${ms(median(c.times))} (${ms(Math.min(...c.times))}-${ms(Math.max(...c.times))}, ${c.times.length} runs; ` +
        `processor time ${ms(median(c.cpuTimes))}; reading the same bytes ${ms(c.floorMedianMs)})`,
      c.size.targets.checkTimesFloor ? `${c.size.targets.checkTimesFloor}x reading the same bytes` : '-']);
  }

  const againHeader = ['size (L x K)', 'load', 'host', 'transfer', 'draw', 'peak MB', 'page stall', 'window stall'];
  const againRows = results.filter((r) => !r.error && r.again).map((r) => {
    const a = r.again;
    return [`${sizeLabel(r.size)} (${a.runs})`, ms(a.load), ms(a.host), ms(a.transfer), ms(a.draw), a.pssMB.toFixed(0), ms(a.maxGap), ms(a.uiStall)];
  });

  const lines = ['', `Machine: ${machine.cores} cores; load average ${machine.before} at the start, ${machine.after} at the end ` +
    '(other work on the machine makes every figure higher).'];
  lines.push('', 'Loading a folder (medians of the measured runs), beside the old path of this run:', '', formatTable(header, rows), '');
  lines.push('One app per size. Its first load is a warm-up; each measured load follows a small');
  lines.push("folder's table, so it draws its table anew. host / transfer: the host's time for");
  lines.push('ReadKeyTableHandler and the rest of the call until the page holds the decoded answer; draw: from');
  lines.push('then to the painted table. cells: the most table cells in the document after a load. page stall:');
  lines.push('the longest gap of a 16 ms ticker in the page between the press and the painted table. window stall:');
  lines.push("the longest stretch of 20 ms samples in which the app's main thread (the window's) was busy or blocked");
  lines.push('instead of waiting for input. Old path, in the same app after the new loads (medians of');
  lines.push(`${OLD_RUNS}): AddFolderHandler carrying every file's text into the page (call to decoded answer), the`);
  lines.push("English text parsed with the page's JSON5 library, and one substring search per key per file; it");
  lines.push('leaves out the old drawing, so the old load took longer still. n/a: the build records no such measure.');
  for (const note of notes) lines.push(note);
  if (otherRows.length) lines.push('', formatTable(otherHeader, otherRows));
  if (againRows.length) {
    lines.push('', 'The same folder loaded again in place (as after adding a translation), medians (runs):', '');
    lines.push(formatTable(againHeader, againRows));
  }
  lines.push('', 'Details:');
  for (const r of results.filter((result) => !result.error)) {
    const o = r.old;
    lines.push(`  ${sizeLabel(r.size)}: the window's first load took ${ms(r.warmUp.load ?? r.warmUp.seenLoad)}; ` +
      `${r.first.runs} measured run${r.first.runs === 1 ? '' : 's'}; peak PSS per load ${r.peak.perRun.map((v) => v.toFixed(0)).join(', ')} MB; ` +
      `peak RSS sum ${r.peak.rssMB.toFixed(0)} MB (${r.peak.processes.join(', ')}); web process main thread stalled at most ` +
      `${ms(r.first.webStall)}` +
      (!o ? '' : `; old plain test: ${o.extrapolated ? `${o.sampled} of ${o.keys} keys x ${o.files} files took ${ms(o.measuredPlainMs)}` : `${o.keys} keys x ${o.files} files`}`));
  }
  for (const c of checks.filter((check) => !check.error)) {
    lines.push(`  keldrane check on ${sizeLabel(c.size)}: exit ${c.status}, ${c.lines} lines of report; runs ${c.times.map(ms).join(', ')}; ` +
      `processor time (user and system) ${c.cpuTimes.map(ms).join(', ')}`);
  }
  return lines.join('\n');
}

// The language folders below `root`: each folder holding language files (told by name as the
// host tells them), not looked into further.
function languageFolders(root) {
  const found = [];
  const visit = (folder) => {
    const entries = readdirSync(folder).sort();
    const names = entries.filter((name) => statSync(join(folder, name)).isFile());
    if (names.filter(isLanguageName).length >= 2) {
      found.push(folder);
      return;
    }
    for (const name of entries) if (statSync(join(folder, name)).isDirectory()) visit(join(folder, name));
  };
  visit(root);
  return found;
}

// A size for each real project's language folder, its languages and keys as `keldrane check
// --json` counts them. None when tests/real_projects/ is not there; a folder the check cannot
// read (no en_US, en-US or en file) is left out, and said so.
function projectSizes(binary) {
  if (!existsSync(REAL_PROJECTS)) return [];
  const sizes = [];
  for (const folder of languageFolders(REAL_PROJECTS)) {
    const name = relative(REAL_PROJECTS, folder);
    const result = spawnSync(binary, ['check', '--json', folder], { encoding: 'utf8', env: { ...process.env, DISPLAY: '' }, maxBuffer: 64 << 20 });
    let report = null;
    try {
      report = JSON.parse(result.stdout);
    } catch {
      // said below
    }
    if (!report || report.error || result.status === 2) {
      log(`  project ${name}: left out, the check cannot read it (${report?.error ?? result.stderr.trim()})`);
      continue;
    }
    sizes.push({
      id: `project-${name.replace(/[^A-Za-z0-9]+/g, '-')}`,
      name: `project ${name}`,
      languages: report.files.length,
      keys: report.keys,
      copyOf: folder,
      old: false,
      runs: 6,
      targets: PROJECT_TARGETS,
    });
  }
  return sizes;
}

function printWrites(binary) {
  log('timing the paste of 20,000 rows and one key added to 200 files in the host');
  try {
    const answer = timeWrites(binary, REAL_DRIFT);
    console.log(`\nHost writes (paste_speed):\n${answer}`);
    return answer.figures;
  } catch (error) {
    log(`  ${error.message}`);
    process.exitCode = 1;
    return [];
  }
}

function printChecks(binary) {
  log('timing what the translation checks add to the load of a 40 x 10,000 folder, and keldrane check of it');
  const before = loadAverage();
  try {
    const lines = timeChecks(binary);
    console.log(`\nTranslation checks (translation_checks_speed; load average ${before} at the start, ${loadAverage()} at the end, ` +
      `${cpus().length} cores):\n${lines}`);
  } catch (error) {
    log(`  ${error.message}`);
    process.exitCode = 1;
  }
}

function printKeyOperations(binary) {
  log('timing a key renamed in 200 files of 10,000 keys in the host, previewed and written');
  try {
    const answer = timeKeyOperations(binary);
    console.log(`\nOperations on keys (key_operation_speed; ${cpus().length} cores):\n${answer}`);
    return answer.figures;
  } catch (error) {
    log(`  ${error.message}`);
    process.exitCode = 1;
    return [];
  }
}

// Whether `keldrane check` grows with the bytes alone, from 10 x 100,000 to 10 x 1,000,000.
function printLinearity(binary) {
  log('timing keldrane check on 10 x 100,000 and 10 x 1,000,000 (generated, about 500 MB) for growth with the bytes');
  try {
    const found = timeCheckLinearity(binary);
    if (found.error) {
      log(`  left out: ${found.error}`);
      return null;
    }
    const line = (r) => `${sizeLabel(r)}: ${ms(r.medianMs)} for ${(r.bytes / 1e6).toFixed(0)} MB, ${r.msPerMB.toFixed(2)} ms a MB ` +
      `(reading the same bytes ${ms(r.floorMedianMs)})`;
    console.log(`\nkeldrane check as the folder grows:\n  ${line(found.small)}\n  ${line(found.large)}\n  ` +
      `a MB costs ${found.slowdown.toFixed(2)}x as much at 1,000,000 keys a file as at 100,000`);
    return found;
  } catch (error) {
    log(`  ${error.message}`);
    process.exitCode = 1;
    return null;
  }
}

// The window's start: with a folder on the command line (the real drifted project) to its painted
// table, and without one to the painted home view; and the reload of one changed file of a
// 40 x 10,000 folder.
const START_TARGET_MS = 1500;
const RELOAD_TARGET_MS = 500;
const START_RUNS = 6;
const RELOAD_RUNS = 6;
const RELOAD_SIZE = { id: 'reload-40x10000', languages: 40, keys: 10000 };

async function benchStartAndReload({ binary, display, root, runs, startup, reload }) {
  const out = { starts: [], reload: null, errors: [] };
  if (startup) {
    const starts = [
      { name: 'keldrane FOLDER (real 36 x 760)', id: 'folder', folder: join(root, 'fixtures', 'start-real') },
      { name: 'keldrane (home view)', id: 'home', folder: null },
    ];
    if (starts[0].folder) makeFolder(starts[0].folder, { copyOf: REAL_DRIFT });
    for (const start of starts) {
      log(`starting the window: ${start.name} (${runs ?? START_RUNS} runs)`);
      try {
        out.starts.push(await timeStartup({ binary, display, root, name: start.id, folder: start.folder, runs: runs ?? START_RUNS,
          logPath: join(LOGS, `start-${start.id}.log`), log }).then((r) => ({ ...r, label: start.name })));
      } catch (error) {
        log(`  ${start.name} failed: ${error.stack ?? error}`);
        out.errors.push(`${start.name}: ${error.message}`);
        process.exitCode = 1;
      }
    }
  }
  if (reload) {
    const folder = join(root, 'fixtures', RELOAD_SIZE.id);
    log(`generating ${sizeLabel(RELOAD_SIZE)} for the reload`);
    makeFolder(folder, RELOAD_SIZE);
    log(`reloading one changed file of ${sizeLabel(RELOAD_SIZE)} (${runs ?? RELOAD_RUNS} runs)`);
    try {
      out.reload = await timeReload({ binary, display, root, folder, runs: runs ?? RELOAD_RUNS,
        logPath: join(LOGS, 'reload.log'), log });
    } catch (error) {
      log(`  reload failed: ${error.stack ?? error}`);
      out.errors.push(`reload: ${error.message}`);
      process.exitCode = 1;
    }
  }
  return out;
}

const against = (value, target) => (value === null ? 'not measured' : value <= target ? 'met' : `missed by ${ms(value - target)}`);
const spread = (values) => `${ms(Math.min(...values))}-${ms(Math.max(...values))}`;

function reportStartAndReload({ starts, reload, errors }) {
  const lines = [];
  if (starts.length) {
    const header = ['start, process to painted page', 'median', 'runs', 'to page', 'bundle ran', 'home painted', 'table asked', 'host', 'transfer', 'draw',
      'processor: app / web / network', 'target', ''];
    const rows = starts.map((s) => [s.label, ms(s.total), `${s.runs} (${spread(s.totals)})`, ms(s.toPage), ms(s.toMain), ms(s.toHome),
      s.wanted === 'table' ? ms(s.toLoadStart) : '-', s.wanted === 'table' ? ms(s.host) : '-', s.wanted === 'table' ? ms(s.transfer) : '-',
      s.wanted === 'table' ? ms(s.draw) : '-', `${ms(s.cpuApp)} / ${ms(s.cpuWeb)} / ${ms(s.cpuNetwork)}`, ms(START_TARGET_MS), against(s.total, START_TARGET_MS)]);
    lines.push('', 'Starting the window (medians of the measured runs, after a warm-up start):', '', formatTable(header, rows), '');
    lines.push('From the start of the keldrane process to the frame that painted the table of the folder on its');
    lines.push('command line, or the home view. The rest is counted from the same start: to page: the page\'s');
    lines.push('time origin (program, toolkit, window and web process up to the page\'s first request); bundle');
    lines.push('ran: the page\'s script fetched, parsed and run; home painted: the home view on screen; table');
    lines.push('asked: the folder handed to the page and its table asked for; host, transfer, draw: of that table.');
    lines.push('processor: the processor time (user and system) each process had used when the page had painted;');
    lines.push('on two cores their sum bounds the start from below, whatever else the machine does.');
  }
  if (reload) {
    const a = reload.added;
    const b = reload.removed;
    const header = ['reload of one changed file', 'median', 'runs', 'names in the page', 'host', 'transfer', 'draw', 'target', ''];
    const rows = [
      [`key added to ${reload.fileName}, 40 x 10,000`, ms(a.total), `${reload.runs} (${spread(reload.totals)})`, ms(a.changes), ms(a.host), ms(a.transfer), ms(a.draw),
        ms(RELOAD_TARGET_MS), against(a.total, RELOAD_TARGET_MS)],
      [`key taken out again`, ms(b.total), String(reload.runs), ms(b.changes), ms(b.host), ms(b.transfer), ms(b.draw), '-', ''],
    ];
    lines.push('', 'Reloading a changed file while its folder is shown (medians, after a warm-up change):', '', formatTable(header, rows), '');
    lines.push('From the start of the rewrite of the file on disk to the frame that painted the new mark. names in the');
    lines.push('page: until the watch\'s answer reached the page (it waits for the burst of changes to end); host,');
    lines.push('transfer: the table read again; draw: from the decoded table to the painted mark.');
  }
  for (const error of errors) lines.push(`failed: ${error}`);
  return lines.join('\n');
}

// A MB may cost this much more at 1,000,000 keys a file than at 100,000 and still count as
// growing with the bytes alone: runs a minute apart differ by about as much.
const LINEAR_SLOWDOWN = 1.1;

// Every figure of the run that has a target, beside the floor of the same work: for the window,
// a load of the tiny folder (the window's cost with next to nothing to read or draw); for the
// memory, all processes at rest before the first load; for the check, a program that only reads
// the same bytes; for writes, the same files rewritten unchanged and synced.
function summaryFigures({ results, checks, startAndReload, writes, keyops, linearity }) {
  const figures = [];
  const tinyLoads = results.flatMap((r) => r.tiny ?? []);
  const windowFloor = median(tinyLoads.map((t) => t.load ?? t.seenLoad));
  const stallFloor = median(tinyLoads.map((t) => t.maxGap));
  for (const r of results) {
    const t = r.size.targets ?? {};
    const label = sizeLabel(r.size);
    const f = r.error ? {} : r.first;
    if (t.load) figures.push({ measure: `load ${label}, press to painted table`, value: f.load ?? f.seenLoad, target: t.load, floor: windowFloor, unit: 'ms' });
    if (t.stallMs) figures.push({ measure: `longest page stall in that load`, value: f.maxGap, target: t.stallMs, floor: stallFloor, unit: 'ms' });
    if (t.againTimesFloor && windowFloor !== null) {
      figures.push({ measure: `load of ${label} again in place, nothing changed`, value: r.again?.load, target: t.againTimesFloor * windowFloor,
        floor: windowFloor, unit: 'ms', note: `host ${ms(r.again?.host)}, transfer ${ms(r.again?.transfer)}, draw ${ms(r.again?.draw)}` });
    }
    if (t.memoryMB) {
      figures.push({ measure: `memory of all processes after ${r.rest?.loads ?? 'the'} loads of ${label}`, value: r.rest?.pssMB, target: t.memoryMB,
        floor: r.rest?.idleMB, unit: 'MB', note: r.rest && `MB by process: ${r.rest.byProcess} (before the first load: ${r.rest.idleByProcess})` });
    }
  }
  const reload = startAndReload?.reload;
  if (reload) {
    figures.push({ measure: `reload of one changed file of 40 x 10,000, write to painted mark`, value: reload.added.total, target: RELOAD_TARGET_MS,
      floor: windowFloor ?? undefined, unit: 'ms', note: `host ${ms(reload.added.host)}, transfer ${ms(reload.added.transfer)}, draw ${ms(reload.added.draw)}` });
  }
  for (const c of checks) {
    const times = c.size.targets.checkTimesFloor;
    if (!times) continue;
    figures.push({ measure: `keldrane check on ${sizeLabel(c.size)}, whole process`, value: c.error ? null : c.medianMs,
      target: c.floorMedianMs ? times * c.floorMedianMs : null, floor: c.floorMedianMs ?? undefined, unit: 'ms',
      note: c.error ? undefined : `${c.ratio?.toFixed(1)}x the floor; processor time ${ms(c.cpuMedianMs)}, the floor's ${ms(c.floorCpuMedianMs)}` });
  }
  if (linearity) {
    const floorSlowdown = (linearity.large.floorMedianMs / linearity.large.bytes) / (linearity.small.floorMedianMs / linearity.small.bytes);
    figures.push({ measure: 'keldrane check, cost of a MB at 10 x 1,000,000 over 10 x 100,000', value: linearity.slowdown, target: LINEAR_SLOWDOWN,
      floor: Number.isFinite(floorSlowdown) ? floorSlowdown : undefined, unit: 'x' });
  }
  return [...figures, ...writes, ...keyops];
}

async function main() {
  const { sizes: asked, runs, writesOnly, checksOnly, startupOnly, reloadOnly, keyopsOnly } = options(process.argv.slice(2));
  const binary = requireBinary();
  if (writesOnly || checksOnly || keyopsOnly) {
    const writes = writesOnly ? printWrites(binary) : [];
    if (checksOnly) printChecks(binary);
    const keyops = keyopsOnly ? printKeyOperations(binary) : [];
    if (writes.length || keyops.length) console.log(formatSummary([...writes, ...keyops]));
    return;
  }
  const partsOnly = startupOnly || reloadOnly;
  const sizes = partsOnly ? [] : asked.flatMap((size) => (size.id === 'projects' ? projectSizes(binary) : [size]));
  mkdirSync(LOGS, { recursive: true });
  const root = mkdtempSync(join(tmpdir(), 'keldrane-bench-'));
  const loadBefore = loadAverage();
  let xvfb = null;
  try {
    makeFolder(join(root, 'fixtures', 'tiny'), TINY);
    for (const size of sizes) {
      log(`${size.copyOf ? 'copying' : 'generating'} ${sizeLabel(size)}`);
      makeFolder(join(root, 'fixtures', folderName(size)), size);
    }
    xvfb = await startXvfb({ logPath: join(LOGS, 'xvfb.log') });
    const results = [];
    for (const size of sizes) {
      log(`loading ${sizeLabel(size)} (${runs ?? size.runs} runs)`);
      try {
        results.push(await benchSize(size, { binary, display: xvfb.display, root, runs: runs ?? size.runs }));
      } catch (error) {
        log(`  ${sizeLabel(size)} failed: ${error.stack ?? error}`);
        results.push({ size, error: error.message });
        process.exitCode = 1;
      }
    }
    const startAndReload = await benchStartAndReload({ binary, display: xvfb.display, root, runs,
      startup: !partsOnly || startupOnly, reload: !partsOnly || reloadOnly });
    await xvfb.stop();
    xvfb = null;
    if (partsOnly) {
      console.log(`\nMachine: ${cpus().length} cores; load average ${loadBefore} at the start, ${loadAverage()} at the end.`);
      console.log(reportStartAndReload(startAndReload));
      return;
    }
    const checks = [];
    for (const size of sizes.filter((s) => s.checkRuns)) {
      log(`timing keldrane check on ${sizeLabel(size)} (${size.checkRuns} runs)`);
      try {
        checks.push({ size, ...timeCheck(binary, join(root, 'fixtures', folderName(size)), size.checkRuns) });
      } catch (error) {
        log(`  keldrane check failed: ${error.message}`);
        checks.push({ size, error: error.message });
        process.exitCode = 1;
      }
    }
    console.log(report(results, checks, { cores: cpus().length, before: loadBefore, after: loadAverage() }));
    console.log(reportStartAndReload(startAndReload));
    const writes = printWrites(binary);
    printChecks(binary);
    const keyops = printKeyOperations(binary);
    const linearity = asked === SIZES ? printLinearity(binary) : null;
    console.log(formatSummary(summaryFigures({ results, checks, startAndReload, writes, keyops, linearity })));
    console.log(`(load average ${loadAverage()} at the end)`);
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
