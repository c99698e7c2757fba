import { describe, expect, it } from 'vitest';
import {
  cellChecks,
  cellProblemsText,
  checkedText,
  fileCountText,
  isHardProblem,
  missingText,
  problemText,
  sourceCode,
  tableFromAnswer,
  withCellChecked,
  withEnglishText,
  withKeyWritten,
} from '../src/tableModel.js';

const answer = (files, keys = ['a', 'b', 'c']) => ({ keys, texts: keys.map((key) => key.toUpperCase()), files });

describe('tableFromAnswer', () => {
  it('marks the rows each file lacks and counts them', () => {
    const table = tableFromAnswer(
      answer([
        { name: 'de_DE.js', read: 'object', missing: [0, 2] },
        { name: 'en_US.js', read: 'object', missing: [] },
        { name: 'fr_FR.js', read: 'object', missing: [1] },
      ]),
    );
    expect(table.keys).toEqual(['a', 'b', 'c']);
    expect(table.texts).toEqual(['A', 'B', 'C']);
    expect(table.files.map(({ name, lacks, missingCount }) => [name, Array.from(lacks), missingCount])).toEqual([
      ['de_DE.js', [1, 0, 1], 2],
      ['en_US.js', [0, 0, 0], 0],
      ['fr_FR.js', [0, 1, 0], 1],
    ]);
  });

  it('keeps why a file cannot be read, and counts it neither complete nor lacking', () => {
    const reason = "fr_FR.ts, line 3, column 2: unexpected ';'";
    const [error, object] = tableFromAnswer(
      answer([
        { name: 'fr_FR.ts', code: 'fr_FR', read: 'error', reason },
        { name: 'de_DE.js', code: 'de_DE', read: 'object', reason: 'ignored', missing: [] },
      ]),
    ).files;
    expect(error).toMatchObject({ name: 'fr_FR.ts', code: 'fr_FR', unreadable: true, reason, missingCount: 0 });
    expect(Array.from(error.lacks)).toEqual([0, 0, 0]);
    expect(object).toMatchObject({ code: 'de_DE', unreadable: false, reason: '' });
    expect(fileCountText(error)).toBe('cannot be read');
    expect(fileCountText(object)).toBe('complete');
  });

  it('takes the code from the name when the host gives none', () => {
    const files = tableFromAnswer(
      answer([
        { name: 'pt-BR.mjs', read: 'object', missing: [] },
        { name: 'de.json', read: 'error', reason: 'x' },
      ]),
    ).files;
    expect(files.map((file) => file.code)).toEqual(['pt-BR', 'de']);
  });

  it('keeps the source, whether it nests, the languages to choose from and the other entries', () => {
    const table = tableFromAnswer({
      ...answer([{ name: 'en_US.js', read: 'object', missing: [] }]),
      source: 'en_US.js',
      nested: true,
      languages: ['de_DE.js', 'en_US.js', 'fr_FR.ts'],
      others: ['README.md', 'SOURCE.md'],
    });
    expect(table).toMatchObject({
      source: 'en_US.js',
      nested: true,
      languages: ['de_DE.js', 'en_US.js', 'fr_FR.ts'],
      others: ['README.md', 'SOURCE.md'],
    });
  });

  it.each([
    ['nothing of them', {}, { source: '', nested: false, languages: ['de_DE.js', 'en_US.js'], others: [] }],
    ['a source left out of the languages', { source: 'x.js', languages: ['de_DE.js'] }, { languages: ['de_DE.js', 'x.js'] }],
    ['lists that are not of texts', { languages: [1], others: 'README.md' }, { languages: ['de_DE.js', 'en_US.js'], others: [] }],
    ['a nesting that is not true', { nested: 'yes' }, { nested: false }],
  ])('makes do with %s', (_, extra, expected) => {
    const files = [
      { name: 'de_DE.js', read: 'object', missing: [] },
      { name: 'en_US.js', read: 'object', missing: [] },
    ];
    expect(tableFromAnswer({ ...answer(files), ...extra })).toMatchObject(expected);
  });

  it('counts a row named twice once', () => {
    const [file] = tableFromAnswer(answer([{ name: 'x.js', read: 'object', missing: [2, 2] }])).files;
    expect(file.missingCount).toBe(1);
  });

  it('takes a folder without keys', () => {
    const table = tableFromAnswer(answer([{ name: 'en_US.js', read: 'object', missing: [] }], []));
    expect(table.files[0].lacks).toHaveLength(0);
  });

  it.each([
    ['null', null, 'is not an object'],
    ['a list', [], 'has no list of keys'],
    ['keys that are not texts', { keys: [1], texts: ['1'], files: [] }, 'has no list of keys'],
    ['fewer texts than keys', { keys: ['a', 'b'], texts: ['A'], files: [] }, 'has no English text for each key'],
    ['no files', { keys: [], texts: [] }, 'has no list of files'],
    ['a file without a name', answer([{ read: 'object', missing: [] }]), 'has a file without a name or without its missing rows'],
    ['a file without missing rows', answer([{ name: 'x.js', read: 'object' }]), 'has a file without a name or without its missing rows'],
    ['a row past the last', answer([{ name: 'x.js', read: 'object', missing: [3] }]), 'names a row 3 it does not have'],
    ['a negative row', answer([{ name: 'x.js', read: 'object', missing: [-1] }]), 'names a row -1'],
    ['a row that is no whole number', answer([{ name: 'x.js', read: 'object', missing: [0.5] }]), 'names a row 0.5'],
    ['a file read as plain text', answer([{ name: 'x.js', read: 'text', missing: [] }]), 'has a file, x.js, read neither as an object nor with an error'],
    ['a file without a reading', answer([{ name: 'x.js', missing: [] }]), 'has a file, x.js, read neither as an object nor with an error'],
  ])('rejects %s, saying what is wrong', (_, value, text) => {
    expect(() => tableFromAnswer(value)).toThrow(`the host answered a key table that ${text}`);
  });
});

