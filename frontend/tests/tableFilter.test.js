import { describe, expect, it } from 'vitest';
import { tableFromAnswer } from '../src/tableModel.js';
import {
  SHOW_ALL,
  SHOW_GAPS,
  SHOW_PROBLEMS,
  filterRows,
  missingFileName,
  searchIndex,
  showMissingIn,
  showOptions,
  showProblemsIn,
  shownChoice,
  shownCountText,
  shownFileName,
  shownIndexOf,
} from '../src/tableFilter.js';

// Rows 0-5; de_DE.js lacks rows 1 and 4, fr_FR.js lacks row 4 and 5, en_US.js nothing.
const ROWS = [
  ['app.title', 'Keldrane'],
  ['save_button', 'Save changes'],
  ['Greeting', 'Hello {name}'],
  ['farewell', 'Goodbye, GREETINGS to all'],
  ['ÉCRAN', 'Écran'],
  ['count', '42'],
];
const table = tableFromAnswer({
  keys: ROWS.map(([key]) => key),
  texts: ROWS.map(([, text]) => text),
  files: [
    { name: 'de_DE.js', read: 'object', missing: [1, 4] },
    { name: 'en_US.js', read: 'object', missing: [] },
    { name: 'fr_FR.js', read: 'object', missing: [4, 5] },
  ],
});
const index = searchIndex(table);
const rowsOf = (filter, keep) => Array.from(filterRows(table, index, filter, keep));

describe('filterRows', () => {
  it.each([
    ['nothing', {}, [0, 1, 2, 3, 4, 5]],
    ['an empty search', { search: '' }, [0, 1, 2, 3, 4, 5]],
    ['a part of a key', { search: 'butt' }, [1]],
    ['a part of an English text', { search: 'changes' }, [1]],
    ['a key or a text, whichever holds it, ignoring case', { search: 'greeting' }, [2, 3]],
    ['upper case typed for lower case', { search: 'APP.T' }, [0]],
    ['letters beyond ASCII, ignoring case', { search: 'écr' }, [4]],
    ['a placeholder', { search: '{name}' }, [2]],
    ['a text no row holds', { search: 'zebra' }, []],
    ['spaces that are part of the text', { search: 'save ' }, [1]],
    ['keys with a gap', { show: SHOW_GAPS }, [1, 4, 5]],
    ['the keys one file lacks', { show: showMissingIn('de_DE.js') }, [1, 4]],
    ['the keys a complete file lacks', { show: showMissingIn('en_US.js') }, []],
    ['a file the table has not, as all keys', { show: showMissingIn('xx_XX.js') }, [0, 1, 2, 3, 4, 5]],
    ['search and gaps together', { search: 'o', show: SHOW_GAPS }, [1, 5]],
    ['search and one file together', { search: 'cran', show: showMissingIn('fr_FR.js') }, [4]],
  ])('keeps the rows for %s', (_, filter, rows) => {
    expect(rowsOf(filter)).toEqual(rows);
  });

  it('keeps the named keys whatever the "Show" choice, but not against the search', () => {
    const keep = new Set(['save_button', 'app.title']);
    expect(rowsOf({ show: showMissingIn('fr_FR.js') }, keep)).toEqual([0, 1, 4, 5]);
    expect(rowsOf({ show: SHOW_GAPS, search: 'save' }, keep)).toEqual([1]);
    expect(rowsOf({ show: SHOW_GAPS, search: 'zebra' }, keep)).toEqual([]);
  });

  it('answers the rows in ascending order and finds a row among them', () => {
    const rows = filterRows(table, index, { show: SHOW_GAPS });
    expect(Array.from(rows)).toEqual([1, 4, 5]);
    expect(Array.from(rows, (row) => shownIndexOf(rows, row))).toEqual([0, 1, 2]);
    expect([0, 2, 3, 6].map((row) => shownIndexOf(rows, row))).toEqual([-1, -1, -1, -1]);
    expect(shownIndexOf(new Int32Array(0), 0)).toBe(-1);
  });
});

describe('showOptions', () => {
  it('offers all keys, the keys with a gap, then each file in the table order, and the same for problems', () => {
    expect(showOptions(table)).toEqual([
      { value: SHOW_ALL, label: 'All keys' },
      { value: SHOW_GAPS, label: 'Keys with a gap' },
      { value: showMissingIn('de_DE.js'), label: 'Missing in de_DE.js' },
      { value: showMissingIn('en_US.js'), label: 'Missing in en_US.js' },
      { value: showMissingIn('fr_FR.js'), label: 'Missing in fr_FR.js' },
      { value: SHOW_PROBLEMS, label: 'Keys with a problem' },
      { value: showProblemsIn('de_DE.js'), label: 'Problems in de_DE.js' },
      { value: showProblemsIn('en_US.js'), label: 'Problems in en_US.js' },
      { value: showProblemsIn('fr_FR.js'), label: 'Problems in fr_FR.js' },
    ]);
  });

  it.each([
    [SHOW_ALL, SHOW_ALL],
    [SHOW_GAPS, SHOW_GAPS],
    [showMissingIn('fr_FR.js'), showMissingIn('fr_FR.js')],
    [showMissingIn('it_IT.js'), SHOW_ALL],
    ['something else', SHOW_ALL],
  ])('takes %j as %j', (show, choice) => {
    expect(shownChoice(table, show)).toBe(choice);
  });
});

