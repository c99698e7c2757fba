// Loading a folder shows every English key against every file: a tick where the file's object
// holds the key, a cross where it does not, and beneath each file's name how many it lacks.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { journey, MAIN_WINDOW, REPO } from '../lib/journey.mjs';
import { copyFolder, countText, expectedTable, stripFirstExport, writeFolder } from '../lib/fixtures.mjs';
import { CROSS, TICK } from '../lib/page.mjs';
import { decodePng, huesIn } from '../lib/png.mjs';

// The shared corpus sits beside the repository, in development and in CI alike.
const REAL_DRIFT = join(REPO, '..', 'shared', 'corpus', 'real-drift');

const lines = (...body) => ['export default {', ...body, '}', ''].join('\n');

// Four files with gaps. Names whose byte order differs from both a locale's order and a
// case-blind one (En_AU.js sorts first by bytes only); English keys that are not in
// alphabetical order, two of them numeric (JavaScript puts those first, ascending); a
// dotted key written quoted; "title" in de_DE.js and fr_FR.js only inside longer keys.
const FOUR_FILES = {
  'en_US.js': lines("zebra:'Zebra',", "greeting:'Hello',", "title:'Title',", "'home.title':'Home',", "farewell:'Goodbye',", "'10':'ten',", "'2':'two',"),
  'de_DE.js': lines("subtitle:'Untertitel',", "greeting:'Hallo',", "'10':'zehn',"),
  'fr_FR.js': lines("zebra:'Zèbre',", "'home.title':'Accueil',", "farewell:'Au revoir',"),
  'En_AU.js': lines("zebra:'Zebra',", "greeting:'G\\'day',", "'2':'two',"),
};

// Read off the files above by hand: one line per row, marks in the column order.
const FOUR_COLUMNS = ['En_AU.js', 'de_DE.js', 'en_US.js', 'fr_FR.js'];
const FOUR_ROWS = [
  ['2', 'two', [TICK, CROSS, TICK, CROSS]],
  ['10', 'ten', [CROSS, TICK, TICK, CROSS]],
  ['zebra', 'Zebra', [TICK, CROSS, TICK, TICK]],
  ['greeting', 'Hello', [TICK, TICK, TICK, CROSS]],
  ['title', 'Title', [CROSS, CROSS, TICK, CROSS]],
  ['home.title', 'Home', [CROSS, CROSS, TICK, TICK]],
  ['farewell', 'Goodbye', [CROSS, CROSS, TICK, TICK]],
];

// Where a plain search of the text and the file's object disagree. de_DE.js lacks "title",
// "save", "home.title" and "monday" but holds each as text: inside a longer key, inside a
// value, inside comments. fr_FR.js holds "title", "save", "home.title" and "don't" written
// double-quoted, with an escape in an identifier, quoted with a dot, and with an escaped quote.
// it_IT.js puts a semicolon after its brace, so it is no object and is searched as text.
const RULE_FILES = {
  'en_US.js': lines(
    "title: 'Title',",
    "subtitle: 'Subtitle',",
    "greeting: 'Hello',",
    "save: 'Save',",
    "'home.title': 'Home',",
    "'don\\'t': \"Don't\",",
    "monday: 'Monday',",
  ),
  'de_DE.js': lines(
    "subtitle: 'Untertitel',",
    "greeting: 'Hallo, save me',",
    '// home.title: noch offen',
    "/* monday: 'Montag', */",
  ),
  'fr_FR.js': lines("\"title\": 'Titre',", "\\u0073ave: 'Enregistrer',", "'home.title': 'Accueil',", "'don\\'t': 'Ne pas',"),
  'it_IT.js': lines("title: 'Titolo',", "subtitle: 'Sottotitolo',").replace(/}\n$/, '};\n'),
};
const RULE_COLUMNS = ['de_DE.js', 'en_US.js', 'fr_FR.js', 'it_IT.js'];
const RULE_ROWS = [
  ['title', [CROSS, TICK, TICK, TICK]],
  ['subtitle', [TICK, TICK, CROSS, TICK]],
  ['greeting', [TICK, TICK, CROSS, CROSS]],
  ['save', [CROSS, TICK, TICK, CROSS]],
  ['home.title', [CROSS, TICK, TICK, CROSS]],
  ["don't", [CROSS, TICK, TICK, CROSS]],
  ['monday', [CROSS, TICK, CROSS, CROSS]],
];
// The cells above where a plain search of the text says the opposite of the object.
const OLD_RULE_WRONG = { 'de_DE.js': ['title', 'save', 'home.title', 'monday'], 'fr_FR.js': ['save', "don't"] };

// Marks, header counts and warnings of a loaded table against the independent computation.
function assertAgrees(table, expected, what) {
  assert.deepEqual(table.rows.map((r) => r.key), expected.keys, `${what}: rows follow the English object, in its order`);
  for (const [c, name] of expected.columns.entries()) {
    const crosses = table.rows.filter((r) => r.marks[c] === CROSS).map((r) => r.key);
    assert.deepEqual(crosses, expected.missing[name], `${what}: crosses of ${name}`);
    assert.ok(table.rows.every((r) => r.marks[c] === CROSS || r.marks[c] === TICK), `${what}: a cell of ${name} is neither mark`);
  }
  assert.deepEqual(
    table.files.map((f) => f.count),
    expected.columns.map((name) => countText(expected.missing[name])),
    `${what}: what each header says beneath its file's name`,
  );
}

