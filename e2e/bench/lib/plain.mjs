// The old path of a load, timed in the page's own engine, for comparison with the table the
// host answers: every file's text carried into the page by AddFolderHandler, the English text
// parsed with the page's JSON5 library, and the plain presence test (one substring search per
// key per file). On large folders the searches would run for minutes, so they are timed on an
// evenly spread, deterministic sample of the keys and scaled up. Drawing is left out, so the
// old path's figure is less than the old page's load.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import JSON5 from 'json5';

// The library the old page bundled, to be put into the page under a name of its own.
const JSON5_SCRIPT = readFileSync(createRequire(import.meta.url).resolve('json5/dist/index.min.js'), 'utf8');

// The keys the table lists: those of the English file, read as the old page read them (the
// host drops the file's "export default" before the page parses it).
export function englishKeys(folder) {
  const text = readFileSync(join(folder, 'en_US.js'), 'utf8').replace('export default', '');
  return Object.keys(JSON5.parse(text));
}

// Every `stride`-th key, so that the sample spans the files from top to bottom. Each key's
// searches read up to the whole folder, so the budget is in bytes read.
export function sampleKeys(keys, byteBudget, folderBytes) {
  const stride = Math.max(1, Math.ceil((keys.length * folderBytes) / byteBudget));
  const sample = [];
  for (let i = 0; i < keys.length; i += stride) sample.push(keys[i]);
  return sample;
}

function folderBytes(folder) {
  return readdirSync(folder).reduce((sum, name) => sum + statSync(join(folder, name)).size, 0);
}

// As script text of the call itself: the page's security policy lets no page script build
// functions from text.
async function installJson5(driver) {
  await driver.executeScript(
    `if (!window.__benchJSON5) {
      const module = { exports: {} };
      const exports = module.exports;
      (function () {\n${JSON5_SCRIPT}\n}).call(window);
      window.__benchJSON5 = module.exports;
    }`,
  );
}

// One old load without its drawing: call (from the call to the decoded answer), parse of the
// English text, and the plain test, in ms.
export async function timeOldPath(driver, folder, keys, { byteBudget }) {
  await installJson5(driver);
  const sample = sampleKeys(keys, byteBudget, folderBytes(folder));
  const outcome = await driver.executeAsyncScript(
    (path, sampled, done) => {
      const called = performance.now();
      window.keldrane.App.AddFolderHandler(path).then(
        (records) => {
          const answered = performance.now();
          const english = records.find((record) => record.FileName === 'en_US.js');
          const parsedKeys = Object.keys(window.__benchJSON5.parse(english.FileContent)).length;
          const parsed = performance.now();
          const contents = records.map((record) => record.FileContent);
          let found = 0;
          for (const key of sampled) {
            for (const content of contents) if (content.includes(key)) found += 1;
          }
          done({ callMs: answered - called, parseMs: parsed - answered, plainMs: performance.now() - parsed, parsedKeys, files: contents.length, found });
        },
        (reason) => done({ error: String(reason) }),
      );
    },
    folder,
    sample,
  );
  if (outcome.error) throw new Error(`the old path could not load ${folder}: ${outcome.error}`);
  if (outcome.parsedKeys !== keys.length) throw new Error(`the old path read ${outcome.parsedKeys} English keys of ${keys.length}`);
  const plainMs = (outcome.plainMs * keys.length) / sample.length;
  return {
    callMs: outcome.callMs,
    parseMs: outcome.parseMs,
    plainMs,
    total: outcome.callMs + outcome.parseMs + plainMs,
    measuredPlainMs: outcome.plainMs,
    sampled: sample.length,
    keys: keys.length,
    files: outcome.files,
    extrapolated: sample.length < keys.length,
  };
}
