// `keldrane check FOLDER` as a terminal or CI runs it: the whole process, from its start to its
// exit, its report read to the end. It runs without a display, as it must. A shell starts it
// and then tells the processor time it took (user and system), a figure that other work on the
// machine disturbs less than the wall clock; the shell's own start adds a few ms to the wall.
//
// Beside it, the floor: read_floor (tools/read_floor.cpp, built beside the program) reads and
// sums every byte of the same files, the least any check of them can cost. The two run in
// turn, check then floor, so that what else the machine does falls on both alike; the ratio of
// their medians says how far the check is above reading the bytes.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync, statSync, statfsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const TIMEOUT_MS = 120000;

const CHECK_SHELL = '"$0" check "$1"; status=$?; times >&2; exit $status';
const FLOOR_SHELL = '"$0" "$1"; status=$?; times >&2; exit $status';

// `times` ends with the children's user and system time: "0m0.235s 0m0.140s".
const TIMES = /(\d+m[\d.]+s \d+m[\d.]+s\n?){2}$/;
function processorMs(stderr) {
  const match = /(\d+)m([\d.]+)s (\d+)m([\d.]+)s\s*$/.exec(stderr);
  if (!match) return null;
  return (Number(match[1]) * 60 + Number(match[2]) + Number(match[3]) * 60 + Number(match[4])) * 1000;
}

function median(values) {
  const sorted = values.filter((v) => v !== null && Number.isFinite(v)).sort((a, b) => a - b);
  if (sorted.length === 0) return null;
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function runShell(shell, binary, folder, home) {
  const started = process.hrtime.bigint();
  const result = spawnSync('/bin/bash', ['-c', shell, binary, folder], {
    env: { PATH: process.env.PATH ?? '/usr/bin:/bin', LANG: 'C.UTF-8', HOME: home },
    stdio: ['ignore', 'pipe', 'pipe'],
    maxBuffer: 256 * 1024 * 1024,
    timeout: TIMEOUT_MS,
    encoding: 'utf8',
  });
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  return { result, ms };
}

function runOnce(binary, folder, home) {
  const { result, ms } = runShell(CHECK_SHELL, binary, folder, home);
  // What the program said, on one line, without the shell's times.
  const said = () => `${result.stdout}${result.stderr}`.replace(TIMES, '').trim().split('\n')[0].slice(0, 200);
  if (result.error) throw new Error(`keldrane check ${folder}: ${result.error.message}`);
  // 0: nothing fails the check, 1: some file lacks a key or has a text that breaks the page;
  // anything else is no report.
  if (result.status !== 0 && result.status !== 1) {
    throw new Error(`keldrane check ${folder} exited with ${result.status ?? result.signal}: ${said()}`);
  }
  // A build without the check starts the window instead, which fails without a display.
  if (!/^[^\n]+: (complete|\d+ missing|\d+ missing, \d+ to check|\d+ to check)\n/.test(result.stdout)) {
    throw new Error(`keldrane check ${folder} printed no report: ${said()}`);
  }
  return { ms, cpuMs: processorMs(result.stderr), status: result.status, lines: result.stdout.split('\n').length - 1 };
}

function runFloor(floor, folder, home) {
  const { result, ms } = runShell(FLOOR_SHELL, floor, folder, home);
  if (result.error) throw new Error(`read_floor ${folder}: ${result.error.message}`);
  if (result.status !== 0) throw new Error(`read_floor ${folder} exited with ${result.status ?? result.signal}`);
  return { ms, cpuMs: processorMs(result.stderr) };
}

// read_floor beside the program, as the build puts it; null when there is none.
export function floorBeside(binary) {
  const floor = join(dirname(binary), 'read_floor');
  return existsSync(floor) ? floor : null;
}

// The bytes of the language files the check reads: the folder's files and those of its folders.
export function folderBytes(folder) {
  let bytes = 0;
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    if (entry.name.startsWith('.')) continue;
    const path = join(folder, entry.name);
    if (entry.isDirectory()) bytes += folderBytes(path);
    else if (entry.isFile()) bytes += statSync(path).size;
  }
  return bytes;
}

