import { act, screen, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { OPEN_FILES } from '../src/KeyOperationModal.jsx';
import { DECLINED, UNDONE, deferred, installFakeHost, keyTable } from './fakeHost.js';
import { keyCell, loadFolder, markOf, operationBox, operationButton, renderPage, selectedKeys, settle, shownKeys } from './page.jsx';

const LOCALES = '/work/site/locales';
const ROWS = [['title', 'Title'], ['home.title', 'Home'], ['home.sub', 'Welcome'], ['el.upload.retry', 'Retry'], ['el.close', 'Close']];
const FILES = [
  ['de_DE.js', ['home.sub']],
  ['en_US.js'],
  ['fr_FR.js'],
  ['it_IT.js'],
  ['nl_NL.js', ['title']],
  ['pt_PT.js', [], "pt_PT.js, line 2, column 1: unexpected '}'"],
];
const folder = () => keyTable(ROWS, FILES, { nested: true });

async function loaded(options = {}) {
  const host = installFakeHost({ folders: { [LOCALES]: folder() }, ...options });
  const page = renderPage();
  await loadFolder(page.user, host.App, LOCALES);
  host.log.length = 0;
  return { ...host, ...page };
}

const calls = (log, method) => log.filter(([name]) => name === method);
const menu = () => screen.queryByRole('menu');
const menuItems = () => within(menu()).getAllByRole('menuitem');
const menuItem = (name) => within(menu()).getByRole('menuitem', { name });
const field = () => operationBox().querySelector('input');
const boxOpen = () => operationBox().hasAttribute('open') && operationBox().children.length > 0;
const refusal = () => within(operationBox()).queryByRole('alert');
const rowKeys = () => Array.from(document.querySelectorAll('[data-key-row] .key-table-key-text'), (key) => key.textContent);
const toast = () => screen.queryByRole('status');
const undoButton = () => screen.queryByRole('button', { name: 'Undo' });
const sectionLine = (label) => screen.getByRole('button', { name: new RegExp(`^${label}, `) });

async function clickKeys(user, first, ...more) {
  await user.click(keyCell(first).querySelector('.key-table-key-text'));
  for (const key of more) {
    await user.keyboard('{Control>}');
    await user.click(keyCell(key).querySelector('.key-table-key-text'));
    await user.keyboard('{/Control}');
  }
}

// The files of the preview shown: each file's name, whether its changes show, and its lines as
// [sign, old line number, new line number, text, red or green].
function previewFiles() {
  return Array.from(operationBox().querySelectorAll('.key-op-file')).map((file) => ({
    name: file.querySelector('.key-op-file-name').textContent,
    open: file.open,
    lines: Array.from(file.querySelectorAll('.key-op-line')).map((line) => {
      const [before, after, sign] = Array.from(line.querySelectorAll('.key-op-number, .key-op-change'), (part) => part.textContent);
      const text = line.querySelector('.key-op-text').lastChild.textContent;
      return [sign, before, after, text, line.classList.contains('key-op-removed') ? 'red' : line.classList.contains('key-op-added') ? 'green' : '?'];
    }),
  }));
}

// Opens the rename box of `key` from its menu and previews the rename to `to`.
async function previewRename(user, App, key, to) {
  await user.click(screen.getByRole('button', { name: `Actions for ${key}` }));
  await user.click(menuItem('Rename…'));
  await user.clear(field());
  await user.type(field(), to);
  await user.click(operationButton('Preview'));
  await settle(App);
}

describe('the menu of a row', () => {
  it('opens from the row\'s button with Rename…, Move… and Delete, the first taking the keyboard', async () => {
    const { user } = await loaded();
    markOf('title', 'de_DE.js').focus();
    await user.click(screen.getByRole('button', { name: 'Actions for home.title' }));
    expect(menu()).toHaveAccessibleName('Actions for home.title');
    expect(menuItems().map((item) => item.textContent)).toEqual(['Rename…', 'Move…', 'Delete']);
    expect(menuItems()[0]).toHaveFocus();
    await user.keyboard('{ArrowDown}');
    expect(menuItem('Move…')).toHaveFocus();
    await user.keyboard('{ArrowUp}{ArrowUp}');
    expect(menuItem('Delete')).toHaveFocus();
    // Escape closes it, and the table has the keyboard again where it was.
    await user.keyboard('{Escape}');
    expect(menu()).toBeNull();
    expect(markOf('title', 'de_DE.js')).toHaveFocus();
  });

  it('closes on a press elsewhere, opening nothing', async () => {
    const { user, log } = await loaded();
    await user.click(screen.getByRole('button', { name: 'Actions for title' }));
    await user.click(screen.getByRole('searchbox', { name: 'Search keys' }));
    expect(menu()).toBeNull();
    expect(boxOpen()).toBe(false);
    expect(log).toEqual([]);
  });

  it.each([
    ['its row when it is selected: the selection, in the table\'s order', 'el.close', 'Actions for 2 keys', ['home.title', 'el.close']],
    ['a row outside the selection: that row alone', 'title', 'Actions for title', ['title']],
  ])('acts on %s', async (_, key, label, keys) => {
    const { user, App, log } = await loaded();
    await clickKeys(user, 'el.close', 'home.title');
    await user.click(screen.getByRole('button', { name: `Actions for ${key}` }));
    expect(menu()).toHaveAccessibleName(label);
    await user.click(menuItem('Delete'));
    await settle(App);
    expect(calls(log, 'PreviewKeyOperationHandler')).toEqual([['PreviewKeyOperationHandler', LOCALES, { op: 'delete', keys }]]);
    expect(within(operationBox()).getByRole('heading')).toHaveTextContent(keys.length === 1 ? `Delete ${keys[0]}` : 'Delete 2 keys');
  });

  it('offers no rename of several keys', async () => {
    const { user, log } = await loaded();
    await clickKeys(user, 'title', 'home.sub');
    await user.click(screen.getByRole('button', { name: 'Actions for home.sub' }));
    expect(menuItem('Rename…')).toHaveAttribute('aria-disabled', 'true');
    expect(menuItem('Move…')).not.toHaveAttribute('aria-disabled');
    await user.click(menuItem('Rename…'));
    expect(boxOpen()).toBe(false);
    expect(log).toEqual([]);
  });

  it('opens on a right-click on a key, acting on that row', async () => {
    const { user } = await loaded();
    await user.pointer({ keys: '[MouseRight]', target: keyCell('home.sub').querySelector('.key-table-key-text') });
    expect(menu()).toHaveAccessibleName('Actions for home.sub');
    await user.click(menuItem('Rename…'));
    expect(boxOpen()).toBe(true);
    expect(field()).toHaveValue('home.sub');
  });

  it.each([
    ['a right-click on its line', (user) => user.pointer({ keys: '[MouseRight]', target: sectionLine('el › upload') })],
    ['its button', (user) => user.click(screen.getByRole('button', { name: 'Actions for el.upload' }))],
  ])('offers the rename of a section, by its path, from %s', async (_, open) => {
    const { user, App, log } = await loaded();
    await open(user);
    expect(menuItems().map((item) => item.textContent)).toEqual(['Rename…']);
    await user.click(menuItem('Rename…'));
    expect(within(operationBox()).getByRole('heading')).toHaveTextContent('Rename the section el › upload');
    expect(field()).toHaveValue('el.upload');
    await user.clear(field());
    await user.type(field(), 'el.files{Enter}');
    await settle(App);
    expect(calls(log, 'PreviewKeyOperationHandler')).toEqual([['PreviewKeyOperationHandler', LOCALES, { op: 'rename', keys: ['el.upload'], to: 'el.files' }]]);
    expect(operationBox()).toHaveTextContent('5 files · 1 key');
  });
});

describe('the keys of the operations', () => {
  it.each([
    ['F2 on a mark: its row', 'home.sub', [], '{F2}', { op: 'rename', keys: ['home.sub'] }],
    ['F2 on the one row selected', 'home.sub', ['home.sub'], '{F2}', { op: 'rename', keys: ['home.sub'] }],
    ['F2 on a row outside the selection: that row', 'title', ['home.sub', 'el.close'], '{F2}', { op: 'rename', keys: ['title'] }],
    ['F2 on a row among several selected: nothing', 'el.close', ['home.sub', 'el.close'], '{F2}', null],
    ['Delete on a mark: its row', 'title', [], '{Delete}', { op: 'delete', keys: ['title'] }],
    ['Delete on a selected row: the selection', 'el.close', ['el.close', 'title'], '{Delete}', { op: 'delete', keys: ['title', 'el.close'] }],
  ])('open the box with %s', async (_, key, selected, press, expected) => {
    const { user, App, log } = await loaded();
    if (selected.length > 0) await clickKeys(user, ...selected);
    markOf(key, 'fr_FR.js').focus();
    await user.keyboard(press);
    await settle(App);
    if (expected === null) {
      expect(boxOpen()).toBe(false);
      return;
    }
    expect(boxOpen()).toBe(true);
    if (expected.op === 'rename') {
      // Its path, selected to be typed over.
      expect(field()).toHaveValue(expected.keys[0]);
      expect(field()).toHaveFocus();
      expect([field().selectionStart, field().selectionEnd]).toEqual([0, expected.keys[0].length]);
      expect(calls(log, 'PreviewKeyOperationHandler')).toEqual([]);
    } else {
      // A delete asks nothing: it is previewed at once.
      expect(field()).toBeNull();
      expect(calls(log, 'PreviewKeyOperationHandler')).toEqual([['PreviewKeyOperationHandler', LOCALES, expected]]);
    }
  });

  it('renames a section with F2 on its line', async () => {
    const { user } = await loaded();
    sectionLine('home').focus();
    await user.keyboard('{F2}');
    expect(within(operationBox()).getByRole('heading')).toHaveTextContent('Rename the section home');
    expect(field()).toHaveValue('home');
  });

  it.each([
    ['the menu key', '{ContextMenu}'],
    ['Shift+F10', '{Shift>}{F10}{/Shift}'],
  ])('opens the menu of the row that has the keyboard with %s', async (_, press) => {
    const { user } = await loaded();
    markOf('el.close', 'it_IT.js').focus();
    await user.keyboard(press);
    expect(menu()).toHaveAccessibleName('Actions for el.close');
    expect(menuItems()[0]).toHaveFocus();
  });
});

describe('the box of an operation', () => {
  it('shows the host\'s question, the counts and each file\'s changes, the first files open', async () => {
    const { user, App } = await loaded();
    await previewRename(user, App, 'home.title', 'page.title');

    expect(operationBox()).toHaveTextContent('Rename home.title to page.title in 5 files?');
    expect(operationBox().querySelector('.key-op-counts')).toHaveTextContent('5 files · 1 key');
    const files = previewFiles();
    expect(files.map(({ name, open }) => [name, open])).toEqual([
      ['de_DE.js', true],
      ['en_US.js', true],
      ['fr_FR.js', true],
      ['it_IT.js', false],
      ['nl_NL.js', false],
    ]);
    expect(files.filter((file) => file.open)).toHaveLength(OPEN_FILES);
    expect(files[0].lines).toEqual([
      ['-', '3', '', '  home.title: "home.title in de_DE.js",', 'red'],
      ['+', '', '3', '  page.title: "home.title in de_DE.js",', 'green'],
    ]);
    // nl_NL.js lacks title: its lines come one earlier.
    expect(files[4].lines.map(([sign, before, after]) => [sign, before, after])).toEqual([
      ['-', '2', ''],
      ['+', '', '2'],
    ]);
    expect(operationBox().querySelector('.key-op-file summary')).toHaveTextContent('de_DE.js-1 +1');
  });

  it('applies only the text it previewed: a change of the field asks for another preview', async () => {
    const { user, App, log } = await loaded();
    await user.click(screen.getByRole('button', { name: 'Actions for home.title' }));
    await user.click(menuItem('Rename…'));
    expect(operationButton('Preview')).toBeDisabled();
    expect(operationButton('Apply')).toBeDisabled();
    await user.type(field(), '2{Enter}');
    await settle(App);
    expect(operationButton('Apply')).toBeEnabled();
    await user.type(field(), 'x');
    expect(operationButton('Apply')).toBeDisabled();
    expect(operationBox().querySelector('.key-op-preview')).toBeNull();
    await user.type(field(), '{Enter}');
    await settle(App);
    // Enter on a text previewed applies it.
    await user.type(field(), '{Enter}');
    await settle(App);
    expect(calls(log, 'KeyOperationHandler')).toEqual([
      ['KeyOperationHandler', LOCALES, { op: 'rename', keys: ['home.title'], to: 'home.title2x' }, 'preview 2'],
    ]);
  });

  it('shows a refusal in the box, where another name can be previewed', async () => {
    const { user, App } = await loaded();
    await previewRename(user, App, 'home.title', 'title');
    expect(refusal()).toHaveTextContent('title is taken in de_DE.js, en_US.js, fr_FR.js, it_IT.js');
    expect(operationButton('Apply')).toBeDisabled();
    expect(toast()).toBeNull();

    await user.clear(field());
    await user.type(field(), 'page.title{Enter}');
    await settle(App);
    expect(refusal()).toBeNull();
    expect(operationButton('Apply')).toBeEnabled();
  });

  it('says so in the box when the host answers a preview of another shape', async () => {
    const { user, App } = await loaded();
    App.PreviewKeyOperationHandler.mockImplementation(() => Promise.resolve({ question: 'q', files: [{ name: 'de_DE.js', lines: [{ change: '-' }] }] }));
    await previewRename(user, App, 'title', 'heading');
    expect(refusal()).toHaveTextContent('the host answered a preview that has a line of de_DE.js that is no change');
    expect(operationButton('Apply')).toBeDisabled();
  });

  it('applies a rename: the host\'s answer with Undo, the table read again with the row renamed, selected and with the keyboard', async () => {
    const { user, App, log } = await loaded();
    markOf('home.title', 'fr_FR.js').focus();
    await user.keyboard('{F2}');
    await user.clear(field());
    await user.type(field(), 'page.title{Enter}');
    await settle(App);
    log.length = 0;
    await user.click(operationButton('Apply'));
    await settle(App);

    expect(log).toEqual([
      ['KeyOperationHandler', LOCALES, { op: 'rename', keys: ['home.title'], to: 'page.title' }, 'preview 1'],
      ['ReadKeyTableHandler', LOCALES, ''],
    ]);
    expect(toast()).toHaveTextContent('Renamed home.title to page.title in 5 files');
    expect(toast()).toHaveClass('alert-success');
    expect(boxOpen()).toBe(false);
    expect(rowKeys()).toEqual(['title', 'page.title', 'home.sub', 'el.upload.retry', 'el.close']);
    expect(selectedKeys()).toEqual(['page.title']);
    expect(markOf('page.title', 'fr_FR.js')).toHaveFocus();

    await user.click(undoButton());
    await settle(App);
    expect(toast()).toHaveTextContent(UNDONE);
    expect(shownKeys()).toContain('home.title');
    expect(shownKeys()).not.toContain('page.title');
  });

  it('moves the selected rows into the section chosen among the table\'s, or to the top level', async () => {
    const { user, App, log } = await loaded();
    await clickKeys(user, 'home.sub', 'el.close');
    await user.click(screen.getByRole('button', { name: 'Actions for el.close' }));
    await user.click(menuItem('Move…'));
    const choices = Array.from(document.getElementById(field().getAttribute('list')).options, (option) => option.value);
    expect(choices).toEqual(['(top level)', 'home', 'el', 'el.upload']);

    await user.type(field(), '(top level){Enter}');
    await settle(App);
    expect(calls(log, 'PreviewKeyOperationHandler').at(-1)[2]).toEqual({ op: 'move', keys: ['home.sub', 'el.close'], to: '' });
    expect(operationBox()).toHaveTextContent('Move 2 keys to the top level in 5 files?');

    await user.clear(field());
    await user.type(field(), 'el.upload{Enter}');
    await settle(App);
    await user.click(operationButton('Apply'));
    await settle(App);
    expect(toast()).toHaveTextContent('Moved 2 keys into el.upload in 5 files');
    expect(undoButton()).not.toBeNull();
    expect(rowKeys()).toEqual(['title', 'home.title', 'el.upload.sub', 'el.upload.retry', 'el.upload.close']);
    expect(selectedKeys()).toEqual(['el.upload.sub', 'el.upload.close']);
  });

  it('deletes the selected rows: the rows go, and the keyboard goes to the next row that stays', async () => {
    const { user, App } = await loaded();
    await clickKeys(user, 'home.title', 'home.sub');
    markOf('home.sub', 'de_DE.js').focus();
    await user.keyboard('{Delete}');
    await settle(App);
    expect(within(operationBox()).getByRole('heading')).toHaveTextContent('Delete 2 keys');
    expect(within(operationBox()).getByRole('list', { name: 'Keys' })).toHaveTextContent('home.titlehome.sub');
    expect(operationBox()).toHaveTextContent('5 files · 2 keys');
    expect(operationButton('Preview')).toBeNull();
    await user.click(operationButton('Apply'));
    await settle(App);

    expect(toast()).toHaveTextContent('Deleted 2 keys from 5 files');
    expect(rowKeys()).toEqual(['title', 'el.upload.retry', 'el.close']);
    expect(selectedKeys()).toEqual([]);
    expect(markOf('el.upload.retry', 'de_DE.js')).toHaveFocus();
  });

  it('waits for the host\'s answer with every control disabled', async () => {
    const { user, App } = await loaded();
    await previewRename(user, App, 'title', 'heading');
    const answer = deferred();
    App.KeyOperationHandler.mockImplementation(() => answer.promise);
    await user.click(operationButton('Apply'));

    expect(operationBox()).toHaveTextContent('Waiting for your answer in the confirmation window…');
    for (const name of ['Preview', 'Apply', 'Cancel']) expect(operationButton(name)).toBeDisabled();
    expect(field()).toHaveAttribute('readonly');
    await user.keyboard('{Escape}');
    expect(boxOpen()).toBe(true);

    await act(async () => answer.resolve('Renamed title to heading in 5 files'));
    await settle(App);
    expect(boxOpen()).toBe(false);
  });

  it('closes on a NO with the host\'s words and no Undo, reading nothing again', async () => {
    const { user, App, log } = await loaded({ writeAnswer: DECLINED });
    await previewRename(user, App, 'title', 'heading');
    log.length = 0;
    await user.click(operationButton('Apply'));
    await settle(App);
    expect(toast()).toHaveTextContent(DECLINED);
    expect(undoButton()).toBeNull();
    expect(boxOpen()).toBe(false);
    expect(log.map(([method]) => method)).toEqual(['KeyOperationHandler']);
    expect(shownKeys()).toContain('title');
  });

  it.each([
    ['an error text', () => Promise.resolve('Error changing keys: de_DE.js changed on disk since the preview'), true],
    ['a rejection', () => Promise.reject('error calling KeyOperationHandler: the bridge is closed'), false],
  ])('shows %s as an error and stays open', async (_, answer, readAgain) => {
    const { user, App, log } = await loaded();
    await previewRename(user, App, 'title', 'heading');
    App.KeyOperationHandler.mockImplementation(answer);
    log.length = 0;
    await user.click(operationButton('Apply'));
    await settle(App);

    expect(toast()).toHaveClass('alert-error');
    expect(toast()).toHaveTextContent(readAgain ? 'Error changing keys: de_DE.js changed on disk since the preview' : 'the bridge is closed');
    expect(undoButton()).toBeNull();
    expect(boxOpen()).toBe(true);
    expect(operationButton('Cancel')).toBeEnabled();
    expect(log.some(([method]) => method === 'ReadKeyTableHandler')).toBe(readAgain);
    // A refusal may mean the files changed: what they would become is asked for again first.
    if (readAgain) expect(operationButton('Apply')).toBeDisabled();
    else expect(operationButton('Apply')).toBeEnabled();
  });

  it('closes on Cancel and on Escape, giving the keyboard back to the table', async () => {
    const { user, App, log } = await loaded();
    markOf('home.sub', 'en_US.js').focus();
    await user.keyboard('{F2}');
    await user.click(operationButton('Cancel'));
    expect(boxOpen()).toBe(false);
    expect(markOf('home.sub', 'en_US.js')).toHaveFocus();
    await user.keyboard('{Delete}');
    await settle(App);
    expect(boxOpen()).toBe(true);
    await user.keyboard('{Escape}');
    expect(boxOpen()).toBe(false);
    expect(markOf('home.sub', 'en_US.js')).toHaveFocus();
    expect(calls(log, 'KeyOperationHandler')).toEqual([]);
  });
});
