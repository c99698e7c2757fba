// What the translation checks add to the load of a 40 x 10,000 folder, timed by the
// translation_checks_speed tool built beside the app (tools/translation_checks_speed.cpp): the
// cells of generated texts checked alone, then a folder of JS language files it writes, whose
// translations it parses with their texts dropped and kept, whose cells it checks as the table
// does, and whose whole key table it reads. Its lines are printed as they are, the figure beside
// its target. Then, on the same folder: `keldrane check` as a whole process, and `keldrane
// --version`, the program's start alone (its shared libraries loaded, ICU's among them), beside a
// shell starting /bin/true, which is what starting any process costs here.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { median, ms } from './report.mjs';

// Runs of each timing; the processes are started once more before them, uncounted.
const RUNS = 7;
const TIMEOUT_MS = 600000;

// The shell starts the program and then tells the processor time its children took; the
// program's output is read to the end through a pipe, as a terminal or CI reads it.
const SHELL = '"$0" "$@"; status=$?; times >&2; exit $status';

// `times` ends with the children's user and system time: "0m0.235s 0m0.140s".
function processorMs(stderr) {
  const match = /(\d+)m([\d.]+)s (\d+)m([\d.]+)s\s*$/.exec(stderr);
  if (!match) return null;
  return (Number(match[1]) * 60 + Number(match[2]) + Number(match[3]) * 60 + Number(match[4])) * 1000;
}

// One start of `program`, without a display. `statuses`: the exit statuses that are an answer;
// `answer`: what its output must look like.
function startOnce(program, args, home, { statuses = [0], answer = /./ } = {}) {
  const started = process.hrtime.bigint();
  const result = spawnSync('/bin/bash', ['-c', SHELL, program, ...args], {
    env: { PATH: process.env.PATH ?? '/usr/bin:/bin', LANG: 'C.UTF-8', HOME: home },
    stdio: ['ignore', 'pipe', 'pipe'],
    maxBuffer: 256 * 1024 * 1024,
    timeout: 60000,
    encoding: 'utf8',
  });
  const elapsed = Number(process.hrtime.bigint() - started) / 1e6;
  const what = `${program} ${args.join(' ')}`;
  const said = () => `${result.stdout}${result.stderr}`.trim().split('\n')[0].slice(0, 200);
  if (result.error) throw new Error(`${what}: ${result.error.message}`);
  if (!statuses.includes(result.status)) throw new Error(`${what} exited with ${result.status ?? result.signal}: ${said()}`);
  if (!answer.test(result.stdout)) throw new Error(`${what} printed no answer: ${said()}`);
  return { ms: elapsed, cpuMs: processorMs(result.stderr), status: result.status, lines: result.stdout.split('\n').length - 1 };
}

// A process started `runs` times after one uncounted start (its files into the page cache):
// medians of its wall and processor time.
function timeStart(program, args, home, runs, expect) {
  startOnce(program, args, home, expect);
  const starts = Array.from({ length: runs }, () => startOnce(program, args, home, expect));
  return { times: starts.map((s) => s.ms), ms: median(starts.map((s) => s.ms)), cpuMs: median(starts.map((s) => s.cpuMs)),
    status: starts.at(-1).status, lines: starts.at(-1).lines };
}

// `keldrane check`: 0 when nothing is missing or wrong, 1 when something is; its report starts
// with a line per file ("de_DE.js: complete", "de_DE.js: 12 missing, 3 to check").
const CHECK = { statuses: [0, 1], answer: /^[^\n]+: (complete|cannot be read|\d+ missing|\d+ to check)/ };

const spread = (values) => `${ms(Math.min(...values))}-${ms(Math.max(...values))}`;

export function timeChecks(binary) {
  const tool = join(dirname(binary), 'translation_checks_speed');
  if (!existsSync(tool)) throw new Error(`${tool} is missing: build the translation_checks_speed target`);
  const root = mkdtempSync(join(tmpdir(), 'keldrane-bench-checks-'));
  try {
    const folder = join(root, 'folder');
    const result = spawnSync(tool, ['--folder', folder, '--runs', String(RUNS)], { encoding: 'utf8', timeout: TIMEOUT_MS });
    if (result.error) throw new Error(`translation_checks_speed: ${result.error.message}`);
    if (result.status !== 0) throw new Error(`translation_checks_speed failed: ${result.stderr.trim()}`);
    const lines = [result.stdout.trimEnd()];

    const home = join(root, 'home');
    mkdirSync(home);
    const check = timeStart(binary, ['check', folder], home, RUNS, CHECK);
    const version = timeStart(binary, ['--version'], home, RUNS, { answer: /^keldrane / });
    const nothing = timeStart('/bin/true', [], home, RUNS, { answer: /^$/ });
    lines.push(`${'keldrane check of that folder, whole process'.padEnd(44)} ${ms(check.ms).padStart(10)}   ` +
      `processor ${ms(check.cpuMs)}   (${spread(check.times)}, ${RUNS} runs after a warm-up; exit ${check.status}, ${check.lines} lines)`);
    lines.push(`${'keldrane --version, the start alone'.padEnd(44)} ${ms(version.ms).padStart(10)}   processor ${ms(version.cpuMs)}   ` +
      `(${spread(version.times)}); a shell starting /bin/true: ${ms(nothing.ms)}, processor ${ms(nothing.cpuMs)}`);
    return lines.join('\n');
  } finally {
    rmSync(root, { recursive: true, force: true });
  }
}