// Each mark's box, in the web view's pixels, with the mark it shows, and the view's size.
const markBoxes = (driver) =>
  driver.executeScript(() => ({
    view: { width: innerWidth, height: innerHeight, ratio: devicePixelRatio },
    boxes: [...document.querySelectorAll('[role="table"] [role="cell"] p')].map((p) => {
      const rect = p.getBoundingClientRect();
      return { mark: p.textContent, left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom };
    }),
  }));

// Looks at the screen as a person would: inside each tick mostly green, inside each cross
// mostly red. A mark drawn as an empty box or in black and white has neither. The web view
// fills the window below its menu bar, so its place on the screen follows from the window's.
async function assertMarkColours(j, driver) {
  const [window] = await j.x.waitWindows(MAIN_WINDOW);
  const frame = await j.x.geometry(window);
  const { view, boxes } = await markBoxes(driver);
  const path = await j.screenshot('-marks');
  const image = decodePng(readFileSync(path));
  assert.equal(view.ratio, 1, 'one screen pixel per page pixel');
  const origin = { x: frame.x + frame.width - view.width, y: frame.y + frame.height - view.height };
  assert.ok(boxes.some((b) => b.mark === TICK) && boxes.some((b) => b.mark === CROSS), 'ticks and crosses in view');
  for (const box of boxes) {
    const hues = huesIn(image, { left: origin.x + box.left, top: origin.y + box.top, right: origin.x + box.right, bottom: origin.y + box.bottom });
    const [wanted, other] = box.mark === TICK ? ['green', 'red'] : ['red', 'green'];
    const seen = `${box.mark} at ${Math.round(box.left)},${Math.round(box.top)} of the view at ${origin.x},${origin.y}: ${JSON.stringify(hues)} (picture ${path})`;
    assert.ok(hues[wanted] >= 0.1 * hues.pixels, `too little ${wanted} in ${seen}`);
    assert.ok(hues[wanted] >= 9 * hues[other], `not mostly ${wanted} in ${seen}`);
  }
}

// Scrolled to the far right (and down), each drawn row keeps its number and key at the box's
// left edge, with the row's own marks right beside the key, up to the last file's column.
function farRight(done) {
  const table = document.querySelector('[role="table"]');
  const box = table.parentElement;
  box.scrollTop = 2000;
  box.scrollLeft = box.scrollWidth - box.clientWidth;
  requestAnimationFrame(() =>
    requestAnimationFrame(() => {
      const rect = (element) => element.getBoundingClientRect();
      const boxRect = rect(box);
      const viewRight = boxRect.left + box.clientLeft + box.clientWidth;
      const header = table.querySelector('[role="row"][aria-rowindex="1"]');
      const headers = [...header.querySelectorAll('[role="columnheader"]')];
      const lastColumn = table.getAttribute('aria-colcount');
      const rowAt = (y) => document.elementFromPoint(boxRect.left + 5, y)?.closest('[role="row"]');
      const rows = [...table.querySelectorAll('[role="row"]')]
        .slice(1)
        .filter((row) => rect(row).top > rect(header).bottom && rect(row).bottom < boxRect.bottom - 20);
      done({
        scrolled: [box.scrollTop, box.scrollLeft, box.scrollWidth - box.clientWidth],
        boxTop: Math.round(boxRect.top),
        boxLeft: Math.round(boxRect.left),
        headerTops: headers.map((th) => Math.round(rect(th).top)),
        offsets: rows.length === 0 ? [] : headers.slice(2).map((th) => Math.round(rect(th).left - rect(rows[0].querySelector(`[aria-colindex="${th.getAttribute('aria-colindex')}"]`)).left)),
        rows: rows.map((row) => {
          const number = row.querySelector('[aria-colindex="1"]');
          const key = row.querySelector('[role="rowheader"]');
          const middle = (rect(key).top + rect(key).bottom) / 2;
          // What a person sees just right of the key, and where the last file's mark is drawn.
          const beside = document.elementFromPoint(rect(key).right + 3, middle)?.closest('[role="cell"]');
          const last = row.querySelector(`[aria-colindex="${lastColumn}"]`);
          const lastSeen = last && document.elementFromPoint((rect(last).left + rect(last).right) / 2, middle)?.closest('[role="cell"]') === last;
          return {
            key: key.textContent,
            seenRow: rowAt(middle) === row,
            numberLeft: Math.round(rect(number).left),
            numberRight: Math.round(rect(number).right),
            keyLeft: Math.round(rect(key).left),
            besideColumn: beside && beside.closest('[role="row"]') === row ? Number(beside.getAttribute('aria-colindex')) : null,
            lastSeen,
            lastRightGap: last ? Math.round(viewRight - rect(last).right) : null,
          };
        }),
        lastColumn,
      });
    }),
  );
}

