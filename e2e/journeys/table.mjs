// Loading a folder shows every key of the source file against every language file: a tick where
// the file's object holds the key, a cross where it does not, a warning sign where it holds the
// key but the host found a problem in its text, beneath each file's name how many it lacks and
// how many texts are to check; a file that cannot be read says so with a sign and no marks, and
// the folder's other entries are named under the table.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { journey, REPO } from '../lib/journey.mjs';
import { copyFolder, countText, expectedTable, pathText, stripFirstExport, writeFolder } from '../lib/fixtures.mjs';
import { CROSS, NEUTRAL, NO_ENTRY, TICK, WARNING } from '../lib/page.mjs';
import { assertMarkColours } from '../lib/marks.mjs';
import { checkedKeys, expectedCell, hostFindings } from '../lib/findings.mjs';

// The shared corpus sits beside the repository, in development and in CI alike.
const REAL_DRIFT = join(REPO, '..', 'shared', 'corpus', 'real-drift');

const lines = (...body) => ['export default {', ...body, '}', ''].join('\n');

// Four files with gaps, and a module beside them that is no language file. Names whose byte
// order differs from both a locale's order and a case-blind one (EN_AU.js sorts first by bytes
// only); English keys that are not in alphabetical order, two of them numeric (JavaScript puts
// those first, ascending); a key holding a dot, written quoted, which the table shows quoted
// ("home.title", one key, not title inside home); "title" in de_DE.js and fr_FR.js only inside
// longer keys.
const FOUR_FILES = {
  'en_US.js': lines("zebra:'Zebra',", "greeting:'Hello',", "title:'Title',", "'home.title':'Home',", "farewell:'Goodbye',", "'10':'ten',", "'2':'two',"),
  'de_DE.js': lines("subtitle:'Untertitel',", "greeting:'Hallo',", "'10':'zehn',"),
  'fr_FR.js': lines("zebra:'Zèbre',", "'home.title':'Accueil',", "farewell:'Au revoir',"),
  'EN_AU.js': lines("zebra:'Zebra',", "greeting:'G\\'day',", "'2':'two',"),
  'index.js': "export { default as en_US } from './en_US.js';\n",
};

// Read off the files above by hand: one line per row, marks in the column order.
const FOUR_COLUMNS = ['EN_AU.js', 'de_DE.js', 'en_US.js', 'fr_FR.js'];
const FOUR_ROWS = [
  ['2', 'two', [TICK, CROSS, TICK, CROSS]],
  ['10', 'ten', [CROSS, TICK, TICK, CROSS]],
  ['zebra', 'Zebra', [TICK, CROSS, TICK, TICK]],
  ['greeting', 'Hello', [TICK, TICK, TICK, CROSS]],
  ['title', 'Title', [CROSS, CROSS, TICK, CROSS]],
  ['"home.title"', 'Home', [CROSS, CROSS, TICK, TICK]],
  ['farewell', 'Goodbye', [CROSS, CROSS, TICK, TICK]],
];

// Where a plain search of the text and the file's object disagree. de_DE.js lacks "title",
// "save", "home.title" and "monday" but holds each as text: inside a longer key, inside a
// value, inside comments. fr_FR.js holds "title", "save", "home.title" and "don't" written
// double-quoted, with an escape in an identifier, quoted with a dot, and with an escaped quote.
// it_IT.js puts a semicolon after its brace, as modules do: it is an object all the same.
// pt_BR.js calls a function after its object, which no reader of data follows: it cannot be
// read, and shows no mark at all rather than a guess.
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
  'pt_BR.js': `${lines("title: 'Título',", "subtitle: 'Subtítulo',", "greeting: 'Olá',")}registerLocale('pt_BR');\n`,
};
const RULE_COLUMNS = ['de_DE.js', 'en_US.js', 'fr_FR.js', 'it_IT.js', 'pt_BR.js'];
const RULE_ROWS = [
  ['title', [CROSS, TICK, TICK, TICK, NEUTRAL]],
  ['subtitle', [TICK, TICK, CROSS, TICK, NEUTRAL]],
  ['greeting', [TICK, TICK, CROSS, CROSS, NEUTRAL]],
  ['save', [CROSS, TICK, TICK, CROSS, NEUTRAL]],
  ['"home.title"', [CROSS, TICK, TICK, CROSS, NEUTRAL]],
  ["don't", [CROSS, TICK, TICK, CROSS, NEUTRAL]],
  ['monday', [CROSS, TICK, CROSS, CROSS, NEUTRAL]],
];
// The cells above where a plain search of the text says the opposite of the object.
const OLD_RULE_WRONG = { 'de_DE.js': ['title', 'save', 'home.title', 'monday'], 'fr_FR.js': ['save', "don't"] };

