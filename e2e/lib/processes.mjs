// Every process the suite starts runs in a process group of its own (detached), and is
// ended through that group by its id: when the test that owns it finishes, pass or fail,
// and in any case when this process exits or is interrupted.
import { spawn } from 'node:child_process';
import { createWriteStream, readdirSync, readFileSync } from 'node:fs';

const groups = new Set();

function signalGroup(pgid, signal) {
  try {
    process.kill(-pgid, signal);
    return true;
  } catch (error) {
    if (error.code === 'ESRCH') return false;
    throw error;
  }
}

function killAllNow() {
  for (const pgid of groups) signalGroup(pgid, 'SIGKILL');
  groups.clear();
}

process.on('exit', killAllNow);
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.on(signal, () => {
    killAllNow();
    process.exit(128 + (signal === 'SIGINT' ? 2 : signal === 'SIGTERM' ? 15 : 1));
  });
}

// Starts `command` as the leader of a new process group. Its standard output and error go
// to `logPath` when one is given (and are kept in memory, for checks, with `capture`).
export async function startGroup(command, args, { env, cwd, logPath, capture = false, extraFds = [] } = {}) {
  const stdio = ['ignore', 'pipe', 'pipe', ...extraFds];
  const child = spawn(command, args, { env, cwd, stdio, detached: true });
  if (child.pid === undefined) {
    // spawn reports a missing binary asynchronously; surface it as an exception here.
    await new Promise((_, reject) => child.once('error', reject));
  }
  groups.add(child.pid);
  const log = logPath ? createWriteStream(logPath, { flags: 'a' }) : null;
  const output = { stdout: '', stderr: '' };
  for (const name of ['stdout', 'stderr']) {
    child[name].on('data', (chunk) => {
      if (log) log.write(chunk);
      if (capture) output[name] += chunk.toString('utf8');
    });
  }
  const exited = new Promise((resolve) => {
    child.once('exit', (code, signal) => resolve({ code, signal }));
  });
  // Resolves once the output pipes are drained too (every holder of them has gone).
  const closed = new Promise((resolve) => child.once('close', resolve));
  const handle = {
    pid: child.pid,
    child,
    output,
    exited,
    closed,
    async waitExit(timeoutMs, what = command) {
      let timer;
      const timeout = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`${what} (pid ${child.pid}) did not exit within ${timeoutMs} ms`)), timeoutMs);
      });
      try {
        return await Promise.race([exited, timeout]);
      } finally {
        clearTimeout(timer);
      }
    },
    // Ends the whole group: SIGTERM first, SIGKILL for whatever is left after a grace period.
    async stop(graceMs = 3000) {
      if (!groups.has(child.pid)) return;
      signalGroup(child.pid, 'SIGTERM');
      const deadline = Date.now() + graceMs;
      while (Date.now() < deadline && groupAlive(child.pid)) await sleep(50);
      if (groupAlive(child.pid)) signalGroup(child.pid, 'SIGKILL');
      while (groupAlive(child.pid)) await sleep(20);
      groups.delete(child.pid);
      if (log) await new Promise((resolve) => log.end(resolve));
    },
  };
  return handle;
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Process ids of every live member of a process group, read from /proc.
export function groupMembers(pgid) {
  const members = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch {
      continue;
    }
    // Fields after the command name, which sits in parentheses and may hold spaces.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const state = fields[0];
    const group = Number(fields[2]);
    if (group === pgid && state !== 'Z' && state !== 'X') members.push(Number(entry));
  }
  return members;
}

export function processAlive(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const state = stat.slice(stat.lastIndexOf(')') + 2).split(' ')[0];
    return state !== 'Z' && state !== 'X';
  } catch {
    return false;
  }
}

export function groupAlive(pgid) {
  return groupMembers(pgid).length > 0;
}

export function commandLine(pid) {
  try {
    return readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').filter(Boolean);
  } catch {
    return [];
  }
}

export function liveGroups() {
  return [...groups];
}

// Runs a short command to its end and answers its exit code and output. A command that
// outlives `timeoutMs` is ended (its whole group) and reported as such.
export async function run(command, args, { env = process.env, timeoutMs = 15000 } = {}) {
  const handle = await startGroup(command, args, { env, capture: true });
  let timedOut = false;
  let result;
  try {
    result = await handle.waitExit(timeoutMs, `${command} ${args.join(' ')}`);
    await Promise.race([handle.closed, sleep(1000)]);
  } catch {
    timedOut = true;
  } finally {
    await handle.stop(500);
  }
  return { code: result?.code ?? null, signal: result?.signal ?? null, timedOut, ...handle.output };
}
