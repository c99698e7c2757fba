import { describe, expect, it } from 'vitest';
import { lastSegment } from '../src/lang.js';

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
