// Samples, every ~20 ms during a load, the memory of the app and all its descendants (its
// web and network processes) and how long the main threads of the app and of its web process
// go without answering input. Memory comes as two sums: resident set size, which counts a shared library once per
// process, and proportional set size, which splits each shared page among the processes that
// map it and so adds up to what the app really costs.
import { readFileSync } from 'node:fs';
import { commandName, processTree } from '../../harness/processes.mjs';

function read(path) {
  try {
    return readFileSync(path, 'utf8');
  } catch {
    return null; // the process has just gone
  }
}

function kilobytes(text, field) {
  const match = new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(text);
  return match ? Number(match[1]) : 0;
}

export function memoryOf(pids) {
  let rss = 0;
  let pss = 0;
  const byProcess = new Map();
  for (const pid of pids) {
    const rollup = read(`/proc/${pid}/smaps_rollup`);
    if (rollup !== null) {
      rss += kilobytes(rollup, 'Rss');
      pss += kilobytes(rollup, 'Pss');
      byProcess.set(pid, kilobytes(rollup, 'Pss'));
    }
  }
  return { rss, pss, byProcess };
}

// What a thread is doing at one instant: its scheduler state, where in the kernel it sleeps,
// and the nanoseconds it has so far run or waited to run.
function threadNow(pid) {
  const stat = read(`/proc/${pid}/task/${pid}/stat`);
  const wchan = read(`/proc/${pid}/task/${pid}/wchan`);
  const schedstat = read(`/proc/${pid}/task/${pid}/schedstat`);
  if (stat === null || wchan === null || schedstat === null) return null;
  const [running, waiting] = schedstat.split(' ').map(Number);
  return { state: stat.slice(stat.lastIndexOf(')') + 2, stat.lastIndexOf(')') + 3), wchan, wantedNs: running + waiting };
}

// An event loop that waits for input sleeps in poll or epoll; asleep anywhere else (a lock,
// a synchronous message) it answers nothing.
const waitingForInput = (now) => now.state === 'S' && /poll/.test(now.wchan);

// The longest stretch of consecutive samples in which a main thread could not have answered
// input: each sample either finds it outside its event loop's wait, asleep on something else,
// or running after an interval it spent mostly running or waiting to run.
class StallStretch {
  constructor(pid) {
    this.pid = pid;
    this.last = threadNow(pid);
    this.current = 0;
    this.longest = 0;
  }

  sample(wallNs) {
    const now = threadNow(this.pid);
    if (now === null || this.last === null) return;
    const mostlyBusy = now.wantedNs - this.last.wantedNs >= 0.5 * wallNs;
    this.last = now;
    const blocked = now.state === 'D' || (now.state === 'S' && !waitingForInput(now));
    const stalled = !waitingForInput(now) && (blocked || mostlyBusy);
    this.current = stalled ? this.current + wallNs : 0;
    this.longest = Math.max(this.longest, this.current);
  }
}

// Starts sampling; stop() answers the peaks in MB and the longest stalls in ms.
// The tree is looked up again every quarter second, so processes started during a load count.
export function sampleApp(appPid, { intervalMs = 20, rescanMs = 250 } = {}) {
  let pids = processTree(appPid);
  let scanned = Date.now();
  const webPid = pids.find((pid) => commandName(pid).startsWith('WebKitWebProces'));
  const ui = new StallStretch(appPid);
  const web = webPid === undefined ? null : new StallStretch(webPid);
  const peak = { rss: 0, pss: 0, byProcess: new Map() };
  let samples = 0;
  let lastWall = process.hrtime.bigint();
  const take = () => {
    const wall = process.hrtime.bigint();
    const wallNs = Number(wall - lastWall);
    lastWall = wall;
    ui.sample(wallNs);
    web?.sample(wallNs);
    if (Date.now() - scanned >= rescanMs) {
      pids = processTree(appPid);
      scanned = Date.now();
    }
    const { rss, pss, byProcess } = memoryOf(pids);
    peak.rss = Math.max(peak.rss, rss);
    if (pss > peak.pss) {
      peak.pss = pss;
      peak.byProcess = byProcess;
    }
    samples += 1;
  };
  take();
  const timer = setInterval(take, intervalMs);
  return {
    stop() {
      clearInterval(timer);
      take();
      return {
        rssMB: peak.rss / 1024,
        pssMB: peak.pss / 1024,
        // How the peak splits among the processes, by name.
        split: [...peak.byProcess].map(([pid, kb]) => `${commandName(pid)} ${(kb / 1024).toFixed(0)}`).join(', '),
        uiStallMs: ui.longest / 1e6,
        webStallMs: web ? web.longest / 1e6 : null,
        samples,
        processes: pids.map(commandName),
      };
    },
  };
}
