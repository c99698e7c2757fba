// Samples, every ~20 ms during a load, the memory of the app and all its descendants (its
// web and network processes) and how busy the main threads of the app and of its web process
// are. Memory comes as two sums: resident set size, which counts a shared library once per
// process, and proportional set size, which splits each shared page among the processes that
// map it and so adds up to what the app really costs.
import { readFileSync } from 'node:fs';
import { commandName, processTree } from './processes.mjs';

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
  for (const pid of pids) {
    const rollup = read(`/proc/${pid}/smaps_rollup`);
    if (rollup !== null) {
      rss += kilobytes(rollup, 'Rss');
      pss += kilobytes(rollup, 'Pss');
    }
  }
  return { rss, pss };
}

// Nanoseconds a thread has run or waited to run: when that grows as fast as the clock,
// the thread never went back to wait for events, so its window or page could not answer.
function wantedNs(pid) {
  const text = read(`/proc/${pid}/task/${pid}/schedstat`);
  if (text === null) return null;
  const [running, waiting] = text.split(' ').map(Number);
  return running + waiting;
}

// The longest stretch of consecutive samples in which a thread was busy throughout. The
// kernel books run time at ticks and switches, so one 20 ms sample may read 0.8 and the next
// 1.2 of the clock: a stretch goes on while each sample is mostly busy and the stretch as a
// whole is busy nine tenths of its time.
class BusyStretch {
  constructor(pid) {
    this.pid = pid;
    this.last = wantedNs(pid);
    this.wall = 0;
    this.wanted = 0;
    this.longest = 0;
  }

  sample(wallNs) {
    const now = wantedNs(this.pid);
    if (now === null || this.last === null) return;
    const wanted = now - this.last;
    this.last = now;
    if (wanted >= 0.6 * wallNs && this.wanted + wanted >= 0.9 * (this.wall + wallNs)) {
      this.wall += wallNs;
      this.wanted += wanted;
      this.longest = Math.max(this.longest, this.wall);
    } else {
      this.wall = 0;
      this.wanted = 0;
    }
  }
}

// Starts sampling; stop() answers the peaks in MB and the longest busy stretches in ms.
// The tree is looked up again every quarter second, so processes started during a load count.
export function sampleApp(appPid, { intervalMs = 20, rescanMs = 250 } = {}) {
  let pids = processTree(appPid);
  let scanned = Date.now();
  const webPid = pids.find((pid) => commandName(pid).startsWith('WebKitWebProces'));
  const ui = new BusyStretch(appPid);
  const web = webPid === undefined ? null : new BusyStretch(webPid);
  const peak = { rss: 0, pss: 0 };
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
    const { rss, pss } = memoryOf(pids);
    peak.rss = Math.max(peak.rss, rss);
    peak.pss = Math.max(peak.pss, pss);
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
        uiBusyMs: ui.longest / 1e6,
        webBusyMs: web ? web.longest / 1e6 : null,
        samples,
        processes: pids.map(commandName),
      };
    },
  };
}
