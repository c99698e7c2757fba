// The host's part of the paste view and of one key added to many files, timed by the
// paste_speed tool built beside the app (tools/paste_speed.cpp): a paste of 20,000 rows on a
// copy of the real drifted project, previewed and added, and one key added to 200 generated
// files of 10,000 keys. Its lines are printed as they are, each beside its target and the floor
// (the same files rewritten unchanged, synced and renamed over); the answer shows as that text
// and holds the same as `figures`: [{ measure, value, target, floor, unit: 'ms' }].
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { toolAnswer } from './figure-lines.mjs';

export function timeWrites(binary, realDrift) {
  const tool = join(dirname(binary), 'paste_speed');
  if (!existsSync(tool)) throw new Error(`${tool} is missing: build the paste_speed target`);
  const result = spawnSync(tool, ['--paste', realDrift, '--add', '--runs', '3'], { encoding: 'utf8' });
  if (result.status !== 0) throw new Error(`paste_speed failed: ${result.stderr}`);
  return toolAnswer(result.stdout.trimEnd());
}
