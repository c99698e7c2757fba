// The checks of the texts a folder holds: a dropped placeholder shows an amber warning sign that
// says what is wrong, a fix in the box turns it into a tick; a text that reads as the English one
// on purpose is marked as meant, and stays quiet after a restart and for the command line's check.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { Key, Origin } from 'selenium-webdriver';
import { BINARY, MAIN_WINDOW, journey } from '../lib/journey.mjs';
import { writeFolder } from '../lib/fixtures.mjs';
import { CROSS, TICK, changedText, markIn } from '../lib/page.mjs';
import { CHANGE_TITLE, answerYes, waitConfirmation } from '../lib/dialog.mjs';
import { decodePng, huesIn } from '../lib/png.mjs';
import { sleep } from '../harness/processes.mjs';

const WARNING = '\u26A0';
const MEANT_TITLE = 'Do you want to mark this text as meant?';

const ENGLISH = ['export default {', "title:'Report {{title}}',", "save:'Save changes',", "greeting:'Hello',", "farewell:'Goodbye',", '}', ''].join('\n');
// title drops its placeholder, save reads as the English text, farewell is missing.
const GERMAN = ['export default {', "title:'Bericht',", "save:'Save changes',", "greeting:'Hallo',", '}', ''].join('\n');
const PLACEHOLDER_REASON = 'lacks {{title}}, which en_US has';

// A pixel a person calls amber: a strong yellow or orange, neither the green of a tick nor the
// red of a cross.
const isAmber = ([r, g, b]) => r >= 180 && g >= 120 && r - b >= 100 && g - b >= 60 && r - g <= 110;

// The mark of a cell as it shows on the screen: the picture of the screen, and how many of the
// pixels inside the mark are amber, green and red. The web view fills the window below its menu
// bar, so its place on the screen follows from the window's.
async function markColours(j, app, key, fileName, suffix) {
  const { page, driver } = app;
  const mark = await page.cell(key, fileName);
  const { rect, view } = await driver.executeScript((element) => {
    const { left, top, right, bottom } = element.getBoundingClientRect();
    return { rect: { left, top, right, bottom }, view: { width: innerWidth, height: innerHeight, ratio: devicePixelRatio } };
  }, mark);
  const [window] = await j.x.waitWindows(MAIN_WINDOW);
  const frame = await j.x.geometry(window);
  const path = await j.screenshot(suffix);
  const image = decodePng(readFileSync(path));
  assert.equal(view.ratio, 1, 'one screen pixel per page pixel');
  const x = frame.x + frame.width - view.width;
  const y = frame.y + frame.height - view.height;
  const box = { left: x + rect.left, top: y + rect.top, right: x + rect.right, bottom: y + rect.bottom };
  let amber = 0;
  for (let py = Math.ceil(box.top); py < Math.floor(box.bottom); py++) {
    for (let px = Math.ceil(box.left); px < Math.floor(box.right); px++) if (isAmber(image.rgb(px, py))) amber += 1;
  }
  return { ...huesIn(image, box), amber, path };
}

// The box fades in: a picture is taken once it stands still.
async function boxShot(j, suffix) {
  await sleep(400);
  await j.screenshot(suffix);
}

// What the open box lists as the problems of its text.
const boxProblems = (driver) =>
  driver.executeScript(() => [...document.querySelectorAll('dialog#my_modal_1 .translation-problems li')].map((item) => item.textContent));
const boxChecksText = (driver) =>
  driver.executeScript(() => [...document.querySelectorAll('dialog#my_modal_1 .translation-checks')].map((part) => part.textContent).join(' | '));

async function waitFor(driver, read, accept, what, timeoutMs = 10000) {
  let last;
  try {
    await driver.wait(async () => accept((last = await read())), timeoutMs);
  } catch (error) {
    throw new Error(`${what}: not seen within ${timeoutMs} ms (last ${JSON.stringify(last)})`, { cause: error });
  }
  return last;
}

