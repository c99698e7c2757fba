// The first start on an account creates the configuration; later starts leave it alone.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { journey } from '../lib/journey.mjs';
import { sleep } from '../harness/processes.mjs';
import { answerNo, confirmationShown, waitConfirmation } from '../lib/dialog.mjs';

const DEFAULT_LANGUAGES = ['en_US', 'en_GB', 'en_AU', 'en_NZ', 'en_CA', 'de_DE', 'es_MX', 'es_ES', 'fr_CA', 'fr_FR', 'nl_NL', 'pt_BR'];

async function waitFor(check, timeoutMs, what) {
  const deadline = Date.now() + timeoutMs;
  while (!check()) {
    if (Date.now() > deadline) throw new Error(`${what} within ${timeoutMs} ms`);
    await sleep(100);
  }
}

// The start-up hook creates the configuration and only then lets the confirmation dialog
// open: once a dialog shows, the hook is done. Answered NO, the dialog writes nothing. The
// probe's file is a real language file, as a write that would be refused asks nothing.
async function startupDone(j, app) {
  const { driver } = app;
  const probeFolder = join(j.root, 'probe');
  mkdirSync(probeFolder, { recursive: true });
  const probeFile = join(probeFolder, 'xx_XX.js');
  writeFileSync(probeFile, 'export default {\n}\n');
  for (;;) {
    await driver.executeScript((file) => {
      window.__e2eProbe = null;
      window.keldrane.App.AddSingleTranslationHandler('x', file, 'probe').then((m) => (window.__e2eProbe = m));
    }, probeFile);
    for (;;) {
      if (await confirmationShown(j)) {
        const id = await waitConfirmation(j);
        await answerNo(j, id);
        return;
      }
      const answer = await driver.executeScript(() => window.__e2eProbe);
      if (answer === 'Error opening dialog') break; // too early: ask again
      if (answer !== null) throw new Error(`the probe answered ${JSON.stringify(answer)} without a dialog`);
      await sleep(100);
    }
  }
}

journey('06-first-start', async (j) => {
  assert.deepEqual(readdirSync(j.home), [], 'the HOME is not empty to begin with');
  const folder = join(j.home, 'Add-translations-config');
  const file = join(folder, 'user_config.json');

  const first = await j.openApp();
  await waitFor(() => existsSync(file) && statSync(file).size === 191, 20000, 'no 191-byte configuration file')
    .catch((error) => {
      const size = existsSync(file) ? statSync(file).size : 'missing';
      throw new Error(`${error.message} (the file: ${size})`);
    });
  assert.ok(statSync(folder).isDirectory());
  const bytes = readFileSync(file);
  assert.equal(bytes.length, 191);
  const text = bytes.toString('latin1');
  assert.equal(text.split('\n').length, 17, 'lines of the default configuration');
  assert.ok(!text.endsWith('\n'), 'the default configuration ends with a line feed');
  assert.ok(/^[\x09\x0a\x20-\x7e]*$/.test(text), 'the default configuration is not plain ASCII with tabs');
  assert.deepEqual(JSON.parse(text), { languages: DEFAULT_LANGUAGES, file_tipe: 'js' });
  await j.closeApp(first);

  // A configuration the user edited survives the next start, even one that is not JSON.
  const edited = '{"languages": ["en_US", "de_DE"], "note": "mine"';
  writeFileSync(file, edited);
  const second = await j.openApp();
  await startupDone(j, second);
  assert.equal(readFileSync(file, 'utf8'), edited, 'the next start rewrote the configuration');
});