// `runs` timed runs of the check, each followed by one of the floor when there is one (the
// first pair is a warm-up, the files into the page cache, and is not counted). Returns:
//   times, cpuTimes        each run of the check: wall and processor ms
//   status, lines          the last check's exit status and lines of report
//   medianMs, cpuMedianMs  their medians
//   floorTimes, floorCpuTimes, floorMedianMs, floorCpuMedianMs   the same of the floor (null: none)
//   ratio, cpuRatio        the check's median over the floor's (null without a floor)
//   bytes, msPerMB         the files' bytes, and the check's median wall ms per MB (10^6 bytes)
export function timeCheck(binary, folder, runs, { floor = floorBeside(binary) } = {}) {
  const home = mkdtempSync(join(tmpdir(), 'keldrane-bench-check-'));
  try {
    runOnce(binary, folder, home);
    if (floor) runFloor(floor, folder, home);
    const times = [];
    const cpuTimes = [];
    const floorTimes = [];
    const floorCpuTimes = [];
    let last = null;
    for (let i = 0; i < runs; i++) {
      last = runOnce(binary, folder, home);
      times.push(last.ms);
      cpuTimes.push(last.cpuMs);
      if (floor) {
        const read = runFloor(floor, folder, home);
        floorTimes.push(read.ms);
        floorCpuTimes.push(read.cpuMs);
      }
    }
    const medianMs = median(times);
    const cpuMedianMs = median(cpuTimes);
    const floorMedianMs = floor ? median(floorTimes) : null;
    const floorCpuMedianMs = floor ? median(floorCpuTimes) : null;
    const bytes = folderBytes(folder);
    return {
      times, cpuTimes, status: last.status, lines: last.lines,
      medianMs, cpuMedianMs,
      floorTimes: floor ? floorTimes : null, floorCpuTimes: floor ? floorCpuTimes : null, floorMedianMs, floorCpuMedianMs,
      ratio: floorMedianMs ? medianMs / floorMedianMs : null,
      cpuRatio: floorCpuMedianMs ? cpuMedianMs / floorCpuMedianMs : null,
      bytes, msPerMB: bytes ? medianMs / (bytes / 1e6) : null,
    };
  } finally {
    rmSync(home, { recursive: true, force: true });
  }
}

const GENERATOR = join(dirname(fileURLToPath(import.meta.url)), '..', 'gen-fixture.mjs');

function generate(folder, languages, keys) {
  const result = spawnSync(process.execPath, [GENERATOR, folder, String(languages), String(keys)], {
    encoding: 'utf8', timeout: 10 * 60 * 1000,
  });
  if (result.status !== 0) throw new Error(`gen-fixture.mjs ${languages} ${keys} failed: ${result.stderr || result.error}`);
}

// Whether the check grows with the bytes alone: a folder of `languages` x `smallKeys` and one
// of `languages` x `largeKeys`, generated into a temporary folder (about 500 MB for 10 x
// 1,000,000: refused, with a reason, when the disk has not twice that free) and removed after.
// Returns { small, large, slowdown }: each a timeCheck result with its size, and slowdown the
// large folder's ms per MB over the small one's (1 or less: linear).
export function timeCheckLinearity(binary, { languages = 10, smallKeys = 100000, largeKeys = 1000000, runs = 3,
  floor = floorBeside(binary) } = {}) {
  const root = mkdtempSync(join(tmpdir(), 'keldrane-bench-linear-'));
  try {
    // About 49 bytes a key a file, as gen-fixture writes them.
    const needed = 2 * languages * largeKeys * 50;
    const { bavail, bsize } = statfsSync(root);
    if (bavail * bsize < needed) {
      return { error: `needs ${Math.round(needed / 1e6)} MB free in ${tmpdir()}, has ${Math.round((bavail * bsize) / 1e6)} MB` };
    }
    const small = join(root, `${languages}x${smallKeys}`);
    generate(small, languages, smallKeys);
    const smallResult = { languages, keys: smallKeys, ...timeCheck(binary, small, runs, { floor }) };
    rmSync(small, { recursive: true, force: true });
    const large = join(root, `${languages}x${largeKeys}`);
    generate(large, languages, largeKeys);
    const largeResult = { languages, keys: largeKeys, ...timeCheck(binary, large, runs, { floor }) };
    return { small: smallResult, large: largeResult, slowdown: largeResult.msPerMB / smallResult.msPerMB };
  } finally {
    rmSync(root, { recursive: true, force: true });
  }
}

// By hand: node e2e/bench/lib/check.mjs BINARY FOLDER [RUNS]   or   BINARY --linearity [RUNS]
if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [binary, folder, runsArg] = process.argv.slice(2);
  if (!binary || !folder) {
    console.error('usage: check.mjs BINARY FOLDER [RUNS] | BINARY --linearity [RUNS]');
    process.exit(2);
  }
  const runs = Number(runsArg ?? 10);
  const shown = (r) => `check ${r.medianMs?.toFixed(1)} ms (processor ${r.cpuMedianMs?.toFixed(1)} ms), ` +
    `floor ${r.floorMedianMs?.toFixed(1)} ms (processor ${r.floorCpuMedianMs?.toFixed(1)} ms), ` +
    `ratio ${r.ratio?.toFixed(2)} (processor ${r.cpuRatio?.toFixed(2)}), ${(r.bytes / 1e6).toFixed(1)} MB, ` +
    `${r.msPerMB?.toFixed(2)} ms/MB`;
  if (folder === '--linearity') {
    const result = timeCheckLinearity(binary, { runs: Number(runsArg ?? 3) });
    if (result.error) {
      console.log(result.error);
    } else {
      console.log(`${result.small.languages} x ${result.small.keys}: ${shown(result.small)}`);
      console.log(`${result.large.languages} x ${result.large.keys}: ${shown(result.large)}`);
      console.log(`ms per MB, large over small: ${result.slowdown.toFixed(2)}`);
    }
  } else {
    console.log(shown(timeCheck(binary, folder, runs)));
  }
}
