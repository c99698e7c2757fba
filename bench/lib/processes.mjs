// Every process the benchmark starts leads a process group of its own and is ended through
// that group, by its id: when the benchmark finishes, fails, or is interrupted.
import { spawn } from 'node:child_process';
import { createWriteStream, readdirSync, readFileSync } from 'node:fs';

const groups = new Set();

function signalGroup(pgid, signal) {
  try {
    process.kill(-pgid, signal);
  } catch (error) {
    if (error.code !== 'ESRCH') throw error;
  }
}

process.on('exit', () => {
  for (const pgid of groups) signalGroup(pgid, 'SIGKILL');
});
for (const [signal, code] of [['SIGINT', 130], ['SIGTERM', 143], ['SIGHUP', 129]]) {
  process.on(signal, () => process.exit(code));
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The fields of /proc/<pid>/stat after the command name, which may itself hold spaces.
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

export function groupAlive(pgid) {
  return liveProcesses().some((p) => p.pgid === pgid);
}

export function childrenOf(pid) {
  return liveProcesses().filter((p) => p.ppid === pid).map((p) => p.pid);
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

// Starts `command` as the leader of a new process group, its output appended to `logPath`.
export async function startGroup(command, args, { env, logPath, extraFds = [] } = {}) {
  const child = spawn(command, args, { env, stdio: ['ignore', 'pipe', 'pipe', ...extraFds], detached: true });
  if (child.pid === undefined) {
    await new Promise((_, reject) => child.once('error', reject));
  }
  groups.add(child.pid);
  const log = logPath ? createWriteStream(logPath, { flags: 'a' }) : null;
  for (const stream of [child.stdout, child.stderr]) stream.on('data', (chunk) => log?.write(chunk));
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
  return {
    pid: child.pid,
    child,
    exited,
    // SIGTERM to the whole group first, SIGKILL to whatever is left after a grace period.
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
}
