// A real project's language folder: nested objects, CRLF line ends, `};`, a TypeScript module, a
// JSON file, a file that cannot be read and a README. The table shows a header line per section
// with its own count of gaps, folded and unfolded by the mouse and the keyboard; a gap inside a
// section is filled with one line in that section; a new dotted key makes its section in each
// file's own style.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { By, Key, until } from 'selenium-webdriver';
import { journey, MAIN_WINDOW } from '../lib/journey.mjs';
import { expectedTable, importedObject, leaves, pathText, snapshot, writeFolder } from '../lib/fixtures.mjs';
import { CELLS_INPUT, CROSS, KEY_INPUT, NEUTRAL, TICK, WARNING, addedText, filledText } from '../lib/page.mjs';
import { checkedKeys, expectedCell, hostFindings } from '../lib/findings.mjs';
import { answerYes, waitConfirmation } from '../lib/dialog.mjs';
import { assertMarkColours } from '../lib/marks.mjs';
import { decodePng } from '../lib/png.mjs';
import { sleep } from '../harness/processes.mjs';

// The members of an object as a module writes them, one a line, each followed by a comma:
// names bare where they can be, texts in `quote`, `indent` per level, lines ended by `eol`.
function members(object, { indent, quote, eol }, depth = 1) {
  const text = (value) => `${quote}${value.replaceAll('\\', '\\\\').replaceAll(quote, `\\${quote}`)}${quote}`;
  const name = (key) => (/^[A-Za-z_$][\w$]*$/.test(key) ? key : text(key));
  const pad = indent.repeat(depth);
  return Object.entries(object)
    .map(([key, value]) =>
      typeof value === 'string'
        ? `${pad}${name(key)}: ${text(value)},${eol}`
        : `${pad}${name(key)}: {${eol}${members(value, { indent, quote, eol }, depth + 1)}${pad}},${eol}`,
    )
    .join('');
}

const ENGLISH = {
  title: 'Title',
  el: {
    datepicker: { now: 'Now', today: 'Today', week: 'Week' },
    upload: { delete: 'Delete', preview: 'Preview' },
  },
  'home.title': 'Home page',
  home: { title: 'Home', subtitle: 'Welcome' },
};
const FRENCH = {
  title: 'Titre',
  el: {
    datepicker: { now: 'Maintenant', today: "Aujourd'hui" },
    upload: { delete: 'Supprimer' },
  },
  'home.title': "Page d'accueil",
  home: { title: 'Accueil' },
};
const GERMAN = {
  title: 'Titel',
  el: {
    datepicker: { now: 'Jetzt', today: 'Heute', week: 'Woche' },
    upload: { preview: 'Vorschau' },
  },
  home: { title: 'Startseite', subtitle: 'Willkommen' },
};
const ITALIAN = {
  title: 'Titolo',
  el: {
    datepicker: { now: 'Adesso', week: 'Settimana' },
    upload: { delete: 'Elimina', preview: 'Anteprima' },
  },
  'home.title': 'Pagina iniziale',
  home: { title: 'Home' },
};

const CRLF = { indent: '  ', quote: "'", eol: '\r\n' };
const TS_STYLE = { indent: '    ', quote: '"', eol: '\n' };
const FILES = {
  'en_US.js': `export default {\r\n${members(ENGLISH, CRLF)}};\r\n`,
  'fr_FR.js': `export default {\r\n${members(FRENCH, CRLF)}};\r\n`,
  'de-DE.ts': `import type { Messages } from './messages';\n\nconst de: Messages = {\n${members(GERMAN, TS_STYLE)}};\n\nexport default de;\n`,
  'it.json': `${JSON.stringify(ITALIAN, null, 2)}\n`,
  // A module that registers itself as well: no reader of data follows the call.
  'pt_BR.js': "export default {\r\n  title: 'Título',\r\n};\r\nfoo();\r\n",
  'README.md': '# Translations\r\n\r\nOne module per language.\r\n',
};
const COLUMNS = ['de-DE.ts', 'en_US.js', 'fr_FR.js', 'it.json', 'pt_BR.js'];
// The configuration's order of languages is the order of the pasted cells.
const LANGUAGES = ['en_US', 'de_DE', 'fr_FR', 'it'];

