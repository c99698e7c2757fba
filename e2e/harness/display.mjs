// A virtual X server on a display that the server picks itself (-displayfd), so that
// several suites on one machine never collide. -noreset: by default the server resets when
// its last client leaves (a short-lived X tool such as xdotool), and a client connecting
// during that reset is refused.
import { existsSync } from 'node:fs';
import { run, startGroup } from './processes.mjs';

const SCREEN = '1280x1024x24';

export async function startXvfb({ logPath } = {}) {
  const server = await startGroup(
    '/usr/bin/Xvfb',
    ['-displayfd', '3', '-screen', '0', SCREEN, '-nolisten', 'tcp', '-noreset'],
    { logPath, capture: true, extraFds: ['pipe'] },
  );
  const said = () => server.output.stderr.trim().split('\n').slice(-5).join('\n');
  const displayPipe = server.child.stdio[3];
  let text = '';
  const number = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('Xvfb did not report its display within 20 s')), 20000);
    displayPipe.on('data', (chunk) => {
      text += chunk.toString();
      const match = /^(\d+)\n/.exec(text);
      if (match) {
        clearTimeout(timer);
        resolve(Number(match[1]));
      }
    });
    server.exited.then(({ code, signal }) => {
      clearTimeout(timer);
      reject(new Error(`Xvfb exited before reporting a display (code ${code}, signal ${signal}): ${said()}`));
    });
  }).catch(async (error) => {
    await server.stop();
    throw error;
  });
  displayPipe.destroy();
  const display = `:${number}`;
  if (!existsSync(`/tmp/.X11-unix/X${number}`)) {
    await server.stop();
    throw new Error(`Xvfb reported display ${display} but its socket is missing`);
  }
  return { display, number, pid: server.pid, server, stop: () => server.stop() };
}

// Saves the whole screen as an 8-bit RGB PNG: the main window and any native dialog above it.
export async function screenshot(display, path) {
  const env = { ...process.env, DISPLAY: display };
  const result = await run('/usr/bin/import', ['-silent', '-window', 'root', `png24:${path}`], { env, timeoutMs: 30000 });
  if (result.code !== 0) {
    throw new Error(`import of the screen of ${display} failed: ${result.stderr.trim() || (result.timedOut ? 'timed out' : `status ${result.code}`)}`);
  }
  return path;
}
