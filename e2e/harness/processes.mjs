// Every process a suite starts runs in a process group of its own (detached), and is ended
// through that group by its id: when its owner stops it, and in any case when this process
// exits or is interrupted, so that no driver, app or X server outlives the run.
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
for (const [signal, number] of [['SIGINT', 2], ['SIGTERM', 15], ['SIGHUP', 1]]) {
  process.on(signal, () => {
    killAllNow();
    process.exit(128 + number);
  });
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Answers `promise`, or rejects once it has taken more than `ms`.
export async function within(promise, ms, what) {
  let timer;
  try {
    return await Promise.race([
      promise,
      new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`${what} took more than ${ms} ms`)), ms);
      }),
    ]);
  } finally {
    clearTimeout(timer);
  }
}

// Starts `command` as the leader of a new process group. Its standard output and error go
// to `logPath` when one is given (and are kept in memory, for checks, with `capture`), or
// to ours with `inherit`.
export async function startGroup(command, args, { env, cwd, logPath, capture = false, inherit = false, extraFds = [] } = {}) {
  const output = inherit ? 'inherit' : 'pipe';
  const stdio = ['ignore', output, output, ...extraFds];
  const child = spawn(command, args, { env, cwd, stdio, detached: true });
  if (child.pid === undefined) {
    // spawn reports a missing binary asynchronously; surface it as an exception here.
    await new Promise((_, reject) => child.once('error', reject));
  }
  groups.add(child.pid);
  const log = logPath ? createWriteStream(logPath, { flags: 'a' }) : null;
  const captured = { stdout: '', stderr: '' };
  for (const name of inherit ? [] : ['stdout', 'stderr']) {
    child[name].on('data', (chunk) => {
      if (log) log.write(chunk);
      if (capture) captured[name] += chunk.toString('utf8');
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
    output: captured,
    exited,
    closed,
    async waitExit(timeoutMs, what = command) {
      return within(exited, timeoutMs, `${what} (pid ${child.pid}) exiting`);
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

// The fields of /proc/<pid>/stat after the command name, which sits in parentheses and may
// hold spaces; null once the process has gone.
function statFields(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  } catch {
    return null;
  }
}

const live = (fields) => fields !== null && fields[0] !== 'Z' && fields[0] !== 'X';

function liveProcesses() {
  const list = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const fields = statFields(entry);
    if (live(fields)) list.push({ pid: Number(entry), ppid: Number(fields[1]), pgid: Number(fields[2]) });
  }
  return list;
}

// Process ids of every live member of a process group.
export function groupMembers(pgid) {
  return liveProcesses().filter((p) => p.pgid === pgid).map((p) => p.pid);
}

export function groupAlive(pgid) {
  return groupMembers(pgid).length > 0;
}

export function processAlive(pid) {
  return live(statFields(pid));
}

// `pid` and every live process below it.
export function processTree(pid) {
  const byParent = new Map();
  for (const p of liveProcesses()) {
    if (!byParent.has(p.ppid)) byParent.set(p.ppid, []);
    byParent.get(p.ppid).push(p.pid);
  }
  const tree = [pid];
  for (let i = 0; i < tree.length; i++) tree.push(...(byParent.get(tree[i]) ?? []));
  return tree;
}

export function commandName(pid) {
  try {
    return readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
  } catch {
    return '?';
  }
}

export function commandLine(pid) {
  try {
    return readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').filter(Boolean);
  } catch {
    return [];
  }
}
