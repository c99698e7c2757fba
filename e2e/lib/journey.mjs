// One journey = one test with its own temporary HOME, folders, driver and app. One virtual
// X server serves the whole run. Whatever a journey starts is ended when it finishes, pass
// or fail, and a picture of the screen in its final state is saved under build/e2e/.
import { after, test } from 'node:test';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { screenshot, startXvfb } from '../harness/display.mjs';
import { openApp } from '../harness/driver.mjs';
import { appEnv } from '../harness/environment.mjs';
import { BINARY, outputOf, REPO, requireBinary } from '../harness/paths.mjs';
import { sleep, startGroup } from '../harness/processes.mjs';
import { dialogTexts, startSessionBus } from './a11y.mjs';
import { page } from './page.mjs';
import { xtools } from './xdo.mjs';

export { BINARY, REPO };
export const OUTPUT = outputOf('e2e');
export const LOGS = join(OUTPUT, 'logs');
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

  env({ automation = true, bus = null } = {}) {
    return appEnv({ display: this.display, root: this.root, automation, busAddress: bus?.address });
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
  async openApp({ accessibility = false, args = [] } = {}) {
    requireBinary();
    let bus = null;
    if (accessibility) {
      bus = await startSessionBus({ env: this.env(), logPath: this.logPath('bus') });
      this.apps.push({ direct: bus });
      this.bus = bus;
    }
    const app = await openApp({ binary: BINARY, args, env: this.env({ bus }), logPath: this.logPath('driver') });
    this.apps.push(app);
    app.page = page(app.driver);
    await app.page.waitHome();
    return app;
  }

  async closeApp(app) {
    const index = this.apps.indexOf(app);
    if (index >= 0) this.apps.splice(index, 1);
    await app.close();
  }

  // Starts the binary itself, without a driver and without automation, as a user does.
  async launchDirect({ args = [] } = {}) {
    requireBinary();
    const logPath = this.logPath('app');
    const handle = await startGroup(BINARY, args, { env: this.env({ automation: false }), logPath, capture: true });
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
    await screenshot(this.display, path);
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
