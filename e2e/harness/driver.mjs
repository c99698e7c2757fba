// The app as a user meets it, driven through WebKitWebDriver: one driver per app, on a free
// loopback port. The driver hands its own environment to the app it launches as its child,
// so a driver started with a HOME of its own gives its app that HOME.
import { realpathSync } from 'node:fs';
import { createServer } from 'node:net';
import { Builder } from 'selenium-webdriver';
import { commandLine, groupMembers, sleep, startGroup, within } from './processes.mjs';

const DRIVER_BINARY = '/usr/bin/WebKitWebDriver';

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.unref();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function answering(url, handle, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  let exited = null;
  handle.exited.then((status) => (exited = status));
  while (Date.now() < deadline) {
    if (exited) throw new Error(`WebKitWebDriver exited at start (code ${exited.code}, signal ${exited.signal})`);
    try {
      if ((await fetch(`${url}/status`)).ok) return;
    } catch {
      // not listening yet
    }
    await sleep(50);
  }
  throw new Error(`WebKitWebDriver did not answer on ${url} within ${timeoutMs} ms`);
}

async function startDriver({ env, logPath }) {
  for (let attempt = 1; ; attempt++) {
    const port = await freePort();
    const handle = await startGroup(DRIVER_BINARY, [`--port=${port}`, '--host=127.0.0.1'], { env, logPath });
    const url = `http://127.0.0.1:${port}`;
    try {
      await answering(url, handle, 15000);
      return { url, pid: handle.pid, handle, stop: () => handle.stop() };
    } catch (error) {
      await handle.stop();
      // Another process may have taken the port between our probe and the driver's bind.
      if (attempt >= 3) throw error;
    }
  }
}

// The app's process among the driver's group: the one running `binary`.
function appProcess(groupId, binary) {
  const wanted = realpathSync(binary);
  return groupMembers(groupId).find((pid) => {
    const argv0 = commandLine(pid)[0];
    try {
      return argv0 && realpathSync(argv0) === wanted;
    } catch {
      return false;
    }
  }) ?? null;
}

// Starts a driver with `env` for the app and opens a session in which the driver launches
// `binary` with `args`. `pid()` finds the app's process; `close()` ends the session and then
// the driver's whole process group (the app and its web processes with it).
export async function openApp({ binary, args = [], env, logPath, scriptTimeoutMs = 60000, openTimeoutMs = 90000 }) {
  const driverProcess = await startDriver({ env, logPath });
  const app = {
    driverProcess,
    logPath,
    driver: null,
    pid: () => appProcess(driverProcess.pid, binary),
    async close() {
      if (app.driver) {
        try {
          await within(app.driver.quit(), 15000, 'ending the session');
        } catch {
          // the group is ended below in any case
        }
      }
      await driverProcess.stop();
    },
  };
  try {
    const capabilities = { browserName: 'keldrane', 'webkitgtk:browserOptions': { binary: realpathSync(binary), args } };
    const opening = new Builder().usingServer(driverProcess.url).withCapabilities(capabilities).build();
    app.driver = await within(opening, openTimeoutMs, 'opening a session');
    await app.driver.manage().setTimeouts({ script: scriptTimeoutMs, pageLoad: 60000, implicit: 0 });
    return app;
  } catch (error) {
    await app.close();
    throw error;
  }
}
