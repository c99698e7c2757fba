// A write that waits for the user's answer blocks nothing else: a load made meanwhile answers.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { journey } from '../lib/journey.mjs';
import { FIVE_KEY_ENGLISH, writeFolder } from '../lib/fixtures.mjs';
import { SUCCESS_TEXT } from '../lib/page.mjs';
import { answerYes, confirmationShown, waitConfirmation } from '../lib/dialog.mjs';

const GERMAN = ['export default {', "greeting:'Hallo',", '}', ''].join('\n');

journey('07-concurrent-calls', async (j) => {
  const folder = writeFolder(j.path('locales'), { 'en_US.js': FIVE_KEY_ENGLISH, 'de_DE.js': GERMAN });
  const app = await j.openApp();
  const { page, driver } = app;
  await page.loadFolder(folder);
  await page.waitColumns(['de_DE.js', 'en_US.js']);

  // Both calls start in the same turn of the page's script; each records its answer.
  await driver.executeScript(
    (file, dir) => {
      const log = [];
      window.__e2eCalls = log;
      const record = (call) => [
        (value) => log.push({ call, value: call === 'write' ? value : value.map((r) => r.FileName) }),
        (error) => log.push({ call, error: String(error) }),
      ];
      window.keldrane.App.AddSingleTranslationHandler('Auf Wiedersehen', file, 'farewell').then(...record('write'));
      window.keldrane.App.AddFolderHandler(dir).then(...record('load'));
      window.__e2eRecord = record;
    },
    join(folder, 'de_DE.js'),
    folder,
  );
  const calls = () => driver.executeScript(() => window.__e2eCalls);

  // The write waits for its dialog; meanwhile the load answers.
  const dialog = await waitConfirmation(j);
  let log = [];
  try {
    await driver.wait(async () => (log = await calls()).length > 0, 30000);
  } catch {
    throw new Error('the load did not answer while the confirmation dialog was open');
  }
  assert.deepEqual(log, [{ call: 'load', value: ['de_DE.js', 'en_US.js'] }], 'the load did not answer first, alone');
  // A load started while the dialog is surely open answers too.
  await driver.executeScript((dir) => window.keldrane.App.AddFolderHandler(dir).then(...window.__e2eRecord('load again')), folder);
  try {
    await driver.wait(async () => (log = await calls()).length > 1, 30000);
  } catch {
    throw new Error('a load started while the confirmation dialog was open did not answer');
  }
  assert.deepEqual(log[1], { call: 'load again', value: ['de_DE.js', 'en_US.js'] });
  assert.ok(await confirmationShown(j), 'the dialog closed on its own');
  assert.equal(readFileSync(join(folder, 'de_DE.js'), 'utf8'), GERMAN, 'written before the answer');
  await j.screenshot('-dialog');

  await answerYes(j, dialog);
  await driver.wait(async () => (log = await calls()).length === 3, 30000, 'the write did not answer after YES');
  assert.deepEqual(log[2], { call: 'write', value: SUCCESS_TEXT });
  assert.equal(readFileSync(join(folder, 'de_DE.js'), 'utf8').split('\n')[1], "farewell:'Auf Wiedersehen',");
});
