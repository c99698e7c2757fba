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

  // Both calls start in the same turn of the page's script; the script answers when the
  // load has answered, and reports what the write had done by then.
  const atLoad = await driver.executeAsyncScript(
    (file, dir, done) => {
      const log = [];
      window.__e2eCalls = log;
      window.keldrane.App.AddSingleTranslationHandler('Auf Wiedersehen', file, 'farewell').then(
        (message) => log.push({ call: 'write', message }),
        (error) => log.push({ call: 'write', error: String(error) }),
      );
      window.keldrane.App.AddFolderHandler(dir).then(
        (records) => {
          log.push({ call: 'load', names: records.map((r) => r.FileName) });
          done(log.slice());
        },
        (error) => {
          log.push({ call: 'load', error: String(error) });
          done(log.slice());
        },
      );
    },
    join(folder, 'de_DE.js'),
    folder,
  );
  assert.deepEqual(atLoad, [{ call: 'load', names: ['de_DE.js', 'en_US.js'] }], 'the load did not answer first, alone');

  // The write is still waiting for its dialog.
  const dialog = await waitConfirmation(j);
  assert.ok(await confirmationShown(j));
  assert.equal(readFileSync(join(folder, 'de_DE.js'), 'utf8'), GERMAN, 'written before the answer');
  await j.screenshot('-dialog');

  await answerYes(j, dialog);
  let calls = [];
  await driver.wait(async () => {
    calls = await driver.executeScript(() => window.__e2eCalls);
    return calls.length === 2;
  }, 30000, 'the write did not answer after YES');
  assert.deepEqual(calls[1], { call: 'write', message: SUCCESS_TEXT });
  assert.equal(readFileSync(join(folder, 'de_DE.js'), 'utf8').split('\n')[1], "farewell:'Auf Wiedersehen',");
});