describe('shownCountText', () => {
  it.each([
    [15, 760, '15 of 760 keys'],
    [0, 760, '0 of 760 keys'],
    [1, 1, '1 of 1 key'],
    [9876, 10000, '9,876 of 10,000 keys'],
  ])('%d of %d reads %j', (shown, total, text) => {
    expect(shownCountText(shown, total)).toBe(text);
  });
});

describe('a file that cannot be read', () => {
  const withUnreadable = tableFromAnswer({
    keys: table.keys,
    texts: table.texts,
    files: [
      { name: 'de_DE.js', read: 'object', missing: [1, 4] },
      { name: 'en_US.js', read: 'object', missing: [] },
      { name: 'it_IT.ts', read: 'error', reason: "it_IT.ts, line 3, column 2: unexpected ';'" },
    ],
  });
  const unreadableIndex = searchIndex(withUnreadable);

  it('is offered no "Missing in" or "Problems in" choice, and a choice naming it shows every key', () => {
    expect(showOptions(withUnreadable).map(({ label }) => label)).toEqual([
      'All keys',
      'Keys with a gap',
      'Missing in de_DE.js',
      'Missing in en_US.js',
      'Keys with a problem',
      'Problems in de_DE.js',
      'Problems in en_US.js',
    ]);
    for (const show of [showMissingIn('it_IT.ts'), showProblemsIn('it_IT.ts')]) {
      expect(shownChoice(withUnreadable, show)).toBe(SHOW_ALL);
      expect(Array.from(filterRows(withUnreadable, unreadableIndex, { show }))).toEqual([0, 1, 2, 3, 4, 5]);
    }
  });

  it('gives no row a gap', () => {
    expect(Array.from(filterRows(withUnreadable, unreadableIndex, { show: SHOW_GAPS }))).toEqual([1, 4]);
  });
});

describe('missingFileName', () => {
  it.each([
    [showMissingIn('fr_FR.js'), 'fr_FR.js'],
    [showMissingIn('de_DE.js'), 'de_DE.js'],
    [SHOW_ALL, null],
    [SHOW_GAPS, null],
    [showMissingIn('it_IT.js'), null],
  ])('%s names %s', (show, name) => {
    expect(missingFileName(table, show)).toBe(name);
  });
});

describe('the texts with a problem', () => {
  // de_DE.js: problems in rows 2 and 3 (two in row 3), gaps in 1 and 4; fr_FR.js: a problem in
  // row 0, gaps in 4 and 5; en_US.js and it_IT.ts (unreadable) none.
  const checked = tableFromAnswer({
    keys: table.keys,
    texts: table.texts,
    files: [
      {
        name: 'de_DE.js',
        read: 'object',
        missing: [1, 4],
        problems: [
          { row: 2, kind: 'placeholder', reason: 'lacks {name}, which en_US has' },
          { row: 3, kind: 'spaces', reason: 'ends with a space' },
          { row: 3, kind: 'identical', reason: 'reads the same as en_US' },
        ],
      },
      { name: 'en_US.js', read: 'object', missing: [] },
      { name: 'fr_FR.js', read: 'object', missing: [4, 5], problems: [{ row: 0, kind: 'empty', reason: 'the text is empty' }] },
      { name: 'it_IT.ts', read: 'error', reason: 'x' },
    ],
  });
  const checkedIndex = searchIndex(checked);
  const rows = (filter, keep) => Array.from(filterRows(checked, checkedIndex, filter, keep));

  it.each([
    ['keys with a problem in any file', { show: SHOW_PROBLEMS }, [0, 2, 3]],
    ['one file\'s problems', { show: showProblemsIn('de_DE.js') }, [2, 3]],
    ['another file\'s problems', { show: showProblemsIn('fr_FR.js') }, [0]],
    ['a file without problems', { show: showProblemsIn('en_US.js') }, []],
    ['one file\'s gaps, not its problems', { show: showMissingIn('de_DE.js') }, [1, 4]],
    ['problems and a search together', { show: SHOW_PROBLEMS, search: 'GREETING' }, [2, 3]],
    ['a file the table has not, as all keys', { show: showProblemsIn('xx_XX.js') }, [0, 1, 2, 3, 4, 5]],
  ])('keeps the rows of %s', (_, filter, expected) => {
    expect(rows(filter)).toEqual(expected);
  });

  it('keeps a written key shown among the problems, as among the gaps', () => {
    expect(rows({ show: showProblemsIn('fr_FR.js') }, new Set(['farewell']))).toEqual([0, 3]);
  });

  it('names the file whose column the choice is about', () => {
    expect(shownFileName(checked, showProblemsIn('fr_FR.js'))).toBe('fr_FR.js');
    expect(shownFileName(checked, showMissingIn('de_DE.js'))).toBe('de_DE.js');
    expect(missingFileName(checked, showProblemsIn('fr_FR.js'))).toBeNull();
    for (const show of [SHOW_ALL, SHOW_GAPS, SHOW_PROBLEMS, showProblemsIn('it_IT.ts')]) expect(shownFileName(checked, show)).toBeNull();
    expect(shownChoice(checked, SHOW_PROBLEMS)).toBe(SHOW_PROBLEMS);
  });
});