describe('missingText', () => {
  it.each([
    [0, 'complete'],
    [1, '1 missing'],
    [15, '15 missing'],
    [10000, '10000 missing'],
  ])('%d -> %j', (count, text) => {
    expect(missingText(count)).toBe(text);
  });
});

describe('withKeyWritten', () => {
  const table = () =>
    tableFromAnswer(
      answer([
        { name: 'de_DE.js', read: 'object', missing: [0, 2] },
        { name: 'fr_FR.js', read: 'object', missing: [1] },
      ]),
    );

  it('marks the key present in that file alone and drops its count, leaving the old table as it was', () => {
    const before = table();
    const after = withKeyWritten(before, 'de_DE.js', 'c');
    expect(after.files.map(({ name, lacks, missingCount }) => [name, Array.from(lacks), missingCount])).toEqual([
      ['de_DE.js', [1, 0, 0], 1],
      ['fr_FR.js', [0, 1, 0], 1],
    ]);
    expect(Array.from(before.files[0].lacks)).toEqual([1, 0, 1]);
    expect(before.files[0].missingCount).toBe(2);
    expect(after.files[1]).toBe(before.files[1]);
    expect(after.keys).toBe(before.keys);
  });

  it('answers the same table for a file that cannot be read', () => {
    const before = tableFromAnswer(answer([{ name: 'fr_FR.ts', read: 'error', reason: 'x' }]));
    expect(withKeyWritten(before, 'fr_FR.ts', 'a')).toBe(before);
  });

  it.each([
    ['a file the table has not', 'xx_XX.js', 'a'],
    ['a key the table has not', 'de_DE.js', 'zzz'],
    ['a key the file already holds', 'de_DE.js', 'b'],
  ])('answers the same table for %s', (_, fileName, key) => {
    const before = table();
    expect(withKeyWritten(before, fileName, key)).toBe(before);
  });
});

describe('withEnglishText', () => {
  it('changes the text of that key alone', () => {
    const before = tableFromAnswer(answer([]));
    const after = withEnglishText(before, 'b', 'Bee');
    expect(after.texts).toEqual(['A', 'Bee', 'C']);
    expect(before.texts).toEqual(['A', 'B', 'C']);
    expect(withEnglishText(before, 'zzz', 'x')).toBe(before);
    expect(withEnglishText(before, 'a', 'A')).toBe(before);
  });
});

