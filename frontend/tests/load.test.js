import { afterEach, describe, expect, it } from 'vitest';
import { fileHasKey } from '../src/lang.js';
import { presenceNow, readRecords } from '../src/load.js';
import { langText, record } from './fakeHost.js';

const KEYS = ['title', 'subtitle', 'sub', 'home.title', "it's", 'Schließen', '\ud83d\ude00', ''];

// A folder whose files hold different parts of the keys, one name twice (the first counts).
function folder() {
  return [
    record('de_DE.js', langText([['subtitle', 'Untertitel'], ['home', 'x']])),
    record('en_US.js', ` {\n${KEYS.map((key, i) => `  '${key.replace("'", "\\'")}': 'v${i}',`).join('\n')}\n}\n`),
    record('fr_FR.js', "{ 'it\\'s': 'ok', Schließen: '\ud83d\ude00' }"),
    record('de_DE.js', langText([['title', 'Titel']])),
  ];
}

// Runs the reading to its end and answers its outcome.
function read(records, options = {}) {
  return new Promise((resolve) => readRecords(records, { ...options, done: resolve }));
}

// Every (file, key) answer of the reading against the plain test.
function expectPlainAnswers(outcome, records) {
  const keyNames = Object.keys(outcome.keys);
  expect(keyNames).toHaveLength(KEYS.length);
  for (const { FileName } of records) {
    const answers = outcome.presence.byName.get(FileName);
    expect(Array.from(answers, Boolean)).toEqual(keyNames.map((key) => fileHasKey(records, FileName, key)));
  }
}

afterEach(() => {
  performance.clearMeasures();
});

describe('reading the records of a load', () => {
  it('answers at once for a small folder, as the plain test does for every file and key', () => {
    const records = folder();
    let outcome;
    readRecords(records, { done: (value) => (outcome = value) });
    expect(outcome).toBeDefined();
    expect(outcome.presence.records).toBe(records);
    expect(outcome.presence.keys).toBe(outcome.keys);
    expectPlainAnswers(outcome, records);
    expect(performance.getEntriesByName('keldrane:parse')).toHaveLength(1);
    expect(performance.getEntriesByName('keldrane:presence')).toHaveLength(1);
  });

  it('answers the same in slices, after returning, for a large folder', async () => {
    const records = folder();
    let early = null;
    const outcome = read(records, { sliceAbove: 0, sliceMs: 0 });
    readRecords(records, { sliceAbove: 0, sliceMs: 0, done: (value) => (early = value) });
    expect(early).toBeNull();
    expectPlainAnswers(await outcome, records);
  });

  it('stops a sliced reading that is no longer wanted', async () => {
    let stale = false;
    let outcome = null;
    readRecords(folder(), { sliceAbove: 0, sliceMs: 0, stale: () => stale, done: (value) => (outcome = value) });
    stale = true;
    await read(folder(), { sliceAbove: 0, sliceMs: 0 });
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(outcome).toBeNull();
  });

  it.each([
    ['no en_US.js', [record('de_DE.js', '{}')], 'the folder holds no en_US.js'],
    ['a JSON5 error', [record('en_US.js', "{ a: 'A' };")], "en_US.js could not be read: JSON5: invalid character ';' at 1:11"],
  ])('gives the alert text for %s', async (_, records, reason) => {
    expect(await read(records)).toEqual({ reason });
  });

  it('works the answers out on demand for a table shown with other records', () => {
    const records = folder();
    const keys = { sub: 'S', nothing: 'N' };
    const { byName } = presenceNow(records, keys);
    expect(Array.from(byName.get('de_DE.js'))).toEqual([1, 0]);
    expect(Array.from(byName.get('en_US.js'))).toEqual([1, 0]);
  });
});
