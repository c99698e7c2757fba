// Keys renamed and deleted in every file of the real 36-language folder at once: a row chosen by
// its key, its menu's "Rename…", a name taken refused in the box, the host's preview of all 36
// files, YES; then three rows chosen with Ctrl+click and deleted with the Delete key. Each time
// node reads every file back, and Undo gives every file its bytes back.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { By, Key, Origin, until } from 'selenium-webdriver';
import { MAIN_WINDOW, REPO, journey } from '../lib/journey.mjs';
import { copyFolder, importedObject, snapshot } from '../lib/fixtures.mjs';
import { TICK } from '../lib/page.mjs';
import { UNDO_TITLE, answerYes, waitConfirmation } from '../lib/dialog.mjs';
import { decodePng, inkIn } from '../lib/png.mjs';
import { sleep } from '../harness/processes.mjs';

// The shared corpus sits beside the repository, in development and in CI alike.
const REAL_DRIFT = join(REPO, '..', 'shared', 'corpus', 'real-drift');
const UNDONE_TEXT = 'Your last change has been undone.';
const RENAME_TITLE = 'Do you want to rename this key?';
const DELETE_TITLE = 'Do you want to delete these keys?';
const BOX = 'dialog#key_operation_modal';

// Every language file of the folder as node reads it, by name.
async function objects(folder, names) {
  const read = {};
  for (const name of names) read[name] = await importedObject(join(folder, name), readFileSync(join(folder, name), 'utf8'));
  return read;
}

// The key text of the drawn row of `key`: where a click selects the row.
async function keyText(driver, key) {
  const found = await driver.executeScript(
    (wanted) => [...document.querySelectorAll('[data-key-row] .key-table-key-text')].find((span) => span.textContent === wanted) ?? null,
    key,
  );
  if (!found) throw new Error(`no drawn row of ${key}`);
  return found;
}

// A click with a key held, as a user makes it. The web view's driver passes a key held down to a
// click only when they are separate actions.
async function clickHolding(driver, key, element) {
  await driver.actions({ async: true }).keyDown(key).perform();
  try {
    await driver.actions({ async: true }).move({ origin: element }).press().release().perform();
  } finally {
    await driver.actions({ async: true }).keyUp(key).perform();
  }
}

const selectedKeys = (driver) =>
  driver.executeScript(() =>
    [...document.querySelectorAll('[role="row"][aria-selected="true"] [data-key-row] .key-table-key-text')].map((span) => span.textContent),
  );

// What the operation box shows once its preview came: the counts, the files' names and the lines
// of the first file, each [sign, old number, new number, text].
async function waitPreview(driver, counts, timeoutMs = 30000) {
  let shown = null;
  try {
    await driver.wait(async () => {
      shown = await driver.executeScript((box) => {
        const dialog = document.querySelector(box);
        if (!dialog?.open) return null;
        const lineOf = (line) => {
          const [before, after, sign] = [...line.querySelectorAll('.key-op-number, .key-op-change')].map((part) => part.textContent);
          return [sign, before, after, line.querySelector('.key-op-text').lastChild.textContent];
        };
        return {
          question: dialog.querySelector('.key-op-question')?.textContent ?? null,
          counts: dialog.querySelector('.key-op-counts')?.textContent ?? null,
          refusal: dialog.querySelector('[role="alert"]')?.textContent ?? null,
          files: [...dialog.querySelectorAll('.key-op-file-name')].map((name) => name.textContent),
          firstLines: [...(dialog.querySelector('.key-op-file')?.querySelectorAll('.key-op-line') ?? [])].map(lineOf),
        };
      }, BOX);
      return shown !== null && (shown.counts === counts || shown.refusal !== null);
    }, timeoutMs);
  } catch (error) {
    throw new Error(`no preview of ${counts} within ${timeoutMs} ms (last ${JSON.stringify(shown)})`, { cause: error });
  }
  if (shown.refusal !== null) throw new Error(`the preview was refused: ${shown.refusal}`);
  return shown;
}

const boxButton = (driver, text) => driver.findElement(By.xpath(`//dialog[@id="key_operation_modal"]//button[normalize-space(.)="${text}"]`));
const boxClosed = (driver) => driver.executeScript((box) => !document.querySelector(box)?.open, BOX);