describe('the checks of the texts', () => {
  const PLACEHOLDER = { kind: 'placeholder', reason: 'lacks {{title}}, which en_US has' };
  const SPACES = { kind: 'spaces', reason: 'ends with a space' };
  const IDENTICAL = { kind: 'identical', reason: 'reads the same as en_US' };
  // Rows a-d; de_DE.js lacks b and has problems in a (one) and c (two, given out of order);
  // fr_FR.js has a text meant as it is in d.
  const checked = () =>
    tableFromAnswer(
      answer(
        [
          {
            name: 'de_DE.js',
            read: 'object',
            missing: [1],
            problems: [
              { row: 2, ...SPACES },
              { row: 0, ...PLACEHOLDER },
              { row: 2, ...IDENTICAL },
            ],
          },
          { name: 'en_US.js', read: 'object', missing: [] },
          { name: 'fr_FR.js', read: 'object', missing: [], meant: [3] },
          { name: 'it_IT.ts', read: 'error', reason: 'x' },
        ],
        ['a', 'b', 'c', 'd'],
      ),
    );
  const checksOf = (table) =>
    table.files.map((file) => [
      file.name,
      Array.from(file.flagged),
      Object.fromEntries(file.problems),
      file.problemCount,
      Array.from(file.meant),
    ]);

  it('keeps each file\'s problems by row, counts the cells with one, and the rows meant as they are', () => {
    const table = checked();
    expect(checksOf(table)).toEqual([
      ['de_DE.js', [1, 0, 1, 0], { 0: [PLACEHOLDER], 2: [SPACES, IDENTICAL] }, 2, [0, 0, 0, 0]],
      ['en_US.js', [0, 0, 0, 0], {}, 0, [0, 0, 0, 0]],
      ['fr_FR.js', [0, 0, 0, 0], {}, 0, [0, 0, 0, 1]],
      ['it_IT.ts', [0, 0, 0, 0], {}, 0, [0, 0, 0, 0]],
    ]);
    expect(cellChecks(table, 'de_DE.js', 'c')).toEqual({ problems: [SPACES, IDENTICAL], meant: false });
    expect(cellChecks(table, 'fr_FR.js', 'd')).toEqual({ problems: [], meant: true });
    expect(cellChecks(table, 'xx_XX.js', 'a')).toEqual({ problems: [], meant: false });
  });

  it('reads the problems as the host writes them, by columns, each kind and reason made once', () => {
    const byColumns = tableFromAnswer(
      answer(
        [
          {
            name: 'de_DE.js',
            read: 'object',
            missing: [1],
            problems: { rows: [2, 0, 2, 3], found: [0, 1, 2, 2], distinct: [SPACES, PLACEHOLDER, IDENTICAL] },
          },
        ],
        ['a', 'b', 'c', 'd'],
      ),
    );
    const [file] = byColumns.files;
    expect(Object.fromEntries(file.problems)).toEqual({ 0: [PLACEHOLDER], 2: [SPACES, IDENTICAL], 3: [IDENTICAL] });
    expect(Array.from(file.flagged)).toEqual([1, 0, 1, 1]);
    expect(file.problemCount).toBe(3);
    // Rows that say the same share one problem.
    expect(file.problems.get(3)[0]).toBe(file.problems.get(2)[1]);
  });

  it.each([
    ['problems that are no list', { problems: {} }, 'has problems of x.js that are no list'],
    ['problems of rows without their index', { problems: { rows: [0, 1], found: [0], distinct: [{ kind: 'tag', reason: 'r' }] } }, 'has problems of x.js that are no list'],
    ['a problem of an index past the distinct ones', { problems: { rows: [0], found: [1], distinct: [{ kind: 'tag', reason: 'r' }] } }, 'has a problem of x.js without its kind or reason'],
    ['a distinct problem without a reason', { problems: { rows: [0], found: [0], distinct: [{ kind: 'tag' }] } }, 'has a problem of x.js without its kind or reason'],
    ['a problem by columns past the last row', { problems: { rows: [3], found: [0], distinct: [{ kind: 'tag', reason: 'r' }] } }, 'names a row 3 it does not have'],
    ['meant rows that are no list', { meant: 3 }, 'has rows of x.js meant as they are that are no list'],
    ['a problem that is no object', { problems: [null] }, 'has a problem of x.js without its kind or reason'],
    ['a problem without a kind', { problems: [{ row: 0, reason: 'r' }] }, 'has a problem of x.js without its kind or reason'],
    ['a problem of an empty kind', { problems: [{ row: 0, kind: '', reason: 'r' }] }, 'has a problem of x.js without its kind or reason'],
    ['a problem without a reason', { problems: [{ row: 0, kind: 'tag' }] }, 'has a problem of x.js without its kind or reason'],
    ['a problem past the last row', { problems: [{ row: 3, kind: 'tag', reason: 'r' }] }, 'names a row 3 it does not have'],
    ['a problem of no row', { problems: [{ kind: 'tag', reason: 'r' }] }, 'names a row undefined it does not have'],
    ['a problem in a row the file lacks', { missing: [1], problems: [{ row: 1, kind: 'tag', reason: 'r' }] }, 'has a problem of x.js in row 1, which the file lacks'],
    ['a meant row past the last', { meant: [3] }, 'names a row 3 it does not have'],
    ['a meant row that is no whole number', { meant: ['0'] }, 'names a row 0 it does not have'],
  ])('rejects %s, saying what is wrong', (_, members, text) => {
    const file = { name: 'x.js', read: 'object', missing: [], ...members };
    expect(() => tableFromAnswer(answer([file]))).toThrow(`the host answered a key table that ${text}`);
  });

  it.each([
    [0, 0, 'complete'],
    [3, 0, '3 missing'],
    [0, 2, '2 to check'],
    [3, 2, '3 missing \u00B7 2 to check'],
    [1, 10000, '1 missing \u00B7 10000 to check'],
  ])('a header with %d missing and %d to check reads %j', (missing, problems, text) => {
    expect(checkedText(missing, problems)).toBe(text);
  });

  it('says in the header what each file lacks and has to check', () => {
    expect(checked().files.map(fileCountText)).toEqual(['1 missing \u00B7 2 to check', 'complete', 'complete', 'cannot be read']);
  });

  it.each([
    [PLACEHOLDER, 'Placeholder: lacks {{title}}, which en_US has', true],
    [{ kind: 'icu', reason: 'lacks the plural form one' }, 'Plural or select form: lacks the plural form one', true],
    [{ kind: 'tag', reason: '<b> is left open' }, 'Tag: <b> is left open', true],
    [{ kind: 'empty', reason: 'the text is empty' }, 'Empty text: the text is empty', true],
    [SPACES, 'Spaces: ends with a space', false],
    [IDENTICAL, 'Same as the source: reads the same as en_US', false],
    [{ kind: 'length', reason: 'twice as long' }, 'length: twice as long', false],
  ])('words a problem %j as %j', (problem, text, hard) => {
    expect(problemText(problem)).toBe(text);
    expect(isHardProblem(problem)).toBe(hard);
  });

  it('says every problem of a cell after its file', () => {
    expect(cellProblemsText('de_DE.js', [SPACES, IDENTICAL])).toBe('de_DE.js: ends with a space; reads the same as en_US');
  });

  it('names the source by its code', () => {
    const table = { ...checked(), source: 'en_US.js' };
    expect(sourceCode(table)).toBe('en_US');
    expect(sourceCode({ ...table, source: 'pt-BR.json' })).toBe('pt-BR');
  });

  describe('withCellChecked', () => {
    it.each([
      ['clears the problems of a fixed text', 'de_DE.js', 'a', { problems: [] }, [0, 0, 1, 0], 1],
      ['gives a clean text its problems', 'de_DE.js', 'd', { problems: [SPACES] }, [1, 0, 1, 1], 3],
      ['changes the problems of a text', 'de_DE.js', 'c', { problems: [IDENTICAL] }, [1, 0, 1, 0], 2],
    ])('%s and counts again', (_, fileName, key, checks, flagged, count) => {
      const before = checked();
      const after = withCellChecked(before, fileName, key, checks);
      const file = after.files[0];
      expect(Array.from(file.flagged)).toEqual(flagged);
      expect(file.problemCount).toBe(count);
      expect(cellChecks(after, fileName, key).problems).toEqual(checks.problems);
      // The table it came from is left as it was.
      expect(checksOf(before)).toEqual(checksOf(checked()));
      expect(after.files[1]).toBe(before.files[1]);
    });

    it('marks and unmarks a text as meant', () => {
      const marked = withCellChecked(checked(), 'de_DE.js', 'c', { problems: [SPACES], meant: true });
      expect(cellChecks(marked, 'de_DE.js', 'c')).toEqual({ problems: [SPACES], meant: true });
      const unmarked = withCellChecked(checked(), 'fr_FR.js', 'd', { problems: [IDENTICAL], meant: false });
      expect(cellChecks(unmarked, 'fr_FR.js', 'd')).toEqual({ problems: [IDENTICAL], meant: false });
      expect(fileCountText(unmarked.files[2])).toBe('1 to check');
    });

    it.each([
      ['checks that change nothing', 'de_DE.js', 'a', { problems: [{ ...PLACEHOLDER }] }],
      ['a row the file lacks', 'de_DE.js', 'b', { problems: [SPACES] }],
      ['a file that cannot be read', 'it_IT.ts', 'a', { problems: [SPACES] }],
      ['a file the table has not', 'xx_XX.js', 'a', { problems: [SPACES] }],
      ['a key the table has not', 'de_DE.js', 'zzz', { problems: [SPACES] }],
    ])('answers the same table for %s', (_, fileName, key, checks) => {
      const before = checked();
      expect(withCellChecked(before, fileName, key, checks)).toBe(before);
    });
  });

  it('gives a written gap the problems of its text, and counts it present', () => {
    const after = withKeyWritten(checked(), 'de_DE.js', 'b', { problems: [PLACEHOLDER], meant: false });
    expect(fileCountText(after.files[0])).toBe('3 to check');
    expect(cellChecks(after, 'de_DE.js', 'b').problems).toEqual([PLACEHOLDER]);
  });
});