// Read off the objects above by hand: the rows, and the header lines before them.
const LINES = [
  { key: 'title' },
  { section: 'el' },
  { section: 'el › datepicker' },
  { key: 'el.datepicker.now' },
  { key: 'el.datepicker.today' },
  { key: 'el.datepicker.week' },
  { section: 'el › upload' },
  { key: 'el.upload.delete' },
  { key: 'el.upload.preview' },
  { key: '"home.title"' },
  { section: 'home' },
  { key: 'home.title' },
  { key: 'home.subtitle' },
];
// Marks per row, in the order of COLUMNS; the file that cannot be read shows a dash in each.
// it.json's home.title reads "Home", as the English text does: a text to check.
const MARKS = {
  title: [TICK, TICK, TICK, TICK, NEUTRAL],
  'el.datepicker.now': [TICK, TICK, TICK, TICK, NEUTRAL],
  'el.datepicker.today': [TICK, TICK, TICK, CROSS, NEUTRAL],
  'el.datepicker.week': [TICK, TICK, CROSS, TICK, NEUTRAL],
  'el.upload.delete': [CROSS, TICK, TICK, TICK, NEUTRAL],
  'el.upload.preview': [TICK, TICK, CROSS, TICK, NEUTRAL],
  '"home.title"': [CROSS, TICK, TICK, TICK, NEUTRAL],
  'home.title': [TICK, TICK, TICK, WARNING, NEUTRAL],
  'home.subtitle': [TICK, TICK, CROSS, CROSS, NEUTRAL],
};
// The gaps under each section, of the files that can be read.
const SECTION_COUNTS = { el: '4 missing', 'el › datepicker': '2 missing', 'el › upload': '2 missing', home: '2 missing' };

const linesOf = (table) => table.lines.map((line) => (line.section !== undefined ? `[${line.section}]` : line.key));
const expectedLines = (lines) => lines.map((line) => (line.section !== undefined ? `[${line.section}]` : line.key));
const countsOf = (table) => Object.fromEntries(table.sections.map((s) => [s.label, s.count]));
const sectionOf = (table, label) => table.sections.find((s) => s.label === label);

// `before` with `inserted` put right after its first line that is `opening` (the whole line,
// its end included), and nothing else changed.
function insertedAfter(before, opening, inserted) {
  const at = before.indexOf(opening);
  assert.ok(at >= 0 && before.indexOf(opening, at + 1) < 0, `the line ${JSON.stringify(opening)} is not in the file once`);
  return before.slice(0, at + opening.length) + inserted + before.slice(at + opening.length);
}

// What node reads of a file after a write: the leaves it had and those added, nothing else.
async function assertLeaves(folder, name, before, added) {
  const object = await importedObject(join(folder, name), readFileSync(join(folder, name), 'utf8'));
  const expected = [...leaves(before).map(pathText), ...added].sort();
  assert.deepEqual(leaves(object).map(pathText).sort(), expected, `the leaves of ${name} after the write`);
}

// The focus is on the header line of `label`, unfolded or folded as `expanded` says.
async function assertSectionFocus(page, label, expanded, what) {
  const focus = await page.focused();
  assert.deepEqual(focus, { section: label, expanded }, `${what}: the focus is on ${JSON.stringify(focus)}`);
}

// Waits until the table shows exactly `wanted` lines.
async function waitLines(page, wanted, what) {
  return page.waitTable((t) => JSON.stringify(linesOf(t)) === JSON.stringify(wanted), what, 15000);
}

