// A translator's work on a real 36-language folder: finding one language's gaps through the
// "Show" select and filling one by keyboard alone, changing a value that exists, undoing, and
// adding several keys pasted from a spreadsheet with a header line.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import JSON5 from 'json5';
import { By, Key, until } from 'selenium-webdriver';
import { REPO, journey } from '../lib/journey.mjs';
import { copyFolder, countText, snapshot, stripFirstExport } from '../lib/fixtures.mjs';
import { checkedKeys, expectedCell, hostFindings } from '../lib/findings.mjs';
import { CROSS, TICK, WARNING, changedText, filledText, pastedText } from '../lib/page.mjs';
import { CHANGE_TITLE, UNDO_TITLE, answerYes, waitConfirmation } from '../lib/dialog.mjs';

// The shared corpus sits beside the repository, in development and in CI alike.
const REAL_DRIFT = join(REPO, '..', 'shared', 'corpus', 'real-drift');
const UNDONE_TEXT = 'Your last change has been undone.';
const LANGUAGES = ['en_US', 'de_DE', 'fr_FR', 'it_IT', 'es_ES'];

function writeConfiguration(home) {
  mkdirSync(join(home, 'Add-translations-config'), { recursive: true });
  writeFileSync(join(home, 'Add-translations-config', 'user_config.json'), JSON.stringify({ languages: LANGUAGES, file_tipe: 'js' }, null, 2));
}

// A language file's object, read with the page's own JSON5 library.
const objectOf = (path) => JSON5.parse(stripFirstExport(readFileSync(path, 'utf8')));

const lines = (bytes) => bytes.toString('utf8').split('\n');

async function openRealDrift(j) {
  writeConfiguration(j.home);
  const folder = copyFolder(REAL_DRIFT, j.path('real-drift'));
  const app = await j.openApp();
  await app.page.loadFolder(folder);
  await app.page.waitTable((t) => t.headers.length === 38 && t.rows.length === 760, 'the real folder\'s table', 90000);
  await app.page.recordNotices();
  return { ...app, folder };
}

