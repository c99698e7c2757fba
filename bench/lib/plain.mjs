// The plain presence test, one substring search per key per file, timed in the page's own
// engine on the records the host hands the page. On large folders it would run for minutes,
// so it times an evenly spread, deterministic sample of the keys and scales up.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import JSON5 from 'json5';

// The keys the table lists: those of the English file, read as the page reads them (the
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

export async function timePlainTest(driver, folder, keys, { byteBudget }) {
  const sample = sampleKeys(keys, byteBudget, folderBytes(folder));
  const outcome = await driver.executeAsyncScript(
    (path, sampled, done) => {
      const called = performance.now();
      window.keldrane.App.AddFolderHandler(path).then(
        (records) => {
          const callMs = performance.now() - called;
          const contents = records.map((record) => record.FileContent);
          let found = 0;
          const started = performance.now();
          for (const key of sampled) {
            for (const content of contents) if (content.includes(key)) found += 1;
          }
          done({ ms: performance.now() - started, found, files: contents.length, callMs });
        },
        (reason) => done({ error: String(reason) }),
      );
    },
    folder,
    sample,
  );
  if (outcome.error) throw new Error(`the plain test could not load ${folder}: ${outcome.error}`);
  return {
    ms: (outcome.ms * keys.length) / sample.length,
    measuredMs: outcome.ms,
    sampled: sample.length,
    keys: keys.length,
    files: outcome.files,
    extrapolated: sample.length < keys.length,
    // The bare call, from the page to its decoded answer: host read plus transfer.
    callMs: outcome.callMs,
  };
}
