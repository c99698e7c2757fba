// Loading a folder shows every English key against every file: ticks where a file's text
// holds the key, crosses where it does not.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { journey, REPO } from '../lib/journey.mjs';
import { copyFolder, expectedTable, writeFolder } from '../lib/fixtures.mjs';
import { CROSS, TICK } from '../lib/page.mjs';

// The shared corpus sits beside the repository, in development and in CI alike.
const REAL_DRIFT = join(REPO, '..', 'shared', 'corpus', 'real-drift');

// Four files with gaps. Names whose byte order differs from both a locale's order and a
// case-blind one (En_AU.js sorts first by bytes only); English keys that are not in
// alphabetical order, two of them numeric (JavaScript puts those first, ascending); a
// dotted key written quoted; "title" present in some files only inside longer keys.
const FOUR_FILES = {
  'en_US.js': [
    'export default {',
    "zebra:'Zebra',",
    "greeting:'Hello',",
    "title:'Title',",
    "'home.title':'Home',",
    "farewell:'Goodbye',",
    "'10':'ten',",
    "'2':'two',",
    '}',
    '',
  ].join('\n'),
  'de_DE.js': ['export default {', "subtitle:'Untertitel',", "greeting:'Hallo',", "'10':'zehn',", '}', ''].join('\n'),
  'fr_FR.js': ['export default {', "zebra:'Zèbre',", "'home.title':'Accueil',", "farewell:'Au revoir',", '}', ''].join('\n'),
  'En_AU.js': ['export default {', "zebra:'Zebra',", "greeting:'G\\'day',", "'2':'two',", '}', ''].join('\n'),
};

// Read off the files above by hand: one line per row, marks in the column order.
const EXPECTED_COLUMNS = ['En_AU.js', 'de_DE.js', 'en_US.js', 'fr_FR.js'];
const EXPECTED_ROWS = [
  ['2', 'two', [TICK, CROSS, TICK, CROSS]],
  ['10', 'ten', [CROSS, TICK, TICK, CROSS]],
  ['zebra', 'Zebra', [TICK, CROSS, TICK, TICK]],
  ['greeting', 'Hello', [TICK, TICK, TICK, CROSS]],
  ['title', 'Title', [CROSS, TICK, TICK, TICK]],
  ['home.title', 'Home', [CROSS, CROSS, TICK, TICK]],
  ['farewell', 'Goodbye', [CROSS, CROSS, TICK, TICK]],
];

journey('01-table', async (j) => {
  const { page, driver } = await j.openApp();

  // Before any load there is no table.
  assert.equal(await page.readTable(), null, 'a table shows before any folder was loaded');

  const small = writeFolder(j.path('site', 'locales'), FOUR_FILES);
  await page.loadFolder(small);
  const table = await page.waitColumns(EXPECTED_COLUMNS);
  assert.deepEqual(
    table.rows.map((r) => [r.key, r.tip, r.marks]),
    EXPECTED_ROWS,
    'rows, tooltips or marks of the four-file folder',
  );
  assert.deepEqual(table.rows.map((r) => r.number), EXPECTED_ROWS.map((_, i) => String(i + 1)), 'row numbers');

  // The independent computation agrees with the hand-written table (a check of the check).
  const computed = expectedTable(small);
  assert.deepEqual(computed.columns, EXPECTED_COLUMNS);
  assert.deepEqual(computed.keys, EXPECTED_ROWS.map((r) => r[0]));

  // The real folder: 36 languages, 760 English keys, years of drift.
  const real = copyFolder(REAL_DRIFT, j.path('real-drift'));
  const expected = expectedTable(real);
  assert.equal(expected.columns.length, 36);
  assert.equal(expected.keys.length, 760);
  await page.loadFolder(real);
  const big = await page.waitColumns(expected.columns, 120000);

  assert.deepEqual(big.rows.map((r) => r.key), expected.keys, 'rows follow the English object, in its order');
  const crosses = expected.columns.map((_, c) => big.rows.filter((r) => r.marks[c] === CROSS).length);
  const ticks = expected.columns.map((_, c) => big.rows.filter((r) => r.marks[c] === TICK).length);
  const wanted = expected.columns.map((name) => expected.missing[name].length);
  assert.deepEqual(
    Object.fromEntries(expected.columns.map((n, c) => [n, crosses[c]])),
    Object.fromEntries(expected.columns.map((n, c) => [n, wanted[c]])),
    'crosses per column',
  );
  assert.deepEqual(ticks.map((t, c) => t + crosses[c]), expected.columns.map(() => 760), 'every cell is a tick or a cross');
  // Not only the counts: each cross stands where the substring test misses the key.
  for (const [c, name] of expected.columns.entries()) {
    const shown = big.rows.filter((r) => r.marks[c] === CROSS).map((r) => r.key);
    assert.deepEqual(shown, expected.missing[name], `crosses of ${name}`);
  }
  // The folder really drifts, and English holds every key of its own.
  assert.ok(wanted.some((n) => n > 100), 'the real folder shows drift');
  assert.equal(expected.missing['en_US.js'].length, 0);

  // Scrolled down and sideways, the header row stays at the top of the table's box, each row's
  // number and key stay at its side, so a key stays beside its marks, and each file name still
  // stands above its own column.
  const pinned = await driver.executeAsyncScript((done) => {
    const table = document.querySelector('[role="table"]');
    const box = table.parentElement;
    box.scrollTop = 2000;
    box.scrollLeft = 1200;
    requestAnimationFrame(() =>
      requestAnimationFrame(() => {
        const rect = (element) => element.getBoundingClientRect();
        const boxRect = rect(box);
        const header = table.querySelector('[role="row"][aria-rowindex="1"]');
        const headers = [...header.querySelectorAll('[role="columnheader"]')];
        const rows = [...table.querySelectorAll('[role="row"]')].slice(1);
        const row = rows[Math.floor(rows.length / 2)];
        const cell = (column) => row.querySelector(`[aria-colindex="${column}"]`);
        done({
          scrolled: [box.scrollTop, box.scrollLeft],
          boxTop: Math.round(boxRect.top),
          boxLeft: Math.round(boxRect.left),
          headerTops: headers.map((th) => Math.round(rect(th).top)),
          numberLeft: Math.round(rect(cell(1)).left),
          numberRight: Math.round(rect(cell(1)).right),
          keyLeft: Math.round(rect(cell(2)).left),
          key: cell(2).textContent,
          offsets: headers.slice(2).map((th) => Math.round(rect(th).left - rect(cell(th.getAttribute('aria-colindex'))).left)),
        });
      }),
    );
  });
  const context = JSON.stringify(pinned);
  assert.deepEqual(pinned.scrolled, [2000, 1200], `the table's box scrolls both ways: ${context}`);
  assert.ok(pinned.headerTops.every((top) => top === pinned.boxTop), `header row pinned: ${context}`);
  assert.equal(pinned.numberLeft, pinned.boxLeft, `row numbers pinned at the side: ${context}`);
  assert.equal(pinned.keyLeft, pinned.numberRight, `keys pinned beside the row numbers: ${context}`);
  assert.ok(expected.keys.includes(pinned.key), `a key beside the marks: ${context}`);
  assert.ok(pinned.offsets.length > 0, `file columns in view: ${context}`);
  assert.deepEqual(pinned.offsets, pinned.offsets.map(() => 0), `file names above their own columns: ${context}`);
});
