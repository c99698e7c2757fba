import { fireEvent, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { ROW_HEIGHT } from '../src/tableLayout.js';
import { installFakeHost, keyTable } from './fakeHost.js';
import { boxButton, boxField, fileHeaders, loadFolder, markOf, renderPage, settle, shownKeys, tableTexts } from './page.jsx';

const LOCALES = '/work/site/locales';
const ROWS = [
  ['app.title', 'Keldrane'],
  ['save_button', 'Save changes'],
  ['greeting', 'Hello {name}'],
  ['farewell', 'Goodbye, see you'],
  ['dns.upstream', 'Upstream DNS servers'],
];
// de_DE.js lacks save_button and dns.upstream; fr_FR.js lacks farewell; en_US.js is complete.
const folder = () =>
  keyTable(ROWS, [['de_DE.js', ['save_button', 'dns.upstream']], ['en_US.js'], ['fr_FR.js', ['farewell']]]);

async function loaded() {
  const host = installFakeHost({ folders: { [LOCALES]: folder() } });
  const page = renderPage();
  await loadFolder(page.user, host.App, LOCALES);
  return { ...host, ...page };
}

const search = () => screen.getByRole('searchbox', { name: 'Search keys' });
const show = () => screen.getByRole('combobox', { name: 'Show' });
const countLine = () => document.querySelector('.table-filter-count').textContent;
const numbers = () => tableTexts().slice(1).map((row) => row[0]);

describe('the filter above the table', () => {
  it('offers a search field, the "Show" choices and the count of rows shown', async () => {
    await loaded();
    expect(search()).toHaveAttribute('placeholder', 'Search keys and English texts');
    expect(search()).toHaveValue('');
    expect(Array.from(show().options, (option) => option.textContent)).toEqual([
      'All keys',
      'Keys with a gap',
      'Missing in de_DE.js',
      'Missing in en_US.js',
      'Missing in fr_FR.js',
      'Keys with a problem',
      'Problems in de_DE.js',
      'Problems in en_US.js',
      'Problems in fr_FR.js',
    ]);
    expect(show().selectedOptions[0].textContent).toBe('All keys');
    expect(countLine()).toBe('5 of 5 keys');
    // Above the table.
    expect(search().compareDocumentPosition(screen.getByRole('table')) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
  });

  it.each([
    ['a part of a key', 'butt', null, ['save_button'], ['2']],
    ['a part of an English text, in other case', 'UPSTREAM dns', null, ['dns.upstream'], ['5']],
    ['text in keys and texts alike', 'e', null, ['app.title', 'save_button', 'greeting', 'farewell', 'dns.upstream'], ['1', '2', '3', '4', '5']],
    ['a placeholder', '{name}', null, ['greeting'], ['3']],
    ['keys with a gap', '', 'Keys with a gap', ['save_button', 'farewell', 'dns.upstream'], ['2', '4', '5']],
    ['one file\'s gaps', '', 'Missing in de_DE.js', ['save_button', 'dns.upstream'], ['2', '5']],
    ['search and gaps together', 'o', 'Missing in de_DE.js', ['save_button'], ['2']],
  ])('keeps the rows for %s, with their numbers in the whole table', async (_, text, choice, keys, rowNumbers) => {
    const { user } = await loaded();
    if (text !== '') {
      await user.click(search());
      await user.paste(text);
    }
    if (choice) await user.selectOptions(show(), choice);
    expect(shownKeys()).toEqual(keys);
    expect(numbers()).toEqual(rowNumbers);
    expect(countLine()).toBe(`${keys.length} of 5 keys`);
  });

  it('says when no row is left, and Escape in the field brings every row back', async () => {
    const { user } = await loaded();
    await user.type(search(), 'zebra');
    expect(shownKeys()).toEqual([]);
    expect(countLine()).toBe('0 of 5 keys');
    expect(screen.getByText('No key matches the search and the "Show" choice.')).toBeInTheDocument();

    await user.keyboard('{Escape}');
    expect(search()).toHaveValue('');
    expect(shownKeys()).toHaveLength(5);
  });

  it('shows a file\'s gaps when its count in the header is clicked', async () => {
    const { user } = await loaded();
    await user.click(screen.getByRole('button', { name: '1 missing' }));
    expect(show()).toHaveValue(show().options[4].value);
    expect(show().selectedOptions[0].textContent).toBe('Missing in fr_FR.js');
    expect(shownKeys()).toEqual(['farewell']);
    // A complete file's count is no button.
    expect(screen.queryByRole('button', { name: 'complete' })).toBeNull();
  });

  it('puts the cursor in the search field on Ctrl+F, but not while the box is open', async () => {
    const { user, App } = await loaded();
    markOf('greeting', 'de_DE.js').focus();
    await user.keyboard('{Control>}f{/Control}');
    expect(search()).toHaveFocus();

    await user.click(markOf('save_button', 'de_DE.js'));
    await settle(App);
    expect(boxField()).toHaveFocus();
    await user.keyboard('{Control>}f{/Control}');
    expect(boxField()).toHaveFocus();
  });

  it('keeps a filled row shown with its new mark and count, and the filter, until the filter changes', async () => {
    const { user, App } = await loaded();
    await user.selectOptions(show(), 'Missing in de_DE.js');
    await user.click(markOf('save_button', 'de_DE.js'));
    await user.type(boxField(), 'Speichern');
    await user.click(boxButton('Add'));
    await settle(App);

    expect(show().selectedOptions[0].textContent).toBe('Missing in de_DE.js');
    expect(shownKeys()).toEqual(['save_button', 'dns.upstream']);
    expect(markOf('save_button', 'de_DE.js').textContent).toBe('\u2705');
    expect(fileHeaders()[0].count).toBe('1 missing');

    await user.selectOptions(show(), 'Keys with a gap');
    await user.selectOptions(show(), 'Missing in de_DE.js');
    expect(shownKeys()).toEqual(['dns.upstream']);
  });

  it('keeps the search and the choice while the user visits the add-translation view', async () => {
    const { user } = await loaded();
    await user.type(search(), 'up');
    await user.selectOptions(show(), 'Keys with a gap');
    await user.click(screen.getByRole('link', { name: 'Add new Translation' }));
    await user.click(screen.getByRole('link', { name: 'Back' }));
    expect(search()).toHaveValue('up');
    expect(shownKeys()).toEqual(['dns.upstream']);
  });
});

describe('the filter and the scroll position', () => {
  const many = () =>
    keyTable(
      Array.from({ length: 300 }, (_, row) => [`key.${row}`, `Text ${row}`]),
      [['de_DE.js', Array.from({ length: 150 }, (_, i) => `key.${2 * i}`)], ['en_US.js']],
    );
  const box = () => screen.getByRole('table').parentElement;
  function scrollTo(top) {
    box().scrollTop = top;
    fireEvent.scroll(box());
  }

  it('keeps the scroll position through a write and its reload, and goes to the top for a new filter', async () => {
    vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(600);
    const host = installFakeHost({ folders: { [LOCALES]: many() } });
    const { user } = renderPage();
    await loadFolder(user, host.App, LOCALES);
    await user.selectOptions(show(), 'Missing in de_DE.js');
    scrollTo(60 * ROW_HEIGHT);
    expect(shownKeys()).toContain('key.120');

    await user.click(markOf('key.120', 'de_DE.js'));
    await user.type(boxField(), 'x');
    await user.click(boxButton('Add'));
    await settle(host.App);
    expect(box().scrollTop).toBe(60 * ROW_HEIGHT);
    expect(markOf('key.120', 'de_DE.js').textContent).toBe('\u2705');
    expect(countLine()).toBe('150 of 300 keys');

    await user.type(search(), 'key.1');
    expect(box().scrollTop).toBe(0);
  });
});