journey('10-find-and-fill-by-keyboard', async (j) => {
  const { page, driver, folder } = await openRealDrift(j);
  const english = Object.keys(objectOf(join(folder, 'en_US.js')));
  const french = objectOf(join(folder, 'fr_FR.js'));
  const gaps = english.filter((key) => !Object.hasOwn(french, key));
  assert.ok(gaps.length >= 2, `fr_FR.js lacks ${gaps.length} keys`);
  // The texts of fr_FR.js with a problem, as the host's check finds them.
  const toCheck = checkedKeys(hostFindings(folder, j.env()), 'fr_FR.js', english);
  assert.ok(toCheck.length > 0, 'fr_FR.js has no text to check');

  // One choice shows the French gaps alone, with their count.
  await page.choose('Missing in fr_FR.js');
  assert.equal(await page.shownCount(), `${gaps.length} of 760 keys`);
  const shownTable = await page.readTable();
  assert.deepEqual(shownTable.rows.map((row) => row.key), gaps);
  assert.deepEqual(shownTable.rows.map((row) => row.number), gaps.map((key) => String(english.indexOf(key) + 1)), 'the rows keep their numbers');
  const frenchColumn = shownTable.headers.indexOf('fr_FR.js') - 2;
  assert.ok(shownTable.rows.every((row) => row.marks[frenchColumn] === CROSS));
  assert.equal(shownTable.files[frenchColumn].count, countText(gaps, toCheck));

  // From the select, Tab enters the table; the arrows reach the French column and the second gap.
  await page.press(Key.TAB);
  let focus = await page.focused();
  assert.equal(focus.key, gaps[0], `Tab from the select went to ${JSON.stringify(focus)}`);
  for (let moves = 0; focus.file !== 'fr_FR.js'; moves++) {
    assert.ok(moves < 40, 'the arrows never reached fr_FR.js');
    await page.press(Key.ARROW_RIGHT);
    focus = await page.focused();
  }
  await page.press(Key.ARROW_DOWN);
  focus = await page.focused();
  assert.deepEqual([focus.key, focus.file, focus.mark], [gaps[1], 'fr_FR.js', CROSS]);

  // Enter opens the box, with the cursor in its field; Shift+Enter breaks the line, Enter saves.
  const before = snapshot(folder);
  await page.press(Key.ENTER);
  await page.boxField();
  assert.equal((await page.focused()).inBox, true, 'the box\'s field does not have the keyboard');
  await page.press('Première ligne {x}');
  await driver.actions({ async: true }).keyDown(Key.SHIFT).sendKeys(Key.ENTER).keyUp(Key.SHIFT).perform();
  await page.press('seconde');
  await j.screenshot('-box');
  await page.press(Key.ENTER);
  await answerYes(j, await waitConfirmation(j));
  await page.waitToast('success', (text) => text === filledText(gaps[1], 'fr_FR.js'));

  // The box closed; the keyboard is back on the cell, which the file now holds; the row stays
  // shown. The English text has no placeholder and the French one has {x}: the host finds that
  // problem, and the cell shows a warning sign that says it.
  const filledFindings = hostFindings(folder, j.env());
  const filledProblems = filledFindings.files['fr_FR.js'].problems.get(gaps[1]) ?? [];
  assert.deepEqual(filledProblems.map((p) => p.kind), ['placeholder'], `the host's problems of the filled text: ${JSON.stringify(filledProblems)}`);
  assert.match(filledProblems[0].reason, /\{x\}/, 'the placeholder problem of the filled text');
  const stillMissing = gaps.filter((gap) => gap !== gaps[1]);
  const filledCell = expectedCell(filledFindings, 'fr_FR.js', gaps[1], stillMissing);
  assert.equal(filledCell.mark, WARNING);
  await driver.wait(async () => (await page.focused())?.mark === WARNING, 10000, 'the cell did not turn into a warning sign with the focus on it');
  focus = await page.focused();
  assert.deepEqual([focus.key, focus.file], [gaps[1], 'fr_FR.js']);
  const filled = readFileSync(join(folder, 'fr_FR.js'));
  assert.equal(objectOf(join(folder, 'fr_FR.js'))[gaps[1]], 'Première ligne {x}\nseconde');
  assert.deepEqual(lines(filled).filter((_, i) => i !== 1), lines(before['fr_FR.js']), 'fr_FR.js changed beyond its new line');
  for (const name of Object.keys(before)) if (name !== 'fr_FR.js') assert.deepEqual(snapshot(folder)[name], before[name], `${name} changed`);
  assert.equal(await page.shownCount(), `${gaps.length} of 760 keys`);
  const afterFill = await page.readTable();
  assert.equal(afterFill.files[frenchColumn].count, countText(stillMissing, checkedKeys(filledFindings, 'fr_FR.js', english)));
  assert.equal(checkedKeys(filledFindings, 'fr_FR.js', english).length, toCheck.length + 1, 'the filled text is not one more to check');
  const filledRow = afterFill.rows.find((row) => row.key === gaps[1]);
  assert.deepEqual([filledRow.marks[frenchColumn], filledRow.labels[frenchColumn]], [filledCell.mark, filledCell.label], 'the filled cell');

  // Changing a value that exists: its box shows the file's current text; only that value changes.
  await page.choose('All keys');
  const key = 'client_settings';
  const old = french[key];
  assert.equal(typeof old, 'string');
  const search = await page.searchField();
  await search.click();
  await search.sendKeys(key);
  await (await page.cell(key, 'fr_FR.js')).click();
  const field = await page.boxField();
  await driver.wait(async () => (await field.getAttribute('value')) === old, 10000, 'the box does not show the current text');
  await page.typeInto(field, 'Réglages du client');
  await page.press(Key.ENTER);
  await answerYes(j, await waitConfirmation(j, { title: CHANGE_TITLE }));
  await page.waitToast('success', (text) => text === changedText(key, 'fr_FR.js'));
  const edited = readFileSync(join(folder, 'fr_FR.js'), 'utf8');
  const oldLiteral = `'${old.replace(/'/g, "\\'")}'`;
  assert.equal(filled.toString('utf8').split(oldLiteral).length, 2, 'the old value is not written once');
  assert.equal(edited, filled.toString('utf8').replace(oldLiteral, "'Réglages du client'"));

  // The new text has no problem the host finds: a tick. Ctrl+Z, with the keyboard on the table,
  // undoes the change, and only it.
  const changedCell = expectedCell(hostFindings(folder, j.env()), 'fr_FR.js', key, stillMissing);
  assert.equal(changedCell.mark, TICK, `the host finds a problem in the changed text: ${changedCell.label}`);
  await driver.wait(async () => (await page.focused())?.mark === TICK, 10000, 'the keyboard did not come back to the cell');
  await driver.actions({ async: true }).keyDown(Key.CONTROL).sendKeys('z').keyUp(Key.CONTROL).perform();
  await answerYes(j, await waitConfirmation(j, { title: UNDO_TITLE }));
  await page.waitToast('success', (text) => text === UNDONE_TEXT);
  assert.deepEqual(readFileSync(join(folder, 'fr_FR.js')), filled, 'the undo did not give fr_FR.js its bytes back');
  // Escape empties the search; the table is whole again.
  await search.click();
  await page.press(Key.ESCAPE);
  assert.equal(await search.getAttribute('value'), '');
  assert.equal(await page.shownCount(), '760 of 760 keys');
});

