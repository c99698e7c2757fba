// Native windows, found and driven as a user would: through xdotool and the X tools.
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { run, sleep } from '../harness/processes.mjs';

const CLOSER = join(dirname(fileURLToPath(import.meta.url)), '..', 'tools', 'close_window.py');

export function xtools(display) {
  const env = { ...process.env, DISPLAY: display };
  const xdotool = async (args, timeoutMs = 15000) => {
    const result = await run('/usr/bin/xdotool', args, { env, timeoutMs });
    return result;
  };

  return {
    // Visible windows whose name matches the regular expression `pattern` (xdotool's own
    // search), waiting up to `timeoutMs` for at least one to appear.
    async waitWindows(pattern, { timeoutMs = 20000 } = {}) {
      const result = await xdotool(['search', '--sync', '--onlyvisible', '--name', pattern], timeoutMs);
      if (result.timedOut) throw new Error(`no visible window named /${pattern}/ appeared within ${timeoutMs} ms`);
      const ids = result.stdout.split('\n').filter(Boolean).map(Number);
      if (!ids.length) throw new Error(`xdotool search /${pattern}/ failed: ${result.stderr.trim()}`);
      return ids;
    },

    // Visible windows whose name matches, now, without waiting.
    async visibleWindows(pattern) {
      const result = await xdotool(['search', '--onlyvisible', '--name', pattern]);
      return result.stdout.split('\n').filter(Boolean).map(Number);
    },

    async windowName(id) {
      const result = await xdotool(['getwindowname', String(id)]);
      if (result.code !== 0) throw new Error(`getwindowname ${id}: ${result.stderr.trim()}`);
      return result.stdout.replace(/\n$/, '');
    },

    async windowPid(id) {
      const result = await xdotool(['getwindowpid', String(id)]);
      return result.code === 0 ? Number(result.stdout.trim()) : null;
    },

    async geometry(id) {
      const result = await run('/usr/bin/xwininfo', ['-id', String(id)], { env });
      if (result.code !== 0) throw new Error(`xwininfo ${id}: ${result.stderr.trim()}`);
      const number = (label) => Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(result.stdout)?.[1]);
      return {
        x: number('Absolute upper-left X'),
        y: number('Absolute upper-left Y'),
        width: number('Width'),
        height: number('Height'),
        viewable: /Map State:\s+IsViewable/.test(result.stdout),
      };
    },

    async isViewable(id) {
      const result = await run('/usr/bin/xwininfo', ['-id', String(id)], { env });
      return result.code === 0 && /Map State:\s+IsViewable/.test(result.stdout);
    },

    // Gives the window the keyboard focus (no window manager runs: this sets the X input
    // focus itself) and then types keys into it with real key events.
    async focusAndType(id, ...keys) {
      const focus = await xdotool(['windowfocus', '--sync', String(id)]);
      if (focus.code !== 0) throw new Error(`windowfocus ${id}: ${focus.stderr.trim()}`);
      await sleep(100);
      for (const key of keys) {
        const typed = await xdotool(['key', '--clearmodifiers', key]);
        if (typed.code !== 0) throw new Error(`key ${key}: ${typed.stderr.trim()}`);
        await sleep(100);
      }
    },

    // Gives the window the keyboard focus and types `text` into it, character by character.
    async typeText(id, text) {
      const focus = await xdotool(['windowfocus', '--sync', String(id)]);
      if (focus.code !== 0) throw new Error(`windowfocus ${id}: ${focus.stderr.trim()}`);
      await sleep(100);
      const typed = await xdotool(['type', '--delay', '30', '--', text], 60000);
      if (typed.code !== 0) throw new Error(`type ${JSON.stringify(text)}: ${typed.stderr.trim()}`);
      await sleep(100);
    },

    // Sizes the window's outer frame (there is no window manager to add a frame of its own).
    async resize(id, width, height) {
      const sized = await xdotool(['windowsize', '--sync', String(id), String(width), String(height)], 20000);
      if (sized.code !== 0) throw new Error(`windowsize ${id}: ${sized.stderr.trim()}`);
    },

    // What a window manager does when the user presses the window's close button.
    async close(id) {
      const closed = await run('/usr/bin/python3', [CLOSER, String(id)], { env });
      if (closed.code !== 0) throw new Error(`closing window ${id}: ${closed.stderr.trim() || `status ${closed.code}`}`);
    },

    async click(x, y) {
      const result = await xdotool(['mousemove', '--sync', String(x), String(y), 'click', '1']);
      if (result.code !== 0) throw new Error(`click at ${x},${y}: ${result.stderr.trim()}`);
    },

    // Waits until no visible window matches any more.
    async waitGone(pattern, { timeoutMs = 20000 } = {}) {
      const deadline = Date.now() + timeoutMs;
      for (;;) {
        if (!(await this.visibleWindows(pattern)).length) return;
        if (Date.now() > deadline) throw new Error(`window /${pattern}/ still visible after ${timeoutMs} ms`);
        await sleep(100);
      }
    },
  };
}
