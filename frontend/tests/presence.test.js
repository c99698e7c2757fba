import { describe, expect, it } from 'vitest';
import { generator } from './random.js';
import { buildMatcher, presenceIn, presenceScan, scanPart, scanResult } from '../src/presence.js';

// The plain substring test, key by key: what the matcher must answer.
const plain = (keys, text) => Uint8Array.from(keys, (key) => (text.includes(key) ? 1 : 0));

// Small alphabets make overlaps, prefixes and keys inside keys frequent. The astral one holds
// both halves of U+1F600 and U+1F601 (same high half) and lone halves, so matches can start or
// end inside a character.
const ALPHABETS = [
  ['a', 'b'],
  ['a', 'b', 'c', '.', '_'],
  ['x', 'X', '\u00e9', '\u0301', '\u00df'],
  ['\ud83d', '\ude00', '\ude01', 'a', '\ud83d\ude00', '\ud83d\ude01'],
];

function randomString(random, alphabet, maxLength) {
  const length = Math.floor(random() * (maxLength + 1));
  let text = '';
  for (let i = 0; i < length; i++) text += alphabet[Math.floor(random() * alphabet.length)];
  return text;
}

function randomCase(seed) {
  const random = generator(seed);
  const alphabet = ALPHABETS[seed % ALPHABETS.length];
  const keys = [];
  const keyCount = 1 + Math.floor(random() * 30);
  for (let k = 0; k < keyCount; k++) {
    const roll = random();
    if (roll < 0.08) keys.push('');
    else if (roll < 0.2 && keys.length > 0) keys.push(keys[Math.floor(random() * keys.length)]);
    else keys.push(randomString(random, alphabet, 6));
  }
  const texts = Array.from({ length: 4 }, () => randomString(random, alphabet, 60));
  return { keys, texts };
}

describe('presence of many keys', () => {
  it.each([
    ['plain words', ['title', 'subtitle', 'sub', 'titles'], 'subtitle: x'],
    ['case differs', ['Title', 'title', 'TITLE'], "title: 'Title'"],
    ['overlapping keys', ['aba', 'bab', 'abab', 'baba'], 'ababa'],
    ['a key ending where a longer one fails', ['abcd', 'bc', 'c'], 'abce'],
    ['the empty key, in an empty text too', ['', 'a'], ''],
    ['the same key twice', ['dup', 'x', 'dup', 'dup'], 'a dup'],
    ['a key longer than the text', ['abcdef'], 'abc'],
    ['non-ASCII', ['Schließen', 'schließen', 'é', 'e\u0301'], 'Schließen e\u0301'],
    ['astral characters and their halves', ['\ud83d\ude00', '\ude00', '\ud83d', '\ud83d\ude01', 'a\ud83d'], 'a\ud83d\ude00'],
    ['keys with units that occur in no other key', ['€', '¢x'], '€ ¢'],
    ['no keys', [], 'anything'],
  ])('answers as the plain test for %s', (_, keys, text) => {
    expect(Array.from(presenceIn(buildMatcher(keys), text))).toEqual(Array.from(plain(keys, text)));
  });

  it('answers as the plain test on random keys and texts', () => {
    for (let seed = 1; seed <= 400; seed++) {
      const { keys, texts } = randomCase(seed);
      const matcher = buildMatcher(keys);
      for (const text of texts) {
        const got = Array.from(presenceIn(matcher, text));
        const want = Array.from(plain(keys, text));
        if (got.join() !== want.join()) {
          expect({ seed, keys, text, got }).toEqual({ seed, keys, text, got: want });
        }
      }
    }
  });

  it('answers the same when a text is scanned in pieces, a match across the cuts included', () => {
    for (let seed = 1; seed <= 200; seed++) {
      const { keys, texts } = randomCase(seed);
      const matcher = buildMatcher(keys);
      const random = generator(seed * 7919);
      for (const text of texts) {
        const scan = presenceScan(matcher);
        let from = 0;
        while (from < text.length) {
          const to = Math.min(text.length, from + 1 + Math.floor(random() * 7));
          scanPart(scan, text, from, to);
          from = to;
        }
        expect(Array.from(scanResult(scan))).toEqual(Array.from(plain(keys, text)));
      }
    }
  });

  it('reports a text done once it holds every key, and the rest changes nothing', () => {
    const keys = ['b', 'ab', 'ab', ''];
    const scan = presenceScan(buildMatcher(keys));
    expect(scanPart(scan, 'xxa', 0, 3)).toBe(false);
    expect(scanPart(scan, 'b-zz', 0, 4)).toBe(true);
    expect(Array.from(scanResult(scan))).toEqual([1, 1, 1, 1]);
  });
});
