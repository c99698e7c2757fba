// The host's part of renaming one key in every file of a large folder, timed by the
// key_operation_speed tool built beside the app (tools/key_operation_speed.cpp): 200 generated
// files of 10,000 keys each, the rename previewed (the page's answer) and written (the check
// before the question, then the write), every run on the files as generated. Its lines are
// printed as they are, each beside its target and the floor (the same files rewritten
// unchanged, synced and renamed over); the answer shows as that text and holds the same as
// `figures`: [{ measure, value, target, floor, unit: 'ms' }].
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { toolAnswer } from './figure-lines.mjs';

const RUNS = 5;
const TIMEOUT_MS = 600000;

export function timeKeyOperations(binary) {
  const tool = join(dirname(binary), 'key_operation_speed');
  if (!existsSync(tool)) throw new Error(`${tool} is missing: build the key_operation_speed target`);
  const result = spawnSync(tool, ['--runs', String(RUNS)], { encoding: 'utf8', timeout: TIMEOUT_MS });
  if (result.error) throw new Error(`key_operation_speed: ${result.error.message}`);
  if (result.status !== 0) throw new Error(`key_operation_speed failed: ${result.stderr.trim()}`);
  return toolAnswer(result.stdout.trimEnd());
}
