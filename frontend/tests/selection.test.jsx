import { screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { installFakeHost, keyTable } from './fakeHost.js';
import { dialog, keyCell, loadFolder, markOf, renderPage, selectedKeys, settle, shownKeys } from './page.jsx';

const LOCALES = '/work/site/locales';
const ROWS = [['a', 'A'], ['b', 'B'], ['c', 'C'], ['d', 'D'], ['e', 'E'], ['f', 'F']];
// fr_FR.js lacks b, c and e: "Missing in fr_FR.js" shows those three.
const folder = () => keyTable(ROWS, [['de_DE.js'], ['en_US.js'], ['fr_FR.js', ['b', 'c', 'e']]]);

async function loaded(answer = folder()) {
  const host = installFakeHost({ folders: { [LOCALES]: answer } });
  const page = renderPage();
  await loadFolder(page.user, host.App, LOCALES);
  host.log.length = 0;
  return { ...host, ...page };
}

const MODIFIERS = { '': ['', ''], ctrl: ['{Control>}', '{/Control}'], shift: ['{Shift>}', '{/Shift}'] };

// Clicks the key of each row in turn, each with its modifier held ("b", "ctrl d", "shift f").
async function clickKeys(user, clicks) {
  for (const click of clicks) {
    const [modifier, key] = click.includes(' ') ? click.split(' ') : ['', click];
    const [down, up] = MODIFIERS[modifier];
    if (down) await user.keyboard(down);
    await user.click(keyCell(key).querySelector('.key-table-key-text'));
    if (up) await user.keyboard(up);
  }
}

const showMissingIn = (user, fileName) => user.selectOptions(screen.getByRole('combobox', { name: 'Show' }), `Missing in ${fileName}`);
const showAll = (user) => user.selectOptions(screen.getByRole('combobox', { name: 'Show' }), 'All keys');

// The drawn row and file of the mark that has the keyboard ("b @ de_DE.js"), or null.
function focused() {
  const element = document.activeElement;
  if (!element || element.dataset.column === undefined) return null;
  const row = element.closest('[role="row"]');
  return `${row.querySelector('[role="rowheader"] .key-table-key-text').textContent} @ ${Number(element.dataset.column)}`;
}

describe('selecting rows by their keys', () => {
  it.each([
    ['a click: that row alone', ['b'], ['b']],
    ['another click: the other row alone', ['b', 'd'], ['d']],
    ['Ctrl+click: one row more', ['b', 'ctrl d'], ['b', 'd']],
    ['Ctrl+click on a selected row: one row less', ['b', 'ctrl d', 'ctrl b'], ['d']],
    ['Shift+click: the range down', ['b', 'shift e'], ['b', 'c', 'd', 'e']],
    ['Shift+click: the range up', ['e', 'shift b'], ['b', 'c', 'd', 'e']],
    ['Shift+click after Ctrl+click: the range from the row toggled last', ['a', 'ctrl d', 'shift f'], ['d', 'e', 'f']],
    ['Shift+click with nothing clicked before: that row', ['shift c'], ['c']],
  ])('selects with %s', async (_, clicks, expected) => {
    const { user } = await loaded();
    await clickKeys(user, clicks);
    expect(selectedKeys()).toEqual(expected);
    for (const key of ['a', 'b', 'c', 'd', 'e', 'f']) {
      expect(keyCell(key).closest('[role="row"]')).toHaveAttribute('aria-selected', String(expected.includes(key)));
      expect(keyCell(key).closest('[role="row"]').classList.contains('key-table-selected')).toBe(expected.includes(key));
    }
  });

  it('takes a Shift+click range among the rows shown only, and keeps the selection through a change of filter', async () => {
    const { user } = await loaded();
    await showMissingIn(user, 'fr_FR.js');
    expect(shownKeys()).toEqual(['b', 'c', 'e']);
    await clickKeys(user, ['b', 'shift e']);
    expect(selectedKeys()).toEqual(['b', 'c', 'e']);
    await showAll(user);
    expect(selectedKeys()).toEqual(['b', 'c', 'e']);
  });

  it('selects every row shown with Ctrl+A in the table, and none with Ctrl+A in the search field', async () => {
    const { user } = await loaded();
    await user.type(screen.getByRole('searchbox', { name: 'Search keys' }), 'x');
    await user.clear(screen.getByRole('searchbox', { name: 'Search keys' }));
    await user.keyboard('{Control>}a{/Control}');
    expect(selectedKeys()).toEqual([]);

    await showMissingIn(user, 'fr_FR.js');
    markOf('c', 'de_DE.js').focus();
    await user.keyboard('{Control>}a{/Control}');
    expect(selectedKeys()).toEqual(['b', 'c', 'e']);
    await showAll(user);
    expect(selectedKeys()).toEqual(['b', 'c', 'e']);
  });

  it('clears the selection with Escape in the table', async () => {
    const { user } = await loaded();
    await clickKeys(user, ['b', 'ctrl d']);
    await user.keyboard('{Escape}');
    expect(selectedKeys()).toEqual([]);
  });

  it('gives the keyboard to the clicked row, where the arrows and Enter go on as before', async () => {
    const { user, App } = await loaded();
    markOf('a', 'en_US.js').focus();
    await clickKeys(user, ['c']);
    expect(focused()).toBe('c @ 1');
    await user.keyboard('{ArrowDown}{ArrowRight}');
    expect(focused()).toBe('d @ 2');
    expect(selectedKeys()).toEqual(['c']);
    await user.keyboard('{Enter}');
    await settle(App);
    expect(dialog()).toHaveAttribute('open');
    expect(dialog().querySelector('h3').textContent).toBe('d');
  });

  it.each([
    ['down', '{Shift>}{ArrowDown}{ArrowDown}{/Shift}', 'b', ['b', 'c', 'd'], 'd'],
    ['down and back up', '{Shift>}{ArrowDown}{ArrowDown}{ArrowUp}{/Shift}', 'b', ['b', 'c'], 'c'],
    ['up past the first row', '{Shift>}{ArrowUp}{ArrowUp}{ArrowUp}{/Shift}', 'b', ['a', 'b'], 'a'],
    ['from a row reached by the arrows alone', '{Shift>}{ArrowDown}{/Shift}{ArrowDown}{ArrowDown}{Shift>}{ArrowDown}{/Shift}', 'a', ['d', 'e'], 'e'],
  ])('extends the selection with Shift+arrows %s', async (_, keys, from, expected, end) => {
    const { user } = await loaded();
    markOf(from, 'de_DE.js').focus();
    await user.keyboard(keys);
    expect(selectedKeys()).toEqual(expected);
    expect(focused()).toBe(`${end} @ 0`);
  });

  it('extends with Shift+arrows over the lines of sections', async () => {
    const nested = keyTable(
      [['title', 'T'], ['el.week', 'W'], ['el.month', 'M'], ['home.sub', 'S'], ['home.main', 'H']],
      [['de_DE.js', ['el.month']], ['en_US.js']],
      { nested: true },
    );
    const { user } = await loaded(nested);
    markOf('el.month', 'de_DE.js').focus();
    await user.keyboard('{Shift>}{ArrowDown}{/Shift}');
    expect(selectedKeys()).toEqual(['el.month', 'home.sub']);
    expect(focused()).toBe('home.sub @ 0');
    await user.keyboard('{Shift>}{ArrowUp}{ArrowUp}{ArrowUp}{/Shift}');
    expect(selectedKeys()).toEqual(['title', 'el.week', 'el.month']);
    expect(focused()).toBe('title @ 0');
  });

  it('drops the keys a reload no longer has, and keeps the others', async () => {
    const { user, App, folders, changeOnDisk } = await loaded();
    await clickKeys(user, ['b', 'ctrl d']);
    folders[LOCALES] = keyTable(ROWS.filter(([key]) => key !== 'd'), [['de_DE.js'], ['en_US.js'], ['fr_FR.js']]);
    changeOnDisk(['de_DE.js']);
    await settle(App);
    await settle(App);
    expect(shownKeys()).toEqual(['a', 'b', 'c', 'e', 'f']);
    expect(selectedKeys()).toEqual(['b']);
    // Back again, d is not selected: it left the selection with the reload.
    folders[LOCALES] = folder();
    changeOnDisk(['de_DE.js']);
    await settle(App);
    await settle(App);
    expect(shownKeys()).toEqual(['a', 'b', 'c', 'd', 'e', 'f']);
    expect(selectedKeys()).toEqual(['b']);
  });

  it('starts another folder with nothing selected', async () => {
    const { user, App } = await loaded();
    App.ReadKeyTableHandler.mockImplementation(() => Promise.resolve(folder()));
    await clickKeys(user, ['b']);
    await loadFolder(user, App, '/elsewhere');
    expect(shownKeys()).toEqual(['a', 'b', 'c', 'd', 'e', 'f']);
    expect(selectedKeys()).toEqual([]);
  });
});

describe('a selection in a table larger than its box', () => {
  it('stays on its rows as they scroll out of view and back, and covers rows drawn only later', async () => {
    vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(600);
    vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(1200);
    const rows = Array.from({ length: 300 }, (_, row) => [`key.${row}`, `Text ${row}`]);
    const { user } = await loaded(keyTable(rows, [['de_DE.js'], ['en_US.js']]));
    await clickKeys(user, ['key.2', 'ctrl key.4']);
    await user.keyboard('{Control>}{End}{/Control}');
    expect(keyCell('key.2')).toBeNull();
    expect(selectedKeys()).toEqual([]);
    await user.keyboard('{Control>}{Home}{/Control}');
    expect(selectedKeys()).toEqual(['key.2', 'key.4']);

    await user.keyboard('{Control>}a{/Control}{Control>}{End}{/Control}');
    expect(keyCell('key.299')).not.toBeNull();
    expect(selectedKeys()).toContain('key.299');
    expect(selectedKeys()).toEqual(shownKeys());
  });
});