journey('24-text-checks', async (j) => {
  const folder = writeFolder(j.path('site', 'locales'), { 'en_US.js': ENGLISH, 'de_DE.js': GERMAN });
  let app = await j.openApp();
  let { page, driver } = app;
  await page.loadFolder(folder);
  await page.waitColumns(['de_DE.js', 'en_US.js']);
  await page.recordNotices();

  // The dropped placeholder and the text left as English show the warning sign, saying why.
  const table = await page.waitTable((t) => markIn(t, 'title', 'de_DE.js') === WARNING, 'a warning for title in de_DE.js');
  const german = table.headers.indexOf('de_DE.js') - 2;
  const row = (key) => table.rows.find((r) => r.key === key);
  assert.deepEqual(table.rows.map((r) => [r.key, r.marks[german]]), [
    ['title', WARNING],
    ['save', WARNING],
    ['greeting', TICK],
    ['farewell', CROSS],
  ]);
  assert.equal(row('title').labels[german], `de_DE.js: ${PLACEHOLDER_REASON}`);
  assert.match(row('save').labels[german], /^de_DE\.js: /);
  assert.equal(table.files[german].count, '1 missing \u00B7 2 to check');

  // Amber on the screen, as a person sees it.
  const colours = await markColours(j, app, 'title', 'de_DE.js', '-warning');
  const seen = `${JSON.stringify(colours)}`;
  assert.ok(colours.amber >= 0.1 * colours.pixels, `too little amber in the warning sign: ${seen}`);
  assert.ok(colours.amber >= 5 * (colours.green + colours.red), `the warning sign is not mostly amber: ${seen}`);

  // Hovered, its tip says why.
  const title = await page.cell('title', 'de_DE.js');
  assert.equal(await title.getAttribute('data-tip'), `de_DE.js: ${PLACEHOLDER_REASON}`);
  await driver.actions({ async: true }).move({ origin: title }).perform();
  await j.screenshot('-tip');
  await driver.actions({ async: true }).move({ origin: Origin.VIEWPORT, x: 5, y: 5 }).perform();

  // Its box lists the problem; the fix is checked as it is typed, then saved: a tick.
  await title.click();
  const field = await page.boxField();
  await driver.wait(async () => (await field.getAttribute('value')) === 'Bericht', 10000, 'the box does not show the current text');
  assert.deepEqual(await boxProblems(driver), [`Placeholder: ${PLACEHOLDER_REASON}`]);
  await boxShot(j, '-box');
  await page.typeInto(field, 'Bericht {{title}}');
  await waitFor(driver, () => boxChecksText(driver), (text) => text === 'The text as typed has no problem.', 'the fix checked as typed');
  await boxShot(j, '-fixed-in-box');
  await page.press(Key.ENTER);
  await answerYes(j, await waitConfirmation(j, { title: CHANGE_TITLE }));
  await page.waitToast('success', (text) => text === changedText('title', 'de_DE.js'));
  await page.waitMark('title', 'de_DE.js', TICK, 10000);
  assert.match(readFileSync(join(folder, 'de_DE.js'), 'utf8'), /title:'Bericht \{\{title\}\}',/);

  // The text left as English is meant so: marked from its box, after a YES.
  await page.waitToastsGone();
  await (await page.cell('save', 'de_DE.js')).click();
  await page.boxField();
  const listed = await boxProblems(driver);
  assert.equal(listed.length, 1, `the box lists ${JSON.stringify(listed)}`);
  assert.match(listed[0], /^Same as the source: /);
  await boxShot(j, '-identical');
  await (await page.button('Mark as meant')).click();
  await answerYes(j, await waitConfirmation(j, { title: MEANT_TITLE }));
  await page.waitToast('success', (text) => text === 'Marked save in de_DE.js as meant');
  const marked = await page.waitMark('save', 'de_DE.js', TICK, 10000);
  assert.equal(marked.files[german].count, '1 missing');
  assert.ok(existsSync(join(folder, 'keldrane.json')), 'no keldrane.json in the folder');
  await j.screenshot('-marked');

  // Started again on the same folder and home: still quiet.
  await j.closeApp(app);
  app = await j.openApp();
  ({ page, driver } = app);
  await page.loadFolder(folder);
  await page.waitColumns(['de_DE.js', 'en_US.js']);
  const again = await page.readTable();
  assert.deepEqual(again.rows.map((r) => [r.key, r.marks[german]]), [
    ['title', TICK],
    ['save', TICK],
    ['greeting', TICK],
    ['farewell', CROSS],
  ]);
  assert.equal(again.files[german].count, '1 missing');
  await (await page.cell('save', 'de_DE.js')).click();
  await page.boxField();
  await waitFor(driver, () => boxChecksText(driver), (text) => text.startsWith('Marked as meant to read the same as en_US'), 'the mark in the box');
  await boxShot(j, '-meant-after-restart');
  await page.press(Key.ESCAPE);
  await j.closeApp(app);

  // The command line's check agrees: nothing left as English in de_DE.js, and the placeholder is back.
  const check = spawnSync(BINARY, ['check', '--json', folder], { encoding: 'utf8', env: { ...j.env(), DISPLAY: '' }, timeout: 30000 });
  assert.equal(check.stderr, '');
  const report = JSON.parse(check.stdout);
  const findings = report.files.find((file) => file.name === 'de_DE.js').findings;
  assert.deepEqual(
    findings.filter((finding) => finding.path === 'save' || finding.path === 'title'),
    [],
    `findings of de_DE.js: ${JSON.stringify(findings)}`,
  );
  assert.deepEqual(report.files.find((file) => file.name === 'de_DE.js').missing, ['farewell']);
});
