// The environment an app under test gets: nothing of ours but PATH, its own HOME and XDG
// folders below `root`, the X11 backend on `display`, and no GPU compositing (there is none
// under Xvfb). Without a session bus the toolkit is told not to look for the accessibility
// bus; with one it exposes its widgets to the accessibility tree.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';

export function appEnv({ display, root, automation = true, busAddress = null }) {
  const dir = (...parts) => {
    const path = join(root, ...parts);
    mkdirSync(path, { recursive: true });
    return path;
  };
  const env = {
    PATH: process.env.PATH ?? '/usr/bin:/bin',
    LANG: 'C.UTF-8',
    DISPLAY: display,
    HOME: dir('home'),
    XDG_RUNTIME_DIR: dir('runtime'),
    XDG_CACHE_HOME: dir('xdg', 'cache'),
    XDG_CONFIG_HOME: dir('xdg', 'config'),
    XDG_DATA_HOME: dir('xdg', 'data'),
    GDK_BACKEND: 'x11',
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
  };
  if (busAddress) env.DBUS_SESSION_BUS_ADDRESS = busAddress;
  else env.NO_AT_BRIDGE = '1';
  if (automation) env.KELDRANE_AUTOMATION = '1';
  return env;
}
