import { describe, expect, it } from 'vitest';
import { tableFromAnswer, withKeyWritten } from '../src/tableModel.js';
import { keptFrom } from '../src/tableReuse.js';

const FOLDER = '/work/locales';
const KEYS = ['a', 'b', 'c', 'd'];

// The host's answer for the folder, each part replaceable; two calls make equal but distinct answers.
function answer({ keys = KEYS, texts = keys.map((key) => key.toUpperCase()), files, ...rest } = {}) {
  return {
    source: 'en_US.js',
    keys: [...keys],
    texts: [...texts],
    files: files ?? [
      { name: 'de_DE.js', code: 'de_DE', read: 'object', missing: [1, 3], problems: [{ row: 0, kind: 'identical', reason: 'reads the same as en_US' }] },
      { name: 'en_US.js', code: 'en_US', read: 'object', missing: [] },
      { name: 'fr_FR.js', code: 'fr_FR', read: 'object', missing: [2], meant: [0] },
      { name: 'it_IT.js', code: 'it_IT', read: 'error', reason: 'it_IT.js, line 1: unexpected end' },
    ],
    languages: ['de_DE.js', 'en_US.js', 'fr_FR.js', 'it_IT.js'],
    others: ['README.md'],
    notes: [{ name: 'es_ES.js', reason: 'a symbolic link to /x/es.js, which does not exist', kind: 'unread' }],
    ...rest,
  };
}

const tableOf = (hostAnswer, folder = FOLDER) => ({ ...tableFromAnswer(hostAnswer), folder });
const fileWith = (changes) => answer().files.map((file) => ({ ...file, ...(changes[file.name] ?? {}) }));

describe('keptFrom', () => {
  it('answers the table shown for an equal answer, and the new table when none is shown', () => {
    const shown = tableOf(answer());
    expect(keptFrom(shown, tableOf(answer()))).toBe(shown);
    const next = tableOf(answer());
    expect(keptFrom(null, next)).toBe(next);
  });

  it('keeps nothing of another folder\'s table', () => {
    const shown = tableOf(answer());
    const next = tableOf(answer(), '/work/other');
    expect(keptFrom(shown, next)).toBe(next);
  });

  // Each case changes one thing: what is named in `kept` is the shown table's own, the rest new.
  it.each([
    ['a gap filled', { files: fileWith({ 'de_DE.js': { missing: [3] } }) }, { keys: true, texts: true, files: ['en_US.js', 'fr_FR.js', 'it_IT.js'] }],
    [
      'a problem fixed',
      { files: fileWith({ 'de_DE.js': { problems: [] } }) },
      { keys: true, texts: true, files: ['en_US.js', 'fr_FR.js', 'it_IT.js'] },
    ],
    [
      'a problem that reads otherwise',
      { files: fileWith({ 'de_DE.js': { problems: [{ row: 0, kind: 'identical', reason: 'reads the same as en_GB' }] } }) },
      { keys: true, texts: true, files: ['en_US.js', 'fr_FR.js', 'it_IT.js'] },
    ],
    ['a mark as meant taken off', { files: fileWith({ 'fr_FR.js': { meant: [] } }) }, { keys: true, texts: true, files: ['de_DE.js', 'en_US.js', 'it_IT.js'] }],
    [
      'a file read now',
      { files: fileWith({ 'it_IT.js': { read: 'object', missing: [] } }) },
      { keys: true, texts: true, files: ['de_DE.js', 'en_US.js', 'fr_FR.js'] },
    ],
    ['an English text changed', { texts: ['A', 'B', 'C!', 'D'] }, { keys: true, texts: false, files: ['de_DE.js', 'en_US.js', 'fr_FR.js', 'it_IT.js'] }],
    // Rows in other places: every file's rows are indexed otherwise, whatever their names.
    ['a key added', { keys: ['a', 'b', 'c', 'd', 'e'] }, { keys: false, texts: false, files: [] }],
    ['a key renamed', { keys: ['a', 'b', 'x', 'd'], texts: ['A', 'B', 'C', 'D'] }, { keys: false, texts: true, files: [] }],
  ])('after %s, keeps only what is the same', (_, changes, kept) => {
    const shown = tableOf(answer());
    const next = tableOf(answer(changes));
    const result = keptFrom(shown, next);

    expect(result).not.toBe(shown);
    expect(result.keys === shown.keys).toBe(kept.keys);
    expect(result.texts === shown.texts).toBe(kept.texts);
    expect(result.files.filter((file, column) => file === shown.files[column]).map((file) => file.name)).toEqual(kept.files);
    expect(result.languages).toBe(shown.languages);
    expect(result.others).toBe(shown.others);
    expect(result.notes).toBe(shown.notes);
    // What is not kept is the new answer's, so the table reads as the new answer alone would.
    expect(result).toEqual(next);
  });

  it.each([
    ['another source', { source: 'de_DE.js' }],
    ['a nested source', { nested: true }],
    ['another list of languages', { languages: ['de_DE.js', 'en_US.js'] }],
    ['other entries', { others: [] }],
    ['a note gone', { notes: [] }],
  ])('takes %s from the new answer', (_, changes) => {
    const shown = tableOf(answer());
    const next = tableOf(answer(changes));
    const result = keptFrom(shown, next);
    expect(result).not.toBe(shown);
    expect(result).toEqual(next);
    expect(result.files).toBe(shown.files);
  });

  it('keeps the table a write changed when the reload after it answers the same', () => {
    const written = withKeyWritten(tableOf(answer()), 'de_DE.js', 'b');
    const reloaded = tableOf(answer({ files: fileWith({ 'de_DE.js': { missing: [3] } }) }));
    expect(keptFrom(written, reloaded)).toBe(written);
  });
});
