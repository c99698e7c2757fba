// `keldrane check FOLDER` as a terminal or CI runs it: the whole process, from its start to its
// exit, its report read to the end. It runs without a display, as it must. A shell starts it
// and then tells the processor time it took (user and system), a figure that other work on the
// machine disturbs less than the wall clock; the shell's own start adds a few ms to the wall.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const TIMEOUT_MS = 60000;

const SHELL = '"$0" check "$1"; status=$?; times >&2; exit $status';

// `times` ends with the children's user and system time: "0m0.235s 0m0.140s".
const TIMES = /(\d+m[\d.]+s \d+m[\d.]+s\n?){2}$/;
function processorMs(stderr) {
  const match = /(\d+)m([\d.]+)s (\d+)m([\d.]+)s\s*$/.exec(stderr);
  if (!match) return null;
  return (Number(match[1]) * 60 + Number(match[2]) + Number(match[3]) * 60 + Number(match[4])) * 1000;
}

function runOnce(binary, folder, home) {
  const started = process.hrtime.bigint();
  const result = spawnSync('/bin/bash', ['-c', SHELL, binary, folder], {
    env: { PATH: process.env.PATH ?? '/usr/bin:/bin', LANG: 'C.UTF-8', HOME: home },
    stdio: ['ignore', 'pipe', 'pipe'],
    maxBuffer: 256 * 1024 * 1024,
    timeout: TIMEOUT_MS,
    encoding: 'utf8',
  });
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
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

// The first run is a warm-up (files into the page cache) and is not counted.
export function timeCheck(binary, folder, runs) {
  const home = mkdtempSync(join(tmpdir(), 'keldrane-bench-check-'));
  try {
    runOnce(binary, folder, home);
    const times = [];
    const cpuTimes = [];
    let last = null;
    for (let i = 0; i < runs; i++) {
      last = runOnce(binary, folder, home);
      times.push(last.ms);
      cpuTimes.push(last.cpuMs);
    }
    return { times, cpuTimes, status: last.status, lines: last.lines };
  } finally {
    rmSync(home, { recursive: true, force: true });
  }
}