// The colour under the first removed and the first added line of the preview's first file, as
// the screen shows them (the most common colour of each line), on a picture saved with `suffix`.
// The web view fills the window below its menu bar, so its place on the screen follows from the
// window's.
async function lineColours(j, driver, suffix) {
  const { rects, view } = await driver.executeScript((box) => {
    const file = document.querySelector(`${box} .key-op-file`);
    const rectOf = (selector) => {
      const { left, top, right, bottom } = file.querySelector(selector).getBoundingClientRect();
      return { left, top, right, bottom };
    };
    return {
      rects: { removed: rectOf('.key-op-removed'), added: rectOf('.key-op-added') },
      view: { width: innerWidth, height: innerHeight, ratio: devicePixelRatio },
    };
  }, BOX);
  assert.equal(view.ratio, 1, 'one screen pixel per page pixel');
  const [window] = await j.x.waitWindows(MAIN_WINDOW);
  const frame = await j.x.geometry(window);
  const image = decodePng(readFileSync(await j.screenshot(suffix)));
  const x = frame.x + frame.width - view.width;
  const y = frame.y + frame.height - view.height;
  const colourOf = (rect) => inkIn(image, { left: x + rect.left, top: y + rect.top, right: x + rect.right, bottom: y + rect.bottom }).background;
  return { removed: colourOf(rects.removed), added: colourOf(rects.added) };
}

async function searchFor(page, driver, text, count) {
  const search = await page.searchField();
  await page.typeInto(search, text);
  await driver.wait(async () => (await page.shownCount()) === count, 15000, `the search for ${text} does not show ${count}`);
}

// Undo from the toast of the last operation, YES, and every file has its bytes back.
async function undoAndCompare(j, page, folder, original, what) {
  await (await page.button('Undo')).click();
  await answerYes(j, await waitConfirmation(j, { title: UNDO_TITLE }));
  await page.waitToast('success', (text) => text === UNDONE_TEXT);
  assert.deepEqual(snapshot(folder), original, `the undo of the ${what} did not give every file its bytes back`);
}