journey('01-table', async (j) => {
  const { page, driver } = await j.openApp();

  // Before any load there is no table.
  assert.equal(await page.readTable(), null, 'a table shows before any folder was loaded');

  const small = writeFolder(j.path('site', 'locales'), FOUR_FILES);
  await page.loadFolder(small);
  const four = await page.waitColumns(FOUR_COLUMNS);
  assert.deepEqual(four.rows.map((r) => [r.key, r.tip, r.marks]), FOUR_ROWS, 'rows, tooltips or marks of the four-file folder');
  assert.deepEqual(four.rows.map((r) => r.number), FOUR_ROWS.map((_, i) => String(i + 1)), 'row numbers');
  assert.deepEqual(four.files.map((f) => f.count), ['4 missing', '5 missing', 'complete', '4 missing']);
  // The independent computation agrees with the hand-written table (a check of the check).
  const fourComputed = expectedTable(small);
  assert.deepEqual(fourComputed.columns, FOUR_COLUMNS);
  assertAgrees(four, fourComputed, 'four files');

  // Each false tick of a plain search is a cross now, and keys written quoted or escaped are ticks.
  const rule = writeFolder(j.path('rule', 'locales'), RULE_FILES);
  const ruleComputed = expectedTable(rule);
  for (const [name, keys] of Object.entries(OLD_RULE_WRONG)) {
    const text = stripFirstExport(RULE_FILES[name]);
    for (const key of keys) assert.notEqual(text.includes(key), !ruleComputed.missing[name].includes(key), `${key} in ${name} shows no difference`);
  }
  await page.loadFolder(rule);
  const shown = await page.waitColumns(RULE_COLUMNS);
  assert.deepEqual(shown.rows.map((r) => [r.key, r.marks]), RULE_ROWS, 'marks where a plain search is wrong');
  assertAgrees(shown, ruleComputed, 'the rule folder');
  // The file that is no object says why beside its name; the others carry no warning.
  assert.equal(ruleComputed.reads['it_IT.js'].reason, "line 4, column 2: invalid character ';'");
  const warnings = Object.fromEntries(shown.files.map((f) => [f.name, f.warning]));
  assert.ok(warnings['it_IT.js']?.endsWith(`: ${ruleComputed.reads['it_IT.js'].reason}`), `the warning of it_IT.js: ${warnings['it_IT.js']}`);
  assert.deepEqual(RULE_COLUMNS.filter((name) => warnings[name] !== null), ['it_IT.js'], 'warnings on files read as objects');
  const sign = await driver.executeScript(() => document.querySelector('[role="columnheader"] [role="img"]')?.textContent);
  assert.equal(sign, '\u26A0', 'the warning sign');

  await assertMarkColours(j, driver);

  // The real folder: 36 languages, 760 English keys, years of drift.
  const real = copyFolder(REAL_DRIFT, j.path('real-drift'));
  const expected = expectedTable(real);
  assert.equal(expected.columns.length, 36);
  assert.equal(expected.keys.length, 760);
  await page.loadFolder(real);
  const big = await page.waitColumns(expected.columns, 120000);
  assertAgrees(big, expected, 'the real folder');
  // The folder really drifts, English holds every key of its own, and every file is an object.
  assert.ok(expected.columns.some((name) => expected.missing[name].length > 100), 'the real folder shows drift');
  assert.equal(expected.missing['en_US.js'].length, 0);
  assert.deepEqual(big.files.filter((f) => f.warning !== null).map((f) => f.name), [], 'warnings on the real folder');

  // Scrolled to the far right and down: the header row stays at the top of the box, each file
  // name above its own column, and each row's key at the left edge beside its own marks.
  const seen = await driver.executeAsyncScript(farRight);
  const context = JSON.stringify(seen);
  const [top, left, widest] = seen.scrolled;
  assert.ok(top === 2000 && left === widest && widest > 1000, `the table's box scrolls both ways: ${context}`);
  assert.ok(seen.headerTops.every((at) => at === seen.boxTop), `header row pinned: ${context}`);
  assert.ok(seen.offsets.length > 0, `file columns in view: ${context}`);
  assert.deepEqual(seen.offsets, seen.offsets.map(() => 0), `file names above their own columns: ${context}`);
  assert.ok(seen.rows.length >= 5, `rows in view: ${context}`);
  for (const row of seen.rows) {
    const where = `row of ${row.key}: ${JSON.stringify(row)}`;
    assert.ok(expected.keys.includes(row.key), where);
    assert.ok(row.seenRow, `the row's number is not what shows at the left edge: ${where}`);
    assert.equal(row.numberLeft, seen.boxLeft, `row number at the left edge: ${where}`);
    assert.equal(row.keyLeft, row.numberRight, `key beside the row number: ${where}`);
    assert.ok(row.besideColumn >= 3, `a mark of the row right beside its key: ${where}`);
    assert.ok(row.lastSeen && Math.abs(row.lastRightGap) <= 1, `the last file's mark of the row at the right edge: ${where}`);
  }
});
