import { describe, expect, it } from 'vitest';
import { installFakeHost, keyTable } from './fakeHost.js';
import { loadFolder, markOf, renderPage, rowCells, tableRows } from './page.jsx';

const LOCALES = '/work/site/locales';
const ROWS = [['a', 'A'], ['b', 'B'], ['c', 'C'], ['d', 'D']];
// Five columns, all in view: the second and fourth files cannot be read.
const FILES = [
  ['de_DE.js', ['b']],
  ['en_GB.js', [], 'en_GB.js, line 1, column 1: unexpected token'],
  ['en_US.js'],
  ['es_ES.js', [], 'es_ES.js, line 2, column 3: unexpected token'],
  ['fr_FR.js', ['a', 'c']],
];

async function loaded() {
  const host = installFakeHost({ folders: { [LOCALES]: keyTable(ROWS, FILES) } });
  const page = renderPage();
  await loadFolder(page.user, host.App, LOCALES);
  return page;
}

const PLACES = ['tooltip-top', 'tooltip-bottom', 'tooltip-left', 'tooltip-right'];
const placeOf = (element) => PLACES.filter((place) => element.classList.contains(place));
const signOf = (name) =>
  rowCells(tableRows()[0])
    .find((cell) => cell.querySelector('[data-file]')?.textContent === name)
    .querySelector('.key-table-error');
const keyTipOf = (key) => rowCells(tableRows().find((row) => rowCells(row)[1]?.textContent === key))[1].firstElementChild;

describe('tips open inside the box, off the pinned header and key column', () => {
  it.each([
    ['a mark of the first row', () => markOf('a', 'en_US.js'), ['tooltip-bottom']],
    ['a mark of the second row', () => markOf('b', 'en_US.js'), ['tooltip-bottom']],
    ['a mark lower down', () => markOf('c', 'en_US.js'), ['tooltip-top']],
    ['a mark beside the key column', () => markOf('a', 'de_DE.js'), ['tooltip-right']],
    ['a mark at the right edge', () => markOf('a', 'fr_FR.js'), ['tooltip-left']],
    ['the key of the first row', () => keyTipOf('a'), ['tooltip-bottom']],
    ['a key lower down', () => keyTipOf('d'), ['tooltip-top']],
    ['a header sign', () => signOf('es_ES.js'), ['tooltip-bottom']],
    ['another header sign', () => signOf('en_GB.js'), ['tooltip-bottom']],
  ])('%s', async (_, element, places) => {
    const { user } = await loaded();
    // A tip shows while the pointer is on its element.
    await user.hover(element());
    expect(placeOf(element())).toEqual(places);
  });

  it('says on a mark\'s tip what pressing it does', async () => {
    const { user } = await loaded();
    const mark = markOf('b', 'de_DE.js');
    await user.hover(mark);
    expect(mark).toHaveClass('tooltip');
    expect(mark.getAttribute('data-tip')).toBe('Add the de_DE.js text of b');
  });

  it('makes a mark a tip only while the pointer is on it', async () => {
    const { user } = await loaded();
    const first = markOf('c', 'en_US.js');
    const second = markOf('d', 'en_US.js');
    expect(first).not.toHaveClass('tooltip');
    await user.hover(first);
    expect(first).toHaveClass('tooltip', 'tooltip-top');
    await user.hover(second);
    expect([first.classList.contains('tooltip'), second.classList.contains('tooltip')]).toEqual([false, true]);
    await user.unhover(second);
    expect(second).not.toHaveClass('tooltip');
    // Its text and what it says to a screen reader stay on the mark all the while.
    expect(second.getAttribute('data-tip')).toBe(second.getAttribute('aria-label'));
  });
});
