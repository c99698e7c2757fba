// WebKitWebDriver, one per test: the driver hands its own environment to the app it
// launches, so a driver started with a test's HOME gives that test's app that HOME.
import { createServer } from 'node:net';
import { Builder } from 'selenium-webdriver';
import { startGroup, sleep } from './processes.mjs';

export const DRIVER_BINARY = '/usr/bin/WebKitWebDriver';

export function freePort() {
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

async function ready(url, handle, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  let exited = null;
  handle.exited.then((status) => (exited = status));
  while (Date.now() < deadline) {
    if (exited) throw new Error(`WebKitWebDriver exited at start (code ${exited.code}, signal ${exited.signal})`);
    try {
      const response = await fetch(`${url}/status`);
      if (response.ok) return;
    } catch {
      // not listening yet
    }
    await sleep(50);
  }
  throw new Error(`WebKitWebDriver did not answer on ${url} within ${timeoutMs} ms`);
}

// Starts the driver on a free loopback port with the given environment for the app.
export async function startDriver({ env, logPath, capture = true }) {
  for (let attempt = 1; ; attempt++) {
    const port = await freePort();
    const handle = await startGroup(DRIVER_BINARY, [`--port=${port}`, '--host=127.0.0.1'], { env, logPath, capture });
    const url = `http://127.0.0.1:${port}`;
    try {
      await ready(url, handle, 15000);
      return { url, port, pid: handle.pid, handle, stop: () => handle.stop() };
    } catch (error) {
      await handle.stop();
      // Another process may have taken the port between our probe and the driver's bind.
      if (attempt >= 3) throw error;
    }
  }
}

// Opens a session: the driver launches the app binary and the session drives its web view.
export async function openSession(driverUrl, binary, args = []) {
  const capabilities = {
    browserName: 'keldrane',
    'webkitgtk:browserOptions': { binary, args },
  };
  const driver = await new Builder().usingServer(driverUrl).withCapabilities(capabilities).build();
  await driver.manage().setTimeouts({ script: 60000, pageLoad: 60000, implicit: 0 });
  return driver;
}