journey('20-nested-sections', async (j) => {
  mkdirSync(join(j.home, 'Add-translations-config'), { recursive: true });
  writeFileSync(join(j.home, 'Add-translations-config', 'user_config.json'), JSON.stringify({ languages: LANGUAGES, file_tipe: 'js' }, null, 2));
  const folder = writeFolder(j.path('web', 'src', 'locales'), FILES);

  // What node reads of the folder agrees with the hand-written table (a check of the check).
  const computed = await expectedTable(folder, { typescript: { 'de-DE.ts': GERMAN } });
  assert.deepEqual(computed.columns, COLUMNS);
  assert.deepEqual(computed.others, ['README.md']);
  assert.deepEqual(Object.keys(computed.unreadable), ['pt_BR.js']);
  assert.deepEqual(computed.keys, LINES.filter((l) => l.key).map((l) => l.key));
  // The host's check finds the same gaps, and a problem exactly where a warning sign is written
  // above: the Italian text left as the English one.
  const findings = hostFindings(folder, j.env());
  assert.equal(findings.files['pt_BR.js'].read, 'error', 'the host reads pt_BR.js');
  for (const [c, name] of COLUMNS.slice(0, 4).entries()) {
    assert.deepEqual(computed.missing[name], computed.keys.filter((key) => MARKS[key][c] === CROSS), `the gaps of ${name}`);
    assert.deepEqual(findings.files[name].missing, computed.missing[name], `the gaps the host's check finds in ${name}`);
    assert.deepEqual(checkedKeys(findings, name, computed.keys), computed.keys.filter((key) => MARKS[key][c] === WARNING), `the texts of ${name} to check`);
  }
  assert.deepEqual(findings.files['it.json'].problems.get('home.title').map((p) => p.kind), ['identical'], 'the problem of home.title in it.json');

  const { page, driver } = await j.openApp();
  await page.loadFolder(folder);
  const table = await page.waitColumns(COLUMNS);
  await page.recordNotices();

  // Every row under the header lines of its sections, each with its count of gaps.
  assert.deepEqual(linesOf(table), expectedLines(LINES), 'the lines of the table');
  assert.deepEqual(countsOf(table), SECTION_COUNTS, 'the counts of the sections');
  assert.ok(table.sections.every((s) => s.expanded && s.sign === '\u25BE'), `sections folded at first: ${JSON.stringify(table.sections)}`);
  assert.deepEqual(Object.fromEntries(table.rows.map((r) => [r.key, r.marks])), MARKS, 'the marks');
  assert.deepEqual(table.rows.map((r) => r.number), table.rows.map((_, i) => String(i + 1)), 'the rows are numbered through the sections');
  assert.equal(table.rows.find((r) => r.key === 'el.datepicker.week').tip, 'Week', 'the source text of a nested key');
  assert.deepEqual(table.files.map((f) => f.count), ['2 missing', 'complete', '3 missing', '2 missing \u00B7 1 to check', 'cannot be read']);
  // What each cell of a file that can be read says; a warning sign, the host's reasons.
  for (const [c, name] of COLUMNS.slice(0, 4).entries()) {
    const labels = computed.keys.map((key) => expectedCell(findings, name, key, computed.missing[name]).label);
    assert.deepEqual(table.rows.map((r) => r.labels[c]), labels, `what the cells of ${name} say`);
  }

  // The file that cannot be read: a sign with the place and reason, a dash in every row said to
  // be unreadable, no tick or cross; and the README named under the table.
  const portuguese = table.files[4];
  assert.match(portuguese.warning, /^Cannot be read: pt_BR\.js, line 4, column 1: .*\bfoo\b/, 'the sign of pt_BR.js');
  assert.ok(table.files.slice(0, 4).every((f) => f.warning === null), 'a sign on a file that can be read');
  assert.ok(table.rows.every((r) => r.labels[4] === 'pt_BR.js cannot be read'), 'what the cells of pt_BR.js say');
  assert.equal(await page.othersLine(), 'Not language files: README.md');
  await j.screenshot('-sections');
  const marksPicture = await assertMarkColours(j, driver, { signs: 1 });

  // The sign is a stop of the Tab walk, and its reason shows when the keyboard reaches it.
  const search = await page.searchField();
  await search.click();
  let onSign = false;
  for (let i = 0; i < 6 && !onSign; i++) {
    await page.press(Key.TAB);
    onSign = await driver.executeScript(() => !!document.activeElement?.matches('[role="columnheader"] [role="img"]'));
  }
  assert.ok(onSign, 'Tab never reached the sign of pt_BR.js');
  await sleep(400);
  const signBox = await driver.executeScript(() => {
    const r = document.activeElement.getBoundingClientRect();
    return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, viewWidth: innerWidth, viewHeight: innerHeight };
  });
  const tipPicture = await j.screenshot('-reason');
  const [window] = await j.x.waitWindows(MAIN_WINDOW);
  const frame = await j.x.geometry(window);
  const origin = { x: frame.x + frame.width - signBox.viewWidth, y: frame.y + frame.height - signBox.viewHeight };
  const before = decodePng(readFileSync(marksPicture));
  const after = decodePng(readFileSync(tipPicture));
  let changed = 0;
  for (let y = Math.round(origin.y + signBox.bottom + 2); y < origin.y + signBox.bottom + 40; y++) {
    for (let x = Math.round(origin.x + signBox.left - 100); x < origin.x + signBox.right + 100; x++) {
      if (before.rgb(x, y).some((v, i) => Math.abs(v - after.rgb(x, y)[i]) > 40)) changed++;
    }
  }
  assert.ok(changed > 200, `no reason showed below the sign when the keyboard reached it (${changed} pixels changed; ${tipPicture})`);

  // A click on a section's line folds its rows away, and its line stays with its count; another
  // click shows them again. The keyboard is on the line then.
  const datepicker = LINES.slice(3, 6).map((l) => l.key);
  const foldedLines = expectedLines(LINES).filter((line) => !datepicker.includes(line));
  await (await page.sectionButton('el › datepicker')).click();
  let shown = await waitLines(page, foldedLines, 'el › datepicker folded by a click');
  assert.deepEqual(sectionOf(shown, 'el › datepicker'), { label: 'el › datepicker', count: '2 missing', expanded: false, sign: '\u25B8' });
  await j.screenshot('-folded');
  await assertSectionFocus(page, 'el › datepicker', false, 'after the click');
  await (await page.sectionButton('el › datepicker')).click();
  await waitLines(page, expectedLines(LINES), 'el › datepicker unfolded by a click');

  // The keyboard: Enter and Space fold and unfold, ArrowLeft folds and ArrowRight unfolds.
  await assertSectionFocus(page, 'el › datepicker', true, 'after the second click');
  await page.press(Key.ENTER);
  await waitLines(page, foldedLines, 'el › datepicker folded by Enter');
  await assertSectionFocus(page, 'el › datepicker', false, 'after Enter');
  await page.press(Key.SPACE);
  await waitLines(page, expectedLines(LINES), 'el › datepicker unfolded by Space');
  await page.press(Key.ARROW_LEFT);
  await waitLines(page, foldedLines, 'el › datepicker folded by ArrowLeft');
  await page.press(Key.ARROW_LEFT);
  await sleep(300);
  await waitLines(page, foldedLines, 'el › datepicker still folded after a second ArrowLeft');
  await page.press(Key.ARROW_RIGHT);
  await waitLines(page, expectedLines(LINES), 'el › datepicker unfolded by ArrowRight');
  await assertSectionFocus(page, 'el › datepicker', true, 'after ArrowRight');
  // Folding the outer section hides the inner ones, header lines and all.
  await (await page.sectionButton('el')).click();
  shown = await waitLines(page, ['title', '[el]', '"home.title"', '[home]', 'home.title', 'home.subtitle'], 'el folded');
  assert.equal(sectionOf(shown, 'el').count, '4 missing');
  await page.press(Key.ENTER);
  await waitLines(page, expectedLines(LINES), 'el unfolded by Enter');

  // The text to check, brought into view: its warning sign is amber among the ticks and crosses.
  assert.equal(await (await page.cell('home.title', 'it.json')).getText(), WARNING, 'the mark of home.title in it.json');
  await assertMarkColours(j, driver, { signs: 1, warnings: true, suffix: '-warnings' });

  // A gap inside a section, filled by a click on its cross: the member goes into that section,
  // right after the line that opens it, and nothing else of the folder changes.
  const bytesBefore = snapshot(folder);
  await (await page.cell('el.datepicker.week', 'fr_FR.js')).click();
  const field = await page.boxField();
  assert.equal(await (await page.pageDialog()).findElement(By.css('h3')).getText(), 'el.datepicker.week', 'the box names the key');
  await field.sendKeys('Semaine');
  await (await page.button('Add')).click();
  const dialog = await waitConfirmation(j);
  await j.screenshot('-dialog');
  assert.deepEqual(snapshot(folder), bytesBefore, 'a file changed before the dialog was answered');
  await answerYes(j, dialog);
  await page.waitToast('success', (text) => text === filledText('el.datepicker.week', 'fr_FR.js'));
  shown = await page.waitMark('el.datepicker.week', 'fr_FR.js', TICK, 15000);
  const french = readFileSync(join(folder, 'fr_FR.js'), 'latin1');
  assert.equal(french, insertedAfter(bytesBefore['fr_FR.js'].toString('latin1'), '    datepicker: {\r\n', "      week: 'Semaine',\r\n"), 'fr_FR.js after the fill');
  assert.ok(!/[^\r]\n/.test(french), 'a line of fr_FR.js lost its CR');
  await assertLeaves(folder, 'fr_FR.js', FRENCH, ['el.datepicker.week']);
  for (const name of Object.keys(bytesBefore)) {
    if (name !== 'fr_FR.js') assert.deepEqual(snapshot(folder)[name], bytesBefore[name], `${name} changed`);
  }
  // The counts follow: one gap fewer in the file and in each section around the row.
  assert.equal(shown.files[2].count, '2 missing');
  assert.deepEqual(countsOf(shown), { ...SECTION_COUNTS, el: '3 missing', 'el › datepicker': '1 missing' });

  // A new dotted key through the add view: the view says where it goes as it is typed.
  await page.waitToastsGone();
  await (await driver.findElement(By.linkText('Add new Translation'))).click();
  const keyInput = await driver.wait(until.elementLocated(KEY_INPUT), 10000, 'the add-translation view did not show');
  const place = async (typed, wanted) => {
    await page.typeInto(keyInput, typed);
    let said = null;
    await driver
      .wait(async () => (said = await driver.executeScript(() => document.getElementById('add-key-place')?.innerText ?? null)) === wanted, 10000)
      .catch(() => assert.fail(`for ${typed} the add view says ${JSON.stringify(said)}, not ${JSON.stringify(wanted)}`));
  };
  await place('el.upload.retry', 'el.upload.retry \u2192 inside el \u203A upload');
  // A quoted name is one key, at the top level; one the source holds already is refused.
  await place('"home.footer"', '"home.footer" \u2192 at the top level');
  await place('"home.title"', 'The key cannot be placed: the file already holds the key "home.title"');
  await place('el.pagination.next', 'el.pagination.next \u2192 inside el, creating pagination');
  await j.screenshot('-place');
  await page.paste(await driver.findElement(CELLS_INPUT), 'Next\tWeiter\tSuivant\tSuccessivo');
  const written = snapshot(folder);
  await (await page.button('Add Translation')).click();
  await answerYes(j, await waitConfirmation(j));
  await page.waitToast('success', (text) => text === addedText('el.pagination.next', 4));
  await page.waitHome();

  // Each file got the section, made in its own style, right after the line that opens `el`.
  const now = snapshot(folder);
  const expectFile = (name, opening, block) =>
    assert.equal(now[name].toString('latin1'), insertedAfter(written[name].toString('latin1'), opening, block), `${name} after the new key`);
  expectFile('en_US.js', '  el: {\r\n', "    pagination: {\r\n      next: 'Next',\r\n    },\r\n");
  expectFile('fr_FR.js', '  el: {\r\n', "    pagination: {\r\n      next: 'Suivant',\r\n    },\r\n");
  expectFile('de-DE.ts', '    el: {\n', '        pagination: {\n            next: "Weiter",\n        },\n');
  expectFile('it.json', '  "el": {\n', '    "pagination": {\n      "next": "Successivo"\n    },\n');
  assert.deepEqual(now['pt_BR.js'], written['pt_BR.js'], 'the file that cannot be read was written');
  assert.deepEqual(now['README.md'], written['README.md'], 'the README was written');
  await assertLeaves(folder, 'en_US.js', ENGLISH, ['el.pagination.next']);
  await assertLeaves(folder, 'it.json', ITALIAN, ['el.pagination.next']);
  JSON.parse(now['it.json'].toString('utf8'));

  // Loaded again, the table has the new section with its row, present in every file read.
  await page.waitToastsGone();
  await (await page.button('Add Folder')).click();
  shown = await page.waitTable((t) => t.rows.some((r) => r.key === 'el.pagination.next'), 'the new key in the table');
  const withNew = expectedLines(LINES);
  withNew.splice(2, 0, '[el › pagination]', 'el.pagination.next');
  assert.deepEqual(linesOf(shown), withNew, 'the lines after the new key');
  assert.deepEqual(shown.rows.find((r) => r.key === 'el.pagination.next').marks, [TICK, TICK, TICK, TICK, NEUTRAL]);
  assert.equal(sectionOf(shown, 'el › pagination').count, 'complete');
});
