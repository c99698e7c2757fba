// One journey = one test with its own temporary HOME, folders, driver and app. One virtual
// X server serves the whole run. Whatever a journey starts is ended when it finishes, pass
// or fail, and a picture of the screen in its final state is saved under build/e2e/.
import { after, test } from 'node:test';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, realpathSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { dialogTexts, startSessionBus } from './a11y.mjs';
import { openSession, startDriver } from './driver.mjs';
import { commandLine, groupMembers, sleep, startGroup } from './processes.mjs';
import { page } from './page.mjs';
import { screenshotScreen } from './x11.mjs';
import { xtools } from './xdo.mjs';
import { startXvfb } from './xvfb.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const REPO = resolve(here, '..', '..');
export const OUTPUT = join(REPO, 'build', 'e2e');
export const LOGS = join(OUTPUT, 'logs');
export const BINARY = resolve(REPO, process.env.KELDRANE_BINARY ?? join('build', 'keldrane'));
// The title names the loaded folder once there is one: "Keldrane — locales".
export const MAIN_WINDOW = '^Keldrane( \u2014 .+)?$';

let xvfb = null;
async function sharedDisplay() {
  if (!xvfb) {
    mkdirSync(LOGS, { recursive: true });
    xvfb = startXvfb({ logPath: join(LOGS, 'xvfb.log') });
  }
  return (await xvfb).display;
}
after(async () => {
  if (!xvfb) return;
  try {
    await (await xvfb).stop();
  } catch {
    // it never started; the journeys have said why
  }
});

async function within(promise, ms, what) {
  let timer;
  try {
    return await Promise.race([
      promise,
      new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`${what} took more than ${ms} ms`)), ms);
      }),
    ]);
  } finally {
    clearTimeout(timer);
  }
}

class Journey {
  constructor(name, display) {
    this.name = name;
    this.display = display;
    this.root = mkdtempSync(join(tmpdir(), `keldrane-e2e-${name}-`));
    this.home = this.dir('home');
    this.x = xtools(display);
    this.apps = [];
    this.launches = 0;
  }

  // A new folder below the journey's temporary root.
  dir(...parts) {
    const path = join(this.root, ...parts);
    mkdirSync(path, { recursive: true });
    return path;
  }

  path(...parts) {
    return join(this.root, ...parts);
  }

  env({ home = this.home, automation = true, bus = null } = {}) {
    const runtime = this.dir('runtime');
    const env = {
      PATH: process.env.PATH ?? '/usr/bin:/bin',
      LANG: 'C.UTF-8',
      DISPLAY: this.display,
      HOME: home,
      XDG_RUNTIME_DIR: runtime,
      XDG_CACHE_HOME: this.dir('xdg', 'cache'),
      XDG_CONFIG_HOME: this.dir('xdg', 'config'),
      XDG_DATA_HOME: this.dir('xdg', 'data'),
      GDK_BACKEND: 'x11',
      NO_AT_BRIDGE: '1',
      WEBKIT_DISABLE_COMPOSITING_MODE: '1',
    };
    if (bus) {
      // With a session bus the toolkit exposes its widgets to the accessibility tree.
      delete env.NO_AT_BRIDGE;
      env.DBUS_SESSION_BUS_ADDRESS = bus.address;
    }
    if (home === undefined) delete env.HOME;
    if (automation) env.KELDRANE_AUTOMATION = '1';
    return env;
  }

  logPath(what) {
    this.launches += 1;
    return join(LOGS, `${this.name}-${this.launches}-${what}.log`);
  }