journey('11-paste-rows-and-undo', async (j) => {
  const { page, driver, folder } = await openRealDrift(j);
  await (await driver.findElement(By.linkText('Add new Translation'))).click();
  const area = await driver.wait(until.elementLocated(By.css('textarea#paste-rows-field')), 10000, 'no paste area');
  const label = await driver.findElement(By.css('label[for="paste-rows-field"]')).getText();
  assert.equal(label, 'Paste rows from a spreadsheet');

  // Three rows under a header line that names the columns; the German cell of the second is empty.
  const pasted = 'key\tfr_FR\ten_US\tde_DE\npasted_one\tUn\tOne\tEins\npasted_two\tDeux\tTwo\t\npasted_three\tTrois\tThree\tDrei\n';
  await page.paste(area, pasted);

  const addKeys = await driver.wait(until.elementLocated(By.xpath('//button[normalize-space(.)="Add 3 keys"]')), 15000, 'no "Add 3 keys"');
  await driver.wait(until.elementIsEnabled(addKeys), 15000, '"Add 3 keys" stayed off');
  const preview = await driver.executeScript(() =>
    Array.from(document.querySelectorAll('table[aria-label="Preview of the pasted rows"] tr'), (row) =>
      Array.from(row.children, (cell) => cell.textContent),
    ),
  );
  // The real folder is flat: each key goes at the top level of its file.
  assert.deepEqual(preview, [
    ['Line', 'Key', 'Place', 'fr_FRfr_FR.js', 'en_USen_US.js', 'de_DEde_DE.js'],
    ['2', 'pasted_one', 'at the top level', 'Un', 'One', 'Eins'],
    ['3', 'pasted_two', 'at the top level', 'Deux', 'Two', 'empty: skipped'],
    ['4', 'pasted_three', 'at the top level', 'Trois', 'Three', 'Drei'],
  ]);

  await j.screenshot('-preview');
  const before = snapshot(folder);
  await addKeys.click();
  await answerYes(j, await waitConfirmation(j));
  await page.waitToast('success', (text) => text === pastedText(3, 3));
  await page.waitHome();

  // Each file got its new lines at once, right after its first line, in paste order, indented
  // as the members below them are.
  const after = snapshot(folder);
  const expectLines = (name, added) => {
    const indent = /^\s*/.exec(lines(before[name])[1])[0];
    assert.ok(indent.length > 0, `the members of ${name} are not indented: the check checks nothing`);
    assert.deepEqual(lines(after[name]), [lines(before[name])[0], ...added.map((line) => indent + line), ...lines(before[name]).slice(1)], name);
  };
  expectLines('fr_FR.js', ["pasted_one:'Un',", "pasted_two:'Deux',", "pasted_three:'Trois',"]);
  expectLines('en_US.js', ["pasted_one:'One',", "pasted_two:'Two',", "pasted_three:'Three',"]);
  expectLines('de_DE.js', ["pasted_one:'Eins',", "pasted_three:'Drei',"]);
  for (const name of Object.keys(before)) {
    if (!['fr_FR.js', 'en_US.js', 'de_DE.js'].includes(name)) assert.deepEqual(after[name], before[name], `${name} changed`);
  }

  // The table on the home view shows the new keys at its top, the skipped German cell as a gap
  // (read cell by cell: the toast's "Undo" lasts ten seconds).
  await driver.wait(async () => (await page.shownCount()) === '763 of 763 keys', 15000, 'the table did not grow by three keys');
  const mark = async (key, name) => (await page.cell(key, name)).getText();
  assert.equal(await mark('pasted_two', 'de_DE.js'), CROSS);
  assert.equal(await mark('pasted_three', 'de_DE.js'), TICK);
  assert.equal(await mark('pasted_one', 'fr_FR.js'), TICK);

  // "Undo" in the toast gives every file its bytes back, and the table drops the keys.
  await (await page.button('Undo')).click();
  await answerYes(j, await waitConfirmation(j, { title: UNDO_TITLE }));
  await page.waitToast('success', (text) => text === UNDONE_TEXT);
  assert.deepEqual(snapshot(folder), before, 'the undo left a file changed');
  await page.waitTable((t) => t.rows.length === 760 && !t.rows.some((r) => r.key.startsWith('pasted_')), 'the table without the pasted keys');
});
