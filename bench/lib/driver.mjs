// The app as a user meets it, driven through WebKitWebDriver: the driver launches the app
// binary as its child, and the session drives the app's web view.
import { createServer } from 'node:net';
import { Builder } from 'selenium-webdriver';
import { childrenOf, commandName, sleep, startGroup } from './processes.mjs';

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
      return { url, handle };
    } catch (error) {
      await handle.stop();
      // Another process may have taken the port between the probe and the driver's bind.
      if (attempt >= 3) throw error;
    }
  }
}

// Starts a driver and a session; answers once the home view shows. `close()` ends the
// session and then the driver's whole process group (the app and its web processes with it).
export async function openApp({ binary, env, logPath }) {
  const driverProcess = await startDriver({ env, logPath });
  const app = {
    driverProcess,
    driver: null,
    async close() {
      if (app.driver) {
        await Promise.race([app.driver.quit().catch(() => {}), sleep(15000)]);
      }
      await driverProcess.handle.stop();
    },
  };
  try {
    const capabilities = { browserName: 'keldrane', 'webkitgtk:browserOptions': { binary, args: [] } };
    app.driver = await new Builder().usingServer(driverProcess.url).withCapabilities(capabilities).build();
    await app.driver.manage().setTimeouts({ script: 300000, pageLoad: 60000, implicit: 0 });
    const appPid = childrenOf(driverProcess.handle.pid).find((pid) => commandName(pid) === binaryName(binary))
      ?? childrenOf(driverProcess.handle.pid)[0];
    if (appPid === undefined) throw new Error('the driver started no app process');
    app.pid = appPid;
    return app;
  } catch (error) {
    await app.close();
    throw error;
  }
}

// /proc/<pid>/comm holds at most 15 bytes of the file name.
function binaryName(binary) {
  return binary.slice(binary.lastIndexOf('/') + 1).slice(0, 15);
}
