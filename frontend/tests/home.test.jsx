import { act, screen, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { deferred, installFakeHost, langText, record } from './fakeHost.js';
import { folderInput, loadFolder, renderPage, settle, tableTexts } from './page.jsx';

const TICK = '\u2705';
const CROSS = '\u274C';
const LOCALES = '/work/site/locales';

// Records in the order the host answers: sorted by name, the English file not first.
function siteFolder() {
  return [
    record('.DS_Store', '\uFFFD\u0000'),
    record('de_DE.js', langText([['subtitle', 'Untertitel'], ['b', 'Biene']])),
    record(
      'en_US.js',
      ` {\n  '10': 'Ten',\n  '2': 'Two',\n  title: 'Title',\n  subtitle: 'Subtitle',\n  b: 'Bee',\n  a: 'Ay',\n}\n`,
    ),
  ];
}

const otherFolder = () => [
  record('en_US.js', langText([['greeting', 'Hello']])),
  record('fr_FR.js', langText([['greeting', 'Bonjour']])),
];

describe('home view before any load', () => {
  it('shows the heading, the folder input and the button, and no table', () => {
    installFakeHost();
    renderPage();

    expect(screen.getByText('Home View').tagName).toBe('P');
    expect(folderInput()).toHaveValue('');
    expect(folderInput()).toHaveClass('input', 'input-bordered', 'w-full', 'max-w-xs', 'mr-5');
    expect(screen.getByRole('button', { name: 'Add Folder' })).toHaveClass('btn', 'btn-outline', 'btn-primary');
    expect(screen.queryByRole('table')).toBeNull();
    expect(screen.queryByText('Add new Translation')).toBeNull();
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('never loads on its own', () => {
    const { App } = installFakeHost({ folders: { '': siteFolder() } });
    renderPage();
    expect(App.AddFolderHandler).not.toHaveBeenCalled();
  });
});

describe('loading a folder', () => {
  it('passes the input text unchanged, spaces and trailing slash included', async () => {
    const { App, log } = installFakeHost();
    const { user } = renderPage();
    await loadFolder(user, App, '  /work/site/locales/ ');
    expect(log).toEqual([['AddFolderHandler', '  /work/site/locales/ ']]);
  });

  it('draws one column per record in the host order and one numbered row per key', async () => {
    const { App } = installFakeHost({ folders: { [LOCALES]: siteFolder() } });
    const { user } = renderPage();
    await loadFolder(user, App, LOCALES);

    expect(tableTexts()).toEqual([
      ['', 'KEY', '.DS_Store', 'de_DE.js', 'en_US.js'],
      ['1', '2', CROSS, CROSS, TICK],
      ['2', '10', CROSS, CROSS, TICK],
      ['3', 'title', CROSS, TICK, TICK],
      ['4', 'subtitle', CROSS, TICK, TICK],
      ['5', 'b', CROSS, TICK, TICK],
      ['6', 'a', CROSS, CROSS, TICK],
    ]);
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('gives the table, its cells and its marks their classes and tips', async () => {
    const { App } = installFakeHost({ folders: { [LOCALES]: siteFolder() } });
    const { user } = renderPage();
    await loadFolder(user, App, LOCALES);

    const table = screen.getByRole('table');
    expect(table).toHaveClass('table', 'table-pin-rows', 'table-pin-cols');
    expect(table.parentElement).toHaveClass('overflow-x-auto', 'dy-table');

    const [header, first] = within(table).getAllByRole('row');
    expect(header.cells[0].tagName).toBe('TH');
    for (const cell of Array.from(header.cells).slice(2)) expect(cell).toHaveClass('whitespace-nowrap');

    expect(first.cells[0].tagName).toBe('TH');
    const keyDiv = first.cells[1].firstElementChild;
    expect(keyDiv.tagName).toBe('DIV');
    expect(keyDiv).toHaveClass('lg:tooltip', 'cursor-pointer');
    expect(keyDiv).toHaveAttribute('data-tip', 'Two');

    const cross = within(first.cells[2]).getByText(CROSS);
    const tick = within(first.cells[4]).getByText(TICK);
    expect(first.cells[2]).toHaveClass('whitespace-nowrap');
    expect(cross.tagName).toBe('P');
    expect(cross).toHaveClass('cursor-pointer', 'w-fit');
    expect(tick.tagName).toBe('P');
    expect(tick).toHaveClass('cursor-default', 'w-fit');
  });

  it('shows one row for a repeated key, in the first place, with the last text', async () => {
    const english = " {\n  title: 'First',\n  body: 'Body',\n  title: 'Last',\n}\n";
    const folders = { [LOCALES]: [record('de_DE.js', ''), record('en_US.js', english)] };
    const { App } = installFakeHost({ folders });
    const { user } = renderPage();
    await loadFolder(user, App, LOCALES);

    expect(tableTexts().slice(1).map((row) => row.slice(0, 2))).toEqual([
      ['1', 'title'],
      ['2', 'body'],
    ]);
    expect(screen.getByText('title')).toHaveAttribute('data-tip', 'Last');
  });

  it.each([
    ['/work/site/locales', '/add-translation/locales'],
    ['locales', '/add-translation/locales'],
    ['/work/site/locales/', '/add-translation/'],
  ])('links "Add new Translation" for %j to %j', async (path, href) => {
    const { App } = installFakeHost({ folders: { [path]: siteFolder() } });
    const { user } = renderPage();
    await loadFolder(user, App, path);

    const link = screen.getByRole('link', { name: 'Add new Translation' });
    expect(link).toHaveAttribute('href', href);
    expect(link).toHaveClass('underline', 'cursor-pointer');
    expect(link.parentElement).toHaveClass(
      'add-translation-button',
      'flex',
      'absolute',
      'bottom-0',
      'w-full',
      'p-2',
      'justify-center',
    );
  });

  it('draws neither table nor link after loading a folder that holds only en_US.js', async () => {
    const only = [record('en_US.js', langText([['title', 'Title']]))];
    const { App } = installFakeHost({ folders: { [LOCALES]: siteFolder(), '/one': only } });
    const { user } = renderPage();
    await loadFolder(user, App, LOCALES);
    expect(screen.getByRole('table')).toBeInTheDocument();

    await loadFolder(user, App, '/one');
    expect(screen.queryByRole('table')).toBeNull();
    expect(screen.queryByText('Add new Translation')).toBeNull();
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('lets the load that resolves last win', async () => {
    const { App } = installFakeHost();
    const answers = { '/a': deferred(), '/b': deferred() };
    App.AddFolderHandler.mockImplementation((path) => answers[path].promise);
    const { user } = renderPage();

    await user.type(folderInput(), '/a');
    await user.click(screen.getByRole('button', { name: 'Add Folder' }));
    await user.clear(folderInput());
    await user.type(folderInput(), '/b');
    await user.click(screen.getByRole('button', { name: 'Add Folder' }));

    await act(async () => answers['/b'].resolve(otherFolder()));
    expect(tableTexts()[0]).toEqual(['', 'KEY', 'en_US.js', 'fr_FR.js']);
    await act(async () => answers['/a'].resolve(siteFolder()));
    expect(tableTexts()[0]).toEqual(['', 'KEY', '.DS_Store', 'de_DE.js', 'en_US.js']);
  });
});

describe('a failed load', () => {
  const failures = [
    ['no en_US.js (EN_US.js does not count)', '/upper', [record('EN_US.js', '{}'), record('de_DE.js', '{}')], /the folder holds no en_US\.js/],
    ['an empty folder', '/empty', null, /the folder holds no en_US\.js/],
    ['a semicolon after the closing brace', '/semi', [record('de_DE.js', ''), record('en_US.js', " {\n  a: 'A',\n};\n")], /en_US\.js could not be read: JSON5: invalid character ';' at 3:2/],
    ['a key with a hyphen', '/hyphen', [record('de_DE.js', ''), record('en_US.js', " {\n  page-title: 'A',\n}\n")], /en_US\.js could not be read: JSON5: invalid character '-' at 2:7/],
    ['a rejected call', '/missing', undefined, /open \/missing: no such file or directory/],
  ];

  it.each(failures)('with %s says why below the folder input and keeps the last table', async (_, path, records, reason) => {
    const folders = { [LOCALES]: siteFolder() };
    if (records !== undefined) folders[path] = records;
    const { App } = installFakeHost({ folders });
    const { user } = renderPage();
    await loadFolder(user, App, LOCALES);
    const before = tableTexts();

    await loadFolder(user, App, path);

    const alert = screen.getByRole('alert');
    expect(alert).toHaveClass('alert', 'alert-error');
    expect(alert).toHaveTextContent(`Could not load the folder "${path}":`);
    expect(alert.textContent).toMatch(reason);
    expect(tableTexts()).toEqual(before);
    expect(screen.getByRole('link', { name: 'Add new Translation' })).toHaveAttribute('href', `/add-translation/${path.slice(1)}`);
    expect(folderInput().parentElement.compareDocumentPosition(alert) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
  });

  it.each(failures)('with %s before any load shows the reason and no table', async (_, path, records, reason) => {
    const { App } = installFakeHost({ folders: records === undefined ? {} : { [path]: records } });
    const { user } = renderPage();
    await loadFolder(user, App, path);

    expect(screen.getByRole('alert').textContent).toMatch(reason);
    expect(screen.queryByRole('table')).toBeNull();
  });

  it('keeps its alert through a second failure and drops it at the next good load', async () => {
    const { App } = installFakeHost({ folders: { [LOCALES]: siteFolder(), '/one': [record('en_US.js', '{}')] } });
    const { user } = renderPage();

    await loadFolder(user, App, '/nowhere');
    await loadFolder(user, App, '/elsewhere');
    expect(screen.getAllByRole('alert')).toHaveLength(1);
    expect(screen.getByRole('alert')).toHaveTextContent('open /elsewhere: no such file or directory');

    await loadFolder(user, App, '/one');
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('reads a rejection that comes as an Error', async () => {
    const { App } = installFakeHost();
    App.AddFolderHandler.mockImplementation(() => Promise.reject(new Error('read /x/sub: is a directory')));
    const { user } = renderPage();
    await loadFolder(user, App, '/x');
    expect(screen.getByRole('alert')).toHaveTextContent('Could not load the folder "/x": read /x/sub: is a directory');
  });
});

describe('moving between the views', () => {
  it('keeps the folder path, the table and the alert without a new load', async () => {
    const { App } = installFakeHost({ folders: { [LOCALES]: siteFolder() } });
    const { user } = renderPage();
    await loadFolder(user, App, LOCALES);
    const table = tableTexts();
    await loadFolder(user, App, `${LOCALES}-gone`);

    await user.click(screen.getByRole('link', { name: 'Add new Translation' }));
    expect(screen.getByRole('heading', { level: 2 })).toHaveTextContent('Add new translation to: locales-gone');
    await user.click(screen.getByRole('link', { name: 'Back' }));
    await settle(App);

    expect(folderInput()).toHaveValue(`${LOCALES}-gone`);
    expect(tableTexts()).toEqual(table);
    expect(screen.getByRole('alert')).toHaveTextContent(`${LOCALES}-gone`);
    expect(App.AddFolderHandler).toHaveBeenCalledTimes(2);
  });
});
