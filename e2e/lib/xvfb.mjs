// A virtual X server on a display that the server picks itself (-displayfd), so that
// several suites on one machine never collide.
import { existsSync } from 'node:fs';
import { startGroup } from './processes.mjs';

export const SCREEN = { width: 1280, height: 1024 };

export async function startXvfb({ logPath } = {}) {
  const server = await startGroup(
    '/usr/bin/Xvfb',
    ['-displayfd', '3', '-screen', '0', `${SCREEN.width}x${SCREEN.height}x24`, '-nolisten', 'tcp', '-noreset'],
    { logPath, extraFds: ['pipe'] },
  );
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
      reject(new Error(`Xvfb exited before reporting a display (code ${code}, signal ${signal})`));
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
