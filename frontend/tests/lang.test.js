import { describe, expect, it } from 'vitest';
import { englishText, fileHasKey, getEnglishContent, lastSegment, parseKeys } from '../src/lang.js';

const record = (FileName, FileContent) => ({ FileName, FileContent });

describe('getEnglishContent', () => {
  it('returns the text of en_US.js wherever it stands in the list', () => {
    const records = [record('de_DE.js', 'de'), record('en_US.js', 'en'), record('fr_FR.js', 'fr')];
    expect(getEnglishContent(records)).toBe('en');
  });

  it('takes the first en_US.js when the name occurs twice', () => {
    expect(getEnglishContent([record('en_US.js', 'first'), record('en_US.js', 'second')])).toBe('first');
  });

  it('returns an empty English text as it is', () => {
    expect(getEnglishContent([record('en_US.js', '')])).toBe('');
  });

  it.each([
    ['an empty list', []],
    ['the null of an empty folder', null],
    ['another letter case', [record('EN_US.js', '{}'), record('en_us.js', '{}')]],
    ['a name with more around it', [record('en_US.js.bak', '{}'), record(' en_US.js', '{}')]],
    ['the code without its extension', [record('en_US', '{}')]],
  ])('raises an error naming en_US.js for %s', (_, records) => {
    expect(() => getEnglishContent(records)).toThrow(/en_US\.js/);
  });
});

describe('fileHasKey', () => {
  const records = [
    record('en_US.js', " {\n  title: 'Title',\n  subtitle: 'Sub',\n}\n"),
    record('de_DE.js', " {\n  subtitle: 'Untertitel',\n  // greeting is still missing\n}\n"),
    record('fr_FR.js', " {\n  'caf\\u00e9': 'Café',\n  note: 'voir Title',\n}\n"),
    record('es_ES.js', ''),
  ];

  it.each([
    ['a key written in the file', 'en_US.js', 'title', true],
    ['a key inside a longer key (title in subtitle)', 'de_DE.js', 'title', true],
    ['a key that appears only in a comment', 'de_DE.js', 'greeting', true],
    ['a key that appears only inside a value', 'fr_FR.js', 'Title', true],
    ['a key in another letter case', 'fr_FR.js', 'TITLE', false],
    ['a key the file does not hold', 'de_DE.js', 'footer', false],
    ['a key written with an escape sequence', 'fr_FR.js', 'café', false],
    ['the empty key in a file with text', 'de_DE.js', '', true],
    ['the empty key in an empty file', 'es_ES.js', '', true],
    ['any key in an empty file', 'es_ES.js', 'title', false],
  ])('%s: %s holds %j -> %s', (_, fileName, key, expected) => {
    expect(fileHasKey(records, fileName, key)).toBe(expected);
  });

  it('looks only at the first record of that name', () => {
    const twice = [record('de_DE.js', 'nothing'), record('de_DE.js', 'title')];
    expect(fileHasKey(twice, 'de_DE.js', 'title')).toBe(false);
  });

  it('does not take a file whose name differs only in letter case', () => {
    expect(fileHasKey([record('DE_de.js', 'title')], 'de_DE.js', 'title')).toBe(false);
  });
});

describe('parseKeys', () => {
  it.each([
    ['array-index keys first, ascending, then the rest in written order', " {\n  '10': 'ten',\n  \"2\": 'two',\n  b: 'bee',\n  a: 'ay',\n}\n", ['2', '10', 'b', 'a']],
    ['quoted and unquoted keys alike', "{ 'z': 1, \"7\": 2, y: 3 }", ['7', 'z', 'y']],
    ['signed, leading-zero and decimal keys keep their place', "{ '-1': 1, '01': 2, '1.5': 3, '3': 4 }", ['3', '-1', '01', '1.5']],
    ['2^32 - 2 is an index, 2^32 - 1 is not', "{ '4294967295': 1, '4294967294': 2, k: 3 }", ['4294967294', '4294967295', 'k']],
  ])('orders members: %s', (_, text, keys) => {
    expect(Object.keys(parseKeys(text))).toEqual(keys);
  });

  it('keeps one member for a repeated key, in the first place, with the last value', () => {
    const keys = parseKeys("{ title: 'first', body: 'b', title: 'last' }");
    expect(Object.entries(keys)).toEqual([
      ['title', 'last'],
      ['body', 'b'],
    ]);
  });

  it('accepts comments, trailing commas and white space around the value', () => {
    const text = "// strings\n {\n  /* head */ title: 'Hi', // end\n  body: \"Body\",\n}\n\n";
    expect(parseKeys(text)).toEqual({ title: 'Hi', body: 'Body' });
  });

  it('decodes escape sequences in keys and values', () => {
    expect(parseKeys("{ 'caf\\u00e9': 'it\\'s' }")).toEqual({ 'café': "it's" });
  });

  it.each([
    ['a semicolon after the closing brace', " {\n  title: 'Title',\n};\n"],
    ['a second statement', "{ a: 'a' }\nconst b = 1"],
    ['an unquoted key with a hyphen', "{ page-title: 'Title' }"],
    ['an unquoted key with a dot', "{ page.title: 'Title' }"],
    ['an unquoted numeric key', "{ 10: 'ten' }"],
    ['an empty text', ''],
  ])('rejects %s with a JSON5 error', (_, text) => {
    expect(() => parseKeys(text)).toThrow(/^JSON5: /);
  });
});

describe('lastSegment', () => {
  it.each([
    ['/Users/me/site/locales', 'locales'],
    ['locales', 'locales'],
    ['', ''],
    ['/site/locales/', ''],
    ['/', ''],
    ['./lang', 'lang'],
    ['/a/b?c', 'b?c'],
    ['C:\\web\\lang', 'C:\\web\\lang'],
  ])('%j -> %j', (path, expected) => {
    expect(lastSegment(path)).toBe(expected);
  });
});

describe('englishText', () => {
  it.each([
    ['Hello', 'Hello'],
    ['', ''],
    [42, '42'],
    [['a', 'b'], '["a","b"]'],
    [{ nested: 'x' }, '{"nested":"x"}'],
    [null, 'null'],
  ])('%j reads as %j', (value, expected) => {
    expect(englishText(value)).toBe(expected);
  });
});
