// What the benchmark does in the page: type the folder into the home view and press
// "Add Folder" as a user would, then read the page's own User Timing measures of that load.
import { byButton, FOLDER_INPUT, typeInto, waitHome } from '../../harness/home.mjs';

export { waitHome };

export const MEASURES = {
  load: 'keldrane:load',
  host: 'keldrane:host ReadKeyTableHandler',
  transfer: 'keldrane:transfer ReadKeyTableHandler',
  draw: 'keldrane:draw',
};

export async function typeFolder(driver, path) {
  await typeInto(await driver.findElement(FOLDER_INPUT), path);
}

// Clears the page's marks and measures, and starts a 16 ms ticker whose longest gap between
// two ticks is the longest time the page's main thread could not answer. The press itself is
// noted too, so that a build that does not record the load yet still gets a figure.
export async function prepare(driver) {
  await driver.executeScript(() => {
    performance.clearMarks();
    performance.clearMeasures();
    const bench = { last: performance.now(), maxGap: 0, pressedAt: null, paintedAt: null };
    if (window.__bench) clearInterval(window.__bench.timer);
    window.__bench = bench;
    bench.timer = setInterval(() => {
      const now = performance.now();
      bench.maxGap = Math.max(bench.maxGap, now - bench.last);
      bench.last = now;
    }, 16);
    const onClick = (event) => {
      if (event.target.closest?.('button')?.textContent.trim() === 'Add Folder') {
        bench.pressedAt = performance.now();
        window.removeEventListener('click', onClick, true);
      }
    };
    window.addEventListener('click', onClick, true);
  });
}

export async function press(driver) {
  await (await driver.findElement(byButton('Add Folder'))).click();
}

// Waits for a new `keldrane:load` measure. Without one (a build that does not record it),
// and when no table showed before the press, waits for a table of one column per file (and
// two for the row numbers and keys) and notes the frame after it.
export async function waitLoaded(driver, columns, timeoutMs, { tableMayShow = true } = {}) {
  const outcome = await driver.executeAsyncScript(
    (loadName, headerCount, timeout, watchTable, done) => {
      const bench = window.__bench;
      const started = performance.now();
      let seenTable = false;
      const check = () => {
        if (performance.getEntriesByName(loadName, 'measure').length > 0) return done({ ok: true });
        const alert = document.querySelector('.alert-error');
        if (alert) return done({ ok: false, reason: `the page says: ${alert.textContent}` });
        const table = document.querySelector('[role="table"]');
        if (watchTable && !seenTable && table && Number(table.getAttribute('aria-colcount')) === headerCount) {
          seenTable = true;
          requestAnimationFrame(() => requestAnimationFrame(() => {
            bench.paintedAt = performance.now();
          }));
        }
        // Once the table has painted, give the page a moment to record the load after all.
        if (bench.paintedAt !== null && performance.now() - bench.paintedAt > 1000) return done({ ok: true });
        if (performance.now() - started > timeout) return done({ ok: false, reason: `no table within ${timeout} ms` });
        setTimeout(check, 10);
      };
      check();
    },
    MEASURES.load,
    columns + 2,
    timeoutMs,
    tableMayShow,
  );
  if (!outcome.ok) throw new Error(outcome.reason);
}

// The latest duration of each measure (null where the build records none), the page's
// longest stall, the press-to-painted time seen from outside for builds without the load, and
// how many cells of the table the document holds.
export async function collect(driver) {
  return driver.executeScript((names) => {
    const bench = window.__bench;
    clearInterval(bench.timer);
    const now = performance.now();
    const result = {};
    for (const [field, name] of Object.entries(names)) {
      const entries = performance.getEntriesByName(name, 'measure');
      result[field] = entries.length > 0 ? entries[entries.length - 1].duration : null;
    }
    result.maxGap = Math.max(bench.maxGap, now - bench.last);
    result.cells = document.querySelectorAll(
      '[role="table"] [role="cell"], [role="table"] [role="rowheader"], [role="table"] [role="columnheader"]',
    ).length;
    result.seenLoad = bench.pressedAt !== null && bench.paintedAt !== null ? bench.paintedAt - bench.pressedAt : null;
    return result;
  }, MEASURES);
}
