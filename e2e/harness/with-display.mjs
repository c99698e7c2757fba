#!/usr/bin/env node
// Runs a command on a virtual X server of its own, started as the journeys and the benchmark
// start theirs; for the suites that are not written in node (the smoke tests):
//   node e2e/harness/with-display.mjs -- COMMAND [ARGS...]
// The command gets DISPLAY and runs in a process group of its own; whatever it leaves running
// is ended when it exits, then the server. Exits with the command's status.
// Needs nothing from npm, so that it runs before `npm ci` has.
import { constants } from 'node:os';
import { startXvfb } from './display.mjs';
import { startGroup } from './processes.mjs';

const separator = process.argv.indexOf('--');
const [command, ...args] = separator < 0 ? [] : process.argv.slice(separator + 1);
if (!command) {
  console.error('usage: with-display.mjs -- COMMAND [ARGS...]');
  process.exit(2);
}

const xvfb = await startXvfb();
let status = 1;
try {
  const child = await startGroup(command, args, { env: { ...process.env, DISPLAY: xvfb.display }, inherit: true });
  const { code, signal } = await child.exited;
  status = code ?? 128 + constants.signals[signal];
  await child.stop();
} catch (error) {
  console.error(`with-display: ${error.message}`);
} finally {
  await xvfb.stop();
}
process.exit(status);