  // Starts a driver with this journey's environment and opens a session: the driver
  // launches the app, whose web view the session then drives. Answers once the home view shows.
  // With `accessibility`, the app also gets a session bus, so that dialogTexts() can read
  // its native dialogs (this slows big pages down; only the journeys that need it ask).
  // `args` are the app's command line.
  async openApp({ home = this.home, accessibility = false, args = [] } = {}) {
    if (!existsSync(BINARY)) throw new Error(`no app binary at ${BINARY} (set KELDRANE_BINARY)`);
    const logPath = this.logPath('driver');
    let bus = null;
    if (accessibility) {
      bus = await startSessionBus({ env: this.env(), logPath: this.logPath('bus') });
      this.apps.push({ direct: bus });
      this.bus = bus;
    }
    const driverProcess = await startDriver({ env: this.env({ home, bus }), logPath });
    const app = { driverProcess, logPath, driver: null, page: null };
    this.apps.push(app);
    app.driver = await within(openSession(driverProcess.url, realpathSync(BINARY), args), 90000, 'opening a session');
    app.page = page(app.driver);
    await app.page.waitHome();
    app.pid = () => this.appPid(driverProcess.pid);
    return app;
  }

  // The app's process among the driver's group (the driver starts it as its child).
  appPid(groupId) {
    const binary = realpathSync(BINARY);
    return groupMembers(groupId).find((pid) => {
      const argv0 = commandLine(pid)[0];
      try {
        return argv0 && realpathSync(argv0) === binary;
      } catch {
        return false;
      }
    }) ?? null;
  }

  async closeApp(app) {
    const index = this.apps.indexOf(app);
    if (index >= 0) this.apps.splice(index, 1);
    if (app.driver) {
      try {
        await within(app.driver.quit(), 15000, 'ending the session');
      } catch {
        // the group is ended below in any case
      }
    }
    await app.driverProcess.stop();
  }

  // Starts the binary itself, without a driver and without automation, as a user does.
  async launchDirect({ home = this.home, args = [] } = {}) {
    if (!existsSync(BINARY)) throw new Error(`no app binary at ${BINARY} (set KELDRANE_BINARY)`);
    const logPath = this.logPath('app');
    const handle = await startGroup(BINARY, args, { env: this.env({ home, automation: false }), logPath, capture: true });
    this.apps.push({ direct: handle, logPath });
    return handle;
  }

  // The texts of the app's visible native dialogs (needs openApp({ accessibility: true })).
  async dialogTexts() {
    if (!this.bus) throw new Error('no accessibility: open the app with { accessibility: true }');
    return dialogTexts(this.env({ bus: this.bus }), 'keldrane');
  }

  async screenshot(suffix = '') {
    const path = join(OUTPUT, `${this.name}${suffix}.png`);
    await screenshotScreen(this.display, path);
    if (suffix === '') this.finalShot = path;
    return path;
  }

  logTail(lines = 40) {
    const tails = [];
    for (let i = 1; i <= this.launches; i++) {
      for (const what of ['driver', 'app', 'bus']) {
        const path = join(LOGS, `${this.name}-${i}-${what}.log`);
        if (!existsSync(path)) continue;
        const text = readFileSync(path, 'utf8').split('\n').slice(-lines).join('\n');
        tails.push(`--- ${path}\n${text}`);
      }
    }
    return tails.join('\n');
  }

  async finish() {
    try {
      if (!this.finalShot) await this.screenshot();
    } catch (error) {
      console.error(`[${this.name}] no screenshot: ${error.message}`);
    }
    for (const app of [...this.apps].reverse()) {
      if (app.direct) await app.direct.stop();
      else await this.closeApp(app);
    }
    this.apps = [];
    await sleep(50);
    rmSync(this.root, { recursive: true, force: true });
  }
}

export function journey(name, fn, { timeoutMs = 240000 } = {}) {
  test(name, { timeout: timeoutMs }, async (t) => {
    const display = await sharedDisplay();
    const j = new Journey(name, display);
    try {
      await fn(j, t);
    } catch (error) {
      const logs = j.logTail();
      if (logs) console.error(`[${name}] failed; last lines of its logs:\n${logs}`);
      throw error;
    } finally {
      await j.finish();
    }
  });
}
