// What the host finds wrong in the texts of a folder's language files, in its own words: the
// command line's check (`keldrane check --json FOLDER`), which reads and checks the files as
// the table does. The table shows a warning sign in a cell where the file holds the key and the
// host found a problem in its text, and a tick where it holds the key and found none.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { BINARY } from '../harness/paths.mjs';
import { CROSS, TICK, WARNING } from './page.mjs';

// Per language file, by name: `missing`, the path texts of the keys it lacks, and `problems`,
// per path text of a text it holds the problems found there ([{ kind, reason }], in the host's
// order); or `read: 'error'` and its `reason`. `env`: the journey's environment (`j.env()`).
export function hostFindings(folder, env) {
  const run = spawnSync(BINARY, ['check', '--json', folder], { encoding: 'utf8', env: { ...env, DISPLAY: '' }, timeout: 60000 });
  assert.equal(run.error, undefined, `keldrane check did not run on ${folder}`);
  assert.equal(run.stderr, '', `keldrane check of ${folder} wrote to its error stream`);
  // 0: nothing fails the check; 1: something does (a gap, a problem, a file it cannot read).
  assert.ok(run.status === 0 || run.status === 1, `keldrane check of ${folder} exited with ${run.status}: ${run.stdout}`);
  const report = JSON.parse(run.stdout);
  const files = {};
  for (const file of report.files) {
    if (file.read !== 'object') {
      files[file.name] = { read: file.read, reason: file.reason };
      continue;
    }
    const problems = new Map();
    for (const { path, kind, reason } of file.findings) {
      if (!problems.has(path)) problems.set(path, []);
      problems.get(path).push({ kind, reason });
    }
    files[file.name] = { read: file.read, missing: file.missing, problems };
  }
  return { source: report.source, files };
}

// The keys of `keys` (path texts, in the table's order) whose texts in `name` have a problem.
export const checkedKeys = (findings, name, keys) => keys.filter((key) => findings.files[name].problems.has(key));

// The mark of the cell of `key` in `name`, readable, and what it says to a screen reader: a
// cross where the file lacks the key (`missing`: node's own reading), else a warning sign
// with the host's reasons where it found a problem, else a tick.
export function expectedCell(findings, name, key, missing) {
  if (missing.includes(key)) return { mark: CROSS, label: `Add the ${name} text of ${key}` };
  const problems = findings.files[name].problems.get(key);
  if (problems) return { mark: WARNING, label: `${name}: ${problems.map((p) => p.reason).join('; ')}` };
  return { mark: TICK, label: `Change the ${name} text of ${key}` };
}
