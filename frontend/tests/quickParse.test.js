import JSON5 from 'json5';
import { describe, expect, it } from 'vitest';
import { generator } from './random.js';
import { quickParse } from '../src/quickParse.js';

// What the general reader makes of a text: its members in order and its prototype, or the
// error it throws.
function general(text) {
  try {
    const value = JSON5.parse(text);
    return { entries: Object.entries(value), prototype: Object.getPrototypeOf(value) };
  } catch (error) {
    return { error: error.message };
  }
}

function quick(text) {
  const value = quickParse(text);
  return value === undefined ? undefined : { entries: Object.entries(value), prototype: Object.getPrototypeOf(value) };
}

// Pieces of language files, well formed and not: the random texts join them, so the quick
// reader meets its own shape, near misses, and everything it must leave to the general one.
const NAMES = ['title', 'sub_title', '$x', '_', "'home.title'", '"a b"', "'10'", "'2'", '__proto__', "'__proto__'",
  'constructor', "'it\\'s'", '"\\"q\\""', 'é', 'a-b', '1a', "'\\u0041'", "'a\\x41'", "'\\/'", '\\u0061', 'null'];
const VALUES = ["'Title'", '"Title"', "''", "'it\\'s'", "'Schließen'", "'\\n\\t\\\\\\b\\f\\v\\r'", "'a\\0'", "'\\x41'",
  "'\\u00e9'", "'line\nbreak'", "'a\\\nb'", "'\u2028'", '1', 'true', 'null', '{}', "'\ud83d\ude00'", "'\\q'", "'\\1'",
  "'unclosed", '"mixed\'', "'\u0001'"];
const GAPS = ['', ' ', '\n', '\r\n', '\t', '  ', '// note\n', '/* block */', '/* open', '// end', '\u00a0', '\v', '\ufeff', '/x'];
const SEPARATORS = [',', ',', ',', '', ';', ',,'];

function randomText(random) {
  const pick = (list) => list[Math.floor(random() * list.length)];
  const gap = () => (random() < 0.7 ? pick(GAPS.slice(0, 6)) : pick(GAPS));
  let text = gap() + (random() < 0.95 ? '{' : '[') + gap();
  const members = Math.floor(random() * 5);
  for (let m = 0; m < members; m++) {
    const plainMember = random() < 0.6;
    const name = plainMember ? pick(NAMES.slice(0, 8)) : pick(NAMES);
    const value = plainMember ? pick(VALUES.slice(0, 6)) : pick(VALUES);
    text += `${name}${gap()}${random() < 0.97 ? ':' : ''}${gap()}${value}${gap()}`;
    if (m < members - 1 || random() < 0.5) text += (random() < 0.9 ? ',' : pick(SEPARATORS)) + gap();
  }
  text += (random() < 0.95 ? '}' : '') + gap() + (random() < 0.05 ? 'x' : '');
  return text;
}

describe('quick reading of a language file', () => {
  it.each([
    ['the shape the tool writes', " {\n  title:'Title',\n  'home.sub':'It\\'s',\n}\n"],
    ['double quotes and comments', '{ // head\n "a": "A", /* mid */ b: \'B\' }'],
    ['a repeated name, first place and last value', "{ title: 'First', body: 'Body', title: 'Last' }"],
    ['names that are numbers', "{ '10': 'Ten', '2': 'Two', title: 'T' }"],
    ['a member named __proto__', "{ __proto__: 'x', '__proto__': 'y', constructor: 'c' }"],
    ['an empty object', ' {} '],
    ['escapes', "{ a: 'q\\'d\\\"s\\\\b\\/n\\nt\\tv\\vf\\fb\\br\\r' }"],
  ])('reads %s as the general reader does', (_, text) => {
    const got = quick(text);
    expect(got).not.toBeUndefined();
    expect(got).toEqual(general(text));
  });

  it.each([
    ['a semicolon after the closing brace', "{ a: 'A' };"],
    ['a hyphen in a bare name', "{ page-title: 'A' }"],
    ['a number value', '{ a: 1 }'],
    ['a list', "['a']"],
    ['a line break in a string', "{ a: 'x\ny' }"],
    ['an unclosed comment', "{ a: 'A' } /* x"],
    ['a hex escape', "{ a: '\\x41' }"],
    ['nothing', ''],
  ])('leaves %s to the general reader', (_, text) => {
    expect(quickParse(text)).toBeUndefined();
  });

  it('never answers other than the general reader on random texts', () => {
    let accepted = 0;
    for (let seed = 1; seed <= 3000; seed++) {
      const text = randomText(generator(seed));
      const got = quick(text);
      if (got === undefined) continue;
      accepted++;
      const want = general(text);
      if (JSON.stringify(got) !== JSON.stringify(want) || got.prototype !== want.prototype) {
        expect({ seed, text, got }).toEqual({ seed, text, got: want });
      }
    }
    // The random texts must exercise the quick reader, not only its refusals.
    expect(accepted).toBeGreaterThan(300);
  });
});
