// Every way of quitting ends the app with status 0. The binary is started directly, as a
// user starts it, without the driver and without automation.
import assert from 'node:assert/strict';
import { journey, MAIN_WINDOW } from '../lib/journey.mjs';
import { requestClose } from '../lib/x11.mjs';
import { sleep } from '../lib/processes.mjs';

const NOTICE = '\nCtrl+C detected. Shutting down...\n';

async function startAndFindWindow(j) {
  const app = await j.launchDirect();
  const [window] = await j.x.waitWindows(MAIN_WINDOW, { timeoutMs: 60000 });
  assert.equal(await j.x.windowName(window), 'Keldrane');
  // Let the page come up, so that quitting meets a window in use.
  await sleep(1500);
  return { app, window };
}

async function exitStatus(app) {
  const status = await app.waitExit(20000, 'the app');
  await Promise.race([app.closed, sleep(2000)]);
  return status;
}

journey('08-quit', async (j) => {
  // The window's close button (what a window manager sends for it).
  {
    const { app, window } = await startAndFindWindow(j);
    await j.screenshot();
    await requestClose(j.display, window);
    assert.deepEqual(await exitStatus(app), { code: 0, signal: null }, 'closing the window');
    assert.ok(!app.output.stderr.includes('Ctrl+C detected'), 'the signal notice after closing the window');
    await j.x.waitGone(MAIN_WINDOW);
  }
  // Quit from the keyboard: Ctrl+Q.
  {
    const { app, window } = await startAndFindWindow(j);
    await j.x.focusAndType(window, 'ctrl+q');
    assert.deepEqual(await exitStatus(app), { code: 0, signal: null }, 'Ctrl+Q');
    await j.x.waitGone(MAIN_WINDOW);
  }
  // An interrupt and a terminate signal: the notice on standard error, then status 0.
  for (const signal of ['SIGINT', 'SIGTERM']) {
    const { app } = await startAndFindWindow(j);
    process.kill(app.pid, signal);
    assert.deepEqual(await exitStatus(app), { code: 0, signal: null }, signal);
    assert.ok(app.output.stderr.includes(NOTICE), `${signal}: no notice on standard error: ${JSON.stringify(app.output.stderr.slice(-300))}`);
    await j.x.waitGone(MAIN_WINDOW);
  }
});
