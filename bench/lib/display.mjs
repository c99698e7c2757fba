// A virtual X server on a display it picks itself (-displayfd), so the benchmark never
// collides with another server on the machine.
import { startGroup } from './processes.mjs';

export async function startXvfb({ logPath }) {
  const server = await startGroup(
    '/usr/bin/Xvfb',
    ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp', '-noreset'],
    { logPath, extraFds: ['pipe'] },
  );
  try {
    const number = await new Promise((resolve, reject) => {
      let text = '';
      const timer = setTimeout(() => reject(new Error('Xvfb did not report its display within 20 s')), 20000);
      server.child.stdio[3].on('data', (chunk) => {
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
    });
    server.child.stdio[3].destroy();
    return { display: `:${number}`, stop: () => server.stop() };
  } catch (error) {
    await server.stop();
    throw error;
  }
}
