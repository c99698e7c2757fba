// The accessibility tree, for what the X tools cannot read: the texts inside a native
// dialog. The app talks to it over a session bus of the journey's own.
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { run, startGroup } from '../harness/processes.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const READER = join(here, '..', 'tools', 'dialog_text.py');

export async function startSessionBus({ env, logPath }) {
  const bus = await startGroup('/usr/bin/dbus-daemon', ['--session', '--nofork', '--print-address=1'], { env, logPath, capture: true });
  const deadline = Date.now() + 15000;
  while (!bus.output.stdout.includes('\n')) {
    if (Date.now() > deadline) {
      await bus.stop();
      throw new Error('the session bus did not report its address');
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  return { address: bus.output.stdout.split('\n')[0].trim(), stop: () => bus.stop() };
}

// The visible dialogs of application `name`: their name, showing labels and buttons.
export async function dialogTexts(env, name) {
  const result = await run('/usr/bin/python3', [READER, name], { env, timeoutMs: 20000 });
  if (result.code !== 0) throw new Error(`reading the accessibility tree failed: ${result.stderr.trim() || `status ${result.code}`}`);
  return JSON.parse(result.stdout);
}