journey('25-rename-and-delete-keys', async (j) => {
  const folder = copyFolder(REAL_DRIFT, j.path('real-drift'));
  const original = snapshot(folder);
  const names = Object.keys(original).filter((name) => name.endsWith('.js'));
  assert.equal(names.length, 36, 'the real folder has 36 language files');
  const before = await objects(folder, names);

  const { page, driver } = await j.openApp();
  await page.loadFolder(folder);
  await page.waitTable((t) => t.headers.length === 38 && t.rows.length === 760, 'the real folder\'s table', 90000);
  await page.recordNotices();

  // A key every file holds, renamed to one none holds, so that the host's preview names all 36.
  const from = 'client_settings';
  const to = 'client_preferences';
  assert.ok(names.every((name) => typeof before[name][from] === 'string'), `not every file holds ${from}`);
  assert.ok(names.every((name) => !(to in before[name])), `a file holds ${to} already`);

  // Found by the search, chosen by a click on its key, renamed from its menu.
  await searchFor(page, driver, from, '1 of 760 keys');
  await (await keyText(driver, from)).click();
  assert.deepEqual(await selectedKeys(driver), [from]);
  await (await driver.findElement(By.css(`button[aria-label="Actions for ${from}"]`))).click();
  const menu = await driver.wait(until.elementLocated(By.css('[role="menu"]')), 10000, 'the row\'s menu did not open');
  assert.deepEqual(await driver.executeScript((list) => [...list.querySelectorAll('[role="menuitem"]')].map((item) => item.textContent), menu), [
    'Rename…',
    'Move…',
    'Delete',
  ]);
  await (await menu.findElement(By.xpath('.//button[normalize-space(.)="Rename…"]'))).click();
  const field = await driver.wait(until.elementLocated(By.css(`${BOX} input`)), 10000, 'the rename box shows no field');
  assert.equal(await field.getAttribute('value'), from);

  // A name another key has is refused in the box, which stays for another name.
  const taken = 'access_title';
  await page.typeInto(field, taken);
  await (await boxButton(driver, 'Preview')).click();
  const refusal = await driver.wait(until.elementLocated(By.css(`${BOX} [role="alert"]`)), 15000, 'no refusal of a name taken');
  assert.match(await refusal.getText(), new RegExp(taken), 'the refusal does not name the key that has the name');
  assert.equal(await (await boxButton(driver, 'Apply')).isEnabled(), false, 'Apply is offered for a refused name');

  await page.typeInto(field, to);
  await (await boxButton(driver, 'Preview')).click();

  const preview = await waitPreview(driver, '36 files \u00B7 1 key');
  assert.equal(preview.question, `Rename ${from} to ${to} in 36 files?`);
  assert.deepEqual([...preview.files].sort(), [...names].sort());
  const [removed, added] = preview.firstLines;
  assert.deepEqual([removed[0], added[0]], ['-', '+'], `the first file's lines: ${JSON.stringify(preview.firstLines)}`);
  assert.ok(removed[3].includes(from) && added[3].includes(to), `the first file's lines: ${JSON.stringify(preview.firstLines)}`);
  assert.ok(removed[1] !== '' && removed[2] === '' && added[1] === '' && added[2] !== '', 'a removed line has its old number, an added one its new');
  // Removed on red, added on green, as a person sees them.
  await sleep(400); // the box fades in
  const colours = await lineColours(j, driver, '-rename-preview');
  const [redR, redG] = colours.removed;
  const [greenR, greenG] = colours.added;
  assert.ok(redR >= redG + 8 && greenG >= greenR + 8, `removed on rgb(${colours.removed}), added on rgb(${colours.added})`);

  await (await boxButton(driver, 'Apply')).click();
  await answerYes(j, await waitConfirmation(j, { title: RENAME_TITLE }));
  await page.waitToast('success', (text) => text === `Renamed ${from} to ${to} in 36 files`);
  await driver.wait(() => boxClosed(driver), 10000, 'the box stayed open after the rename');

  // Every file has the value under the new key, and nothing under the old one; the table shows
  // the new row and no old one (checked briefly: the toast's Undo lasts ten seconds).
  const renamed = await objects(folder, names);
  for (const name of names) {
    assert.equal(renamed[name][to], before[name][from], `${name} lost the value of ${from}`);
    assert.ok(!(from in renamed[name]), `${name} still holds ${from}`);
    assert.equal(Object.keys(renamed[name]).length, Object.keys(before[name]).length, `${name} gained or lost other keys`);
  }
  await driver.wait(async () => (await page.shownCount()) === '0 of 760 keys', 15000, 'the old row is still shown');
  await searchFor(page, driver, to, '1 of 760 keys');
  const afterRename = await page.readTable();
  assert.deepEqual(afterRename.rows.map((row) => row.key), [to]);
  assert.ok(afterRename.rows[0].marks.every((mark) => mark === TICK), `the renamed row's marks: ${afterRename.rows[0].marks.join(' ')}`);
  await undoAndCompare(j, page, folder, original, 'rename');
  await driver.wait(async () => (await page.shownCount()) === '0 of 760 keys', 15000, 'the new row is still shown after the undo');
  await page.waitToastsGone();

  // Three rows chosen by click and Ctrl+click, deleted with the Delete key.
  const gone = ['enable_upstream_dns_cache', 'upstream_dns_cache_configuration', 'upstream_dns_help'];
  const holding = names.filter((name) => gone.some((key) => key in before[name]));
  await searchFor(page, driver, 'upstream_dns', '7 of 760 keys');
  await (await keyText(driver, gone[0])).click();
  for (const key of gone.slice(1)) await clickHolding(driver, Key.CONTROL, await keyText(driver, key));
  assert.deepEqual(await selectedKeys(driver), gone);
  // The mouse leaves the keys, whose tips would cover the rows on the picture.
  await driver.actions({ async: true }).move({ origin: Origin.VIEWPORT, x: 5, y: 5 }).perform();
  await j.screenshot('-selected');
  await page.press(Key.DELETE);
  const deletion = await waitPreview(driver, `${holding.length} files \u00B7 3 keys`);
  assert.equal(deletion.question, `Delete 3 keys from ${holding.length} files?`);
  assert.deepEqual([...deletion.files].sort(), [...holding].sort());
  assert.ok(deletion.firstLines.length > 0 && deletion.firstLines.every(([sign]) => sign === '-'), 'a delete only removes lines');
  await sleep(400);
  await j.screenshot('-delete-preview');

  await (await boxButton(driver, 'Apply')).click();
  await answerYes(j, await waitConfirmation(j, { title: DELETE_TITLE }));
  await page.waitToast('success', (text) => text === `Deleted 3 keys from ${holding.length} files`);
  const deleted = await objects(folder, names);
  for (const name of names) {
    for (const key of gone) assert.ok(!(key in deleted[name]), `${name} still holds ${key}`);
  }
  await driver.wait(async () => (await page.shownCount()) === '4 of 757 keys', 15000, 'the three rows are still shown');
  const afterDelete = await page.readTable();
  assert.ok(afterDelete.rows.every((row) => !gone.includes(row.key)), 'a deleted row is still in the table');
  await undoAndCompare(j, page, folder, original, 'delete');
  await driver.wait(async () => (await page.shownCount()) === '7 of 760 keys', 15000, 'the deleted rows did not come back');
}, { timeoutMs: 400000 });