// Marks, header counts and signs of a loaded table against the independent computation of the
// gaps and the host's own check of the texts (`findings`, see lib/findings.mjs): a file node
// reads shows a cross where it lacks a key, a warning sign with the host's reasons where it holds
// the key and the host found a problem in its text, and a tick elsewhere; one it cannot read a
// dash in every row, "cannot be read" beneath its name and the sign with its reason.
function assertAgrees(table, expected, findings, what) {
  assert.deepEqual(table.rows.map((r) => r.key), expected.keys, `${what}: rows follow the source object, in its order`);
  assert.deepEqual(table.headers.slice(2), expected.columns, `${what}: the columns`);
  for (const [c, name] of expected.columns.entries()) {
    if (expected.unreadable[name] !== undefined) {
      assert.ok(table.rows.every((r) => r.marks[c] === NEUTRAL), `${what}: a cell of ${name}, which cannot be read, shows a mark`);
      assert.ok(table.rows.every((r) => r.labels[c] === `${name} cannot be read`), `${what}: what the cells of ${name} say`);
      assert.match(table.files[c].warning ?? '', new RegExp(`^Cannot be read: ${name.replace('.', '\\.')}, line \\d+, column \\d+: `), `${what}: the sign of ${name}`);
      continue;
    }
    // The host's check reads the same gaps as node, and finds problems only in texts the file holds.
    assert.deepEqual(findings.files[name].missing, expected.missing[name], `${what}: the gaps the host's check finds in ${name}`);
    const flagged = [...findings.files[name].problems.keys()];
    assert.deepEqual(flagged.filter((key) => !expected.keys.includes(key) || expected.missing[name].includes(key)), [], `${what}: problems of ${name} in no text it holds`);
    const crosses = table.rows.filter((r) => r.marks[c] === CROSS).map((r) => r.key);
    assert.deepEqual(crosses, expected.missing[name], `${what}: crosses of ${name}`);
    const warnings = table.rows.filter((r) => r.marks[c] === WARNING).map((r) => r.key);
    assert.deepEqual(warnings, checkedKeys(findings, name, expected.keys), `${what}: warning signs of ${name}`);
    const cells = expected.keys.map((key) => expectedCell(findings, name, key, expected.missing[name]));
    assert.deepEqual(table.rows.map((r) => r.marks[c]), cells.map((cell) => cell.mark), `${what}: the marks of ${name}`);
    assert.deepEqual(table.rows.map((r) => r.labels[c]), cells.map((cell) => cell.label), `${what}: what the cells of ${name} say`);
    assert.equal(table.files[c].warning, null, `${what}: ${name} is read, yet carries a sign`);
  }
  assert.deepEqual(
    table.files.map((f) => f.count),
    expected.columns.map((name) => countText(expected.missing[name], expected.unreadable[name] === undefined ? checkedKeys(findings, name, expected.keys) : [])),
    `${what}: what each header says beneath its file's name`,
  );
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
  // A flat source has no section lines.
  assert.deepEqual(four.sections, [], 'section lines in a flat table');
  assert.equal(await page.othersLine(), 'Not language files: index.js');
  // The independent computation agrees with the hand-written table (a check of the check).
  const fourComputed = await expectedTable(small);
  assert.deepEqual(fourComputed.columns, FOUR_COLUMNS);
  assert.deepEqual(fourComputed.others, ['index.js']);
  assertAgrees(four, fourComputed, hostFindings(small, j.env()), 'four files');

  // Each false tick of a plain search is a cross now, and keys written quoted or escaped are ticks.
  const rule = writeFolder(j.path('rule', 'locales'), RULE_FILES);
  const ruleComputed = await expectedTable(rule);
  for (const [name, keys] of Object.entries(OLD_RULE_WRONG)) {
    const text = stripFirstExport(RULE_FILES[name]);
    for (const key of keys) {
      assert.notEqual(text.includes(key), !ruleComputed.missing[name].includes(pathText([key])), `${key} in ${name} shows no difference`);
    }
  }
  assert.deepEqual(Object.keys(ruleComputed.unreadable), ['pt_BR.js'], 'what node cannot read of the rule folder');
  await page.loadFolder(rule);
  const shown = await page.waitColumns(RULE_COLUMNS);
  assert.deepEqual(shown.rows.map((r) => [r.key, r.marks]), RULE_ROWS, 'marks where a plain search is wrong');
  assertAgrees(shown, ruleComputed, hostFindings(rule, j.env()), 'the rule folder');
  // The file that cannot be read says where and why in its sign; it is counted as neither.
  const portuguese = shown.files[RULE_COLUMNS.indexOf('pt_BR.js')];
  assert.equal(portuguese.count, 'cannot be read');
  assert.match(portuguese.warning, /^Cannot be read: pt_BR\.js, line 6, column 1: .*registerLocale/);
  const sign = await driver.executeScript(() => document.querySelector('[role="columnheader"] [role="img"]')?.textContent);
  assert.equal(sign, NO_ENTRY, 'the sign of a file that cannot be read');
  assert.equal(await page.othersLine(), null, 'a line of other entries where there are none');

  await assertMarkColours(j, driver, { signs: 1 });

  // The real folder: 36 languages, 760 English keys, years of drift.
  const real = copyFolder(REAL_DRIFT, j.path('real-drift'));
  const expected = await expectedTable(real);
  assert.equal(expected.columns.length, 36);
  assert.deepEqual(expected.unreadable, {}, 'node cannot read a file of the real folder');
  assert.equal(expected.keys.length, 760);
  await page.loadFolder(real);
  const big = await page.waitColumns(expected.columns, 120000);
  const realFindings = hostFindings(real, j.env());
  assertAgrees(big, expected, realFindings, 'the real folder');
  // The folder really drifts, English holds every key of its own, every file is an object, and
  // translations hold problems to check.
  assert.ok(expected.columns.some((name) => expected.missing[name].length > 100), 'the real folder shows drift');
  assert.ok(expected.columns.some((name) => checkedKeys(realFindings, name, expected.keys).length > 10), 'the real folder shows texts to check');
  assert.deepEqual(checkedKeys(realFindings, 'en_US.js', expected.keys), [], 'the source has texts to check against itself');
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

  // A text with a problem, brought into view among ticks and crosses: its warning sign is amber.
  const flaggedFile = expected.columns.find((name) => checkedKeys(realFindings, name, expected.keys).length > 0);
  const flaggedKey = checkedKeys(realFindings, flaggedFile, expected.keys)[0];
  assert.equal(await (await page.cell(flaggedKey, flaggedFile)).getText(), WARNING, `the mark of ${flaggedKey} in ${flaggedFile}`);
  await assertMarkColours(j, driver, { warnings: true, suffix: '-warnings' });
});
