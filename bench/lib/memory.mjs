// Samples the memory of a process and all its descendants (the app, its web and network
// processes) every ~20 ms and keeps the peak of the sum. Two sums: resident set size, which
// counts a shared library once per process, and proportional set size, which splits each
// shared page among the processes that map it and so adds up to what the app really costs.
import { readFileSync } from 'node:fs';
import { processTree } from './processes.mjs';

function kilobytes(text, field) {
  const match = new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(text);
  return match ? Number(match[1]) : 0;
}

function read(path) {
  try {
    return readFileSync(path, 'utf8');
  } catch {
    return null; // the process has just gone
  }
}

export function sampleOnce(pids) {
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

// Starts sampling; stop() answers the peaks in MB and how many samples were taken.
// The tree is looked up again every quarter second, so processes started during a load count.
export function sampleTree(rootPid, { intervalMs = 20, rescanMs = 250 } = {}) {
  let pids = processTree(rootPid);
  let scanned = Date.now();
  const peak = { rss: 0, pss: 0 };
  let samples = 0;
  const take = () => {
    if (Date.now() - scanned >= rescanMs) {
      pids = processTree(rootPid);
      scanned = Date.now();
    }
    const { rss, pss } = sampleOnce(pids);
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
      return { rssMB: peak.rss / 1024, pssMB: peak.pss / 1024, samples, processes: pids.length };
    },
  };
}
