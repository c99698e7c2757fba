import { describe, expect, it } from 'vitest';
import { addViewPath, lastSegment } from '../src/lang.js';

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

describe('addViewPath', () => {
  it.each([
    ['/Users/me/site/locales', '/add-translation/locales'],
    ['/site/locales/', '/add-translation/locales'],
    ['/site/locales//', '/add-translation/locales'],
    ['locales', '/add-translation/locales'],
    ['/work/lang?x', '/add-translation/lang%3Fx'],
    ['/work/la#ng', '/add-translation/la%23ng'],
    ['/work/my lang', '/add-translation/my%20lang'],
    ['/', '/add-translation/%2F'],
  ])('%j -> %j', (folder, path) => {
    expect(addViewPath(folder)).toBe(path);
  });
});
