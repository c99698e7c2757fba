import { describe, expect, it } from 'vitest';
import {
  TOP_LEVEL,
  isOperationDone,
  keyAfter,
  keysAfter,
  moveTargets,
  operationCountsText,
  operationOf,
  operationTitle,
  previewFromAnswer,
} from '../src/keyOperations.js';

describe('the operation a box asks about', () => {
  it.each([
    ['a rename', { op: 'rename', keys: ['home.title'] }, 'page.title', { op: 'rename', keys: ['home.title'], to: 'page.title' }],
    ['a rename to the same path', { op: 'rename', keys: ['home.title'] }, 'home.title', null],
    ['a rename to nothing', { op: 'rename', keys: ['home.title'] }, '', null],
    ['a move into a section', { op: 'move', keys: ['a.b', 'c'] }, 'settings', { op: 'move', keys: ['a.b', 'c'], to: 'settings' }],
    ['a move to the top level', { op: 'move', keys: ['a.b'] }, TOP_LEVEL, { op: 'move', keys: ['a.b'], to: '' }],
    ['a move with no target yet', { op: 'move', keys: ['a.b'] }, '', null],
    ['a delete, whatever the field', { op: 'delete', keys: ['a', 'b.c'] }, 'x', { op: 'delete', keys: ['a', 'b.c'] }],
  ])('is %s', (_, request, text, expected) => {
    expect(operationOf(request, text)).toEqual(expected);
  });

  it.each([
    [{ op: 'rename', keys: ['home.title'], section: null }, 'Rename home.title'],
    [{ op: 'rename', keys: ['el.upload'], section: 'el › upload' }, 'Rename the section el › upload'],
    [{ op: 'move', keys: ['a', 'b', 'c'], section: null }, 'Move 3 keys'],
    [{ op: 'delete', keys: ['a'], section: null }, 'Delete a'],
    [{ op: 'delete', keys: Array.from({ length: 1200 }, (_, i) => `k${i}`), section: null }, 'Delete 1,200 keys'],
  ])('titles %j as %j', (request, title) => {
    expect(operationTitle(request)).toBe(title);
  });

  it('offers the top level and each section once as a move\'s targets', () => {
    const sections = [{ prefix: 'el' }, { prefix: 'el.upload' }, { prefix: '"home.title"' }, { prefix: 'el' }];
    expect(moveTargets(sections)).toEqual([TOP_LEVEL, 'el', 'el.upload', '"home.title"']);
    expect(moveTargets([])).toEqual([TOP_LEVEL]);
  });
});

describe('the host\'s answers', () => {
  it.each([
    ['Renamed home.title to page.title in 36 files', true],
    ['Moved 3 keys into settings in 2 files', true],
    ['Moved 1 key to the top level in 1 file', true],
    ['Deleted 1 key from 1 file', true],
    ['Deleted 2 keys from 36 files', true],
    ['Enter your translations here 👇', false],
    ['Error renaming keys: page.title is taken in de_DE.js', false],
    ['Renamed a to b', false],
    ['renamed a to b in 2 files', false],
    ['Deleted 2 keys from 36 files.', false],
    ['Your last change has been undone.', false],
  ])('reads %j as done: %s', (text, done) => {
    expect(isOperationDone(text)).toBe(done);
  });

  it.each([
    [36, 1, '36 files · 1 key'],
    [1, 3, '1 file · 3 keys'],
    [0, 0, '0 files · 0 keys'],
    [1, 12000, '1 file · 12,000 keys'],
  ])('counts %i files and %i keys', (files, keys, text) => {
    expect(operationCountsText(files, keys)).toBe(text);
  });

  it('keeps a preview\'s files, lines and counts, and the host\'s own previewed as it came', () => {
    const previewed = { token: 7 };
    const answer = {
      question: 'Rename a to b in 2 files?',
      files: [
        { name: 'de_DE.js', lines: [{ change: '-', line: 3, text: "  a:'A'," }, { change: '+', line: 3, text: "  b:'A',", extra: 1 }] },
        { name: 'en_US.js', lines: [] },
      ],
      fileCount: 2,
      keyCount: 1,
      previewed,
    };
    const preview = previewFromAnswer(answer);
    expect(preview.files[0].lines[1]).toEqual({ change: '+', line: 3, text: "  b:'A'," });
    expect(preview.files.map((file) => file.name)).toEqual(['de_DE.js', 'en_US.js']);
    expect([preview.question, preview.fileCount, preview.keyCount]).toEqual(['Rename a to b in 2 files?', 2, 1]);
    expect(preview.previewed).toBe(previewed);
  });

  it.each([
    ['nothing', null, 'is not an object'],
    ['no files', { question: 'q' }, 'has no list of files'],
    ['a file without lines', { files: [{ name: 'de_DE.js' }] }, 'has a file without its name or lines'],
    ['a line that is no change', { files: [{ name: 'de_DE.js', lines: [{ change: '~', line: 1, text: '' }] }] }, 'has a line of de_DE.js that is no change'],
    ['a line without its number', { files: [{ name: 'de_DE.js', lines: [{ change: '-', text: '' }] }] }, 'has a line of de_DE.js that is no change'],
  ])('says what is wrong with a preview of %s', (_, answer, what) => {
    expect(() => previewFromAnswer(answer)).toThrow(`the host answered a preview that ${what}`);
  });
});

describe('where the rows go', () => {
  it.each([
    ['a renamed key', { op: 'rename', keys: ['home.title'], to: 'page.title' }, 'home.title', 'page.title'],
    ['a row under a renamed section', { op: 'rename', keys: ['el.upload'], to: 'el.files' }, 'el.upload.retry', 'el.files.retry'],
    ['a row whose path only starts alike', { op: 'rename', keys: ['el.up'], to: 'el.files' }, 'el.upload.retry', null],
    ['a moved key', { op: 'move', keys: ['a.b', 'c'], to: 'settings' }, 'a.b', 'settings.b'],
    ['a key moved to the top level', { op: 'move', keys: ['a.b'], to: '' }, 'a.b', 'b'],
    ['a key whose name holds a dot, moved', { op: 'move', keys: ['a."x.y"'], to: 'el.upload' }, 'a."x.y"', 'el.upload."x.y"'],
    ['a key the move leaves', { op: 'move', keys: ['a.b'], to: 'settings' }, 'c', null],
    ['a deleted key', { op: 'delete', keys: ['a'] }, 'a', null],
  ])('puts %s', (_, operation, key, expected) => {
    expect(keyAfter(operation, key)).toBe(expected);
  });

  it('lists the keys of a move after it, in its order', () => {
    expect(keysAfter({ op: 'move', keys: ['a.b', 'c'], to: 'settings' })).toEqual(['settings.b', 'settings.c']);
    expect(keysAfter({ op: 'delete', keys: ['a.b'] })).toEqual([]);
  });
});
