import { act, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { SUCCESS, deferred, installFakeHost, keyTable } from './fakeHost.js';
import { folderInput, loadFolder, renderPage, rowCells, settle, tableRows, tableTexts } from './page.jsx';

const TICK = '\u2705';
const CROSS = '\u274C';
const LOCALES = '/work/site/locales';

const folder = () =>
  keyTable(
    [['title', 'Title'], ['greeting', 'Hello there']],
    [['de_DE.js', ['greeting']], ['en_US.js'], ['fr_FR.js', ['greeting']]],
  );

// Loads the folder and returns the cell of a key's row and a file's column.
async function loadedPage(options = {}) {
  const host = installFakeHost({ folders: { [LOCALES]: folder() }, ...options });
  const page = renderPage();
  await loadFolder(page.user, host.App, LOCALES);
  const cell = (key, fileName) => {
    const header = tableTexts()[0];
    const row = tableRows().find((r) => rowCells(r)[1]?.textContent === key);
    return rowCells(row)[header.indexOf(fileName)];
  };
  const dialog = () => document.getElementById('my_modal_1');
  const dialogInput = () => within(dialog()).getByRole('textbox');
  return { ...host, ...page, cell, dialog, dialogInput };
}

describe('single-translation dialog', () => {
  it('opens on a cross with the key, the file and the English text', async () => {
    const showModal = vi.spyOn(HTMLDialogElement.prototype, 'showModal');
    const { user, cell, dialog, dialogInput } = await loadedPage();
    expect(dialog()).not.toHaveAttribute('open');

    await user.click(within(cell('greeting', 'de_DE.js')).getByText(CROSS));

    expect(showModal).toHaveBeenCalledTimes(1);
    expect(dialog()).toHaveAttribute('open');
    expect(dialog()).toHaveClass('modal');
    expect(dialog().parentElement).toHaveClass('overflow-x-auto');
    const box = dialog().firstElementChild;
    expect(box).toHaveClass('modal-box');
    const [heading, question, english] = box.children;
    expect(heading.tagName).toBe('H3');
    expect(heading).toHaveClass('font-bold', 'text-lg');
    expect(heading.textContent).toBe('greeting');
    expect(question.textContent).toBe('Would you like to provide a translation for this key in the de_DE.js file ?');
    expect(english).toHaveClass('py-4');
    expect(english.textContent).toBe('English Translation is: Hello there');
    expect(within(english).getByText('Hello there')).toHaveClass('font-bold');
    expect(dialogInput()).not.toHaveAttribute('placeholder');
    expect(dialogInput()).not.toHaveAttribute('class');
    expect(dialogInput().closest('form')).toBeNull();

    const form = dialog().querySelector('form');
    expect(form).toHaveAttribute('method', 'dialog');
    expect(form.parentElement).toHaveClass('modal-action', 'justify-center');
    expect(within(form).getByRole('button', { name: 'Add' })).toHaveClass('btn', 'mr-5');
    expect(within(form).getByRole('button', { name: 'Cancel' })).toHaveClass('btn');
  });

  it('does nothing on a tick', async () => {
    const showModal = vi.spyOn(HTMLDialogElement.prototype, 'showModal');
    const { user, cell } = await loadedPage();
    await user.click(within(cell('title', 'de_DE.js')).getByText(TICK));
    expect(showModal).not.toHaveBeenCalled();
  });

  it('"Add" writes once, then reads the table twice, and the cross turns into a tick', async () => {
    const { user, log, cell, dialog, dialogInput, App } = await loadedPage();
    log.length = 0;

    await user.click(within(cell('greeting', 'fr_FR.js')).getByText(CROSS));
    await user.type(dialogInput(), 'Bonjour à tous ');
    await user.click(screen.getByRole('button', { name: 'Add' }));
    expect(dialog()).not.toHaveAttribute('open');
    await vi.waitFor(() => expect(log).toHaveLength(3));
    await settle(App);

    expect(log).toEqual([
      ['AddSingleTranslationHandler', 'Bonjour à tous ', `${LOCALES}/fr_FR.js`, 'greeting'],
      ['ReadKeyTableHandler', LOCALES],
      ['ReadKeyTableHandler', LOCALES],
    ]);
    expect(within(cell('greeting', 'fr_FR.js')).getByText(TICK)).toBeInTheDocument();
  });

  it('waits for each answer before the next call and takes the table from the second load', async () => {
    const { user, App, cell, dialogInput } = await loadedPage();
    const write = deferred();
    const loads = [deferred(), deferred()];
    App.AddSingleTranslationHandler.mockImplementation(() => write.promise);
    const read = App.ReadKeyTableHandler;
    read.mockReset();
    read.mockImplementation(() => loads[read.mock.calls.length - 1].promise);

    await user.click(within(cell('greeting', 'de_DE.js')).getByText(CROSS));
    await user.type(dialogInput(), 'Hallo');
    await user.click(screen.getByRole('button', { name: 'Add' }));
    expect(read).not.toHaveBeenCalled();

    await act(async () => write.resolve(SUCCESS));
    expect(read).toHaveBeenCalledTimes(1);

    // The first answer is dropped: its table is not drawn.
    await act(async () => loads[0].resolve(keyTable([['other', 'Other']], [['en_US.js'], ['xx_XX.js']])));
    expect(read).toHaveBeenCalledTimes(2);
    expect(tableTexts()[0]).toEqual(['', 'KEY', 'de_DE.js', 'en_US.js', 'fr_FR.js']);

    const written = folder();
    written.files[0].missing = [];
    await act(async () => loads[1].resolve(written));
    expect(within(cell('greeting', 'de_DE.js')).getByText(TICK)).toBeInTheDocument();
  });

  it('does not open again after "Add" while its state stays the same', async () => {
    const showModal = vi.spyOn(HTMLDialogElement.prototype, 'showModal');
    const { user, App, log, cell, dialog, dialogInput } = await loadedPage();
    await user.click(within(cell('greeting', 'de_DE.js')).getByText(CROSS));
    await user.type(dialogInput(), 'Hallo');
    await user.click(screen.getByRole('button', { name: 'Add' }));
    await vi.waitFor(() => expect(log).toHaveLength(4));
    await settle(App);

    expect(showModal).toHaveBeenCalledTimes(1);
    expect(dialog()).not.toHaveAttribute('open');
  });

  it('"Add" with an empty input sends nothing and closes the dialog', async () => {
    const { user, App, log, cell, dialog } = await loadedPage();
    log.length = 0;
    await user.click(within(cell('greeting', 'de_DE.js')).getByText(CROSS));
    await user.click(screen.getByRole('button', { name: 'Add' }));
    await settle(App);

    expect(log).toEqual([]);
    expect(dialog()).not.toHaveAttribute('open');
  });

  it('"Cancel" sends nothing, closes the dialog and empties the key and text', async () => {
    const { user, App, log, cell, dialog, dialogInput } = await loadedPage();
    log.length = 0;
    await user.click(within(cell('greeting', 'de_DE.js')).getByText(CROSS));
    await user.type(dialogInput(), 'Hallo');
    await user.click(screen.getByRole('button', { name: 'Cancel' }));
    await settle(App);

    expect(log).toEqual([]);
    expect(dialog()).not.toHaveAttribute('open');
    expect(dialog().querySelector('h3').textContent).toBe('');
    expect(dialog().querySelector('span.font-bold').textContent).toBe('');
  });

  it.each(['Add', 'Cancel'])('keeps the typed text after "%s" for the next key and file', async (button) => {
    const { user, cell, dialogInput } = await loadedPage({ writeAnswer: 'Enter your translations here 👇' });
    await user.click(within(cell('greeting', 'de_DE.js')).getByText(CROSS));
    await user.type(dialogInput(), 'Hallo');
    await user.click(screen.getByRole('button', { name: button }));

    await user.click(within(cell('greeting', 'fr_FR.js')).getByText(CROSS));
    expect(dialogInput()).toHaveValue('Hallo');
    expect(screen.getByText(/in the fr_FR\.js file \?$/)).toBeInTheDocument();
  });

  it('opens twice for two clicks on the same cross with the dialog closed in between', async () => {
    const showModal = vi.spyOn(HTMLDialogElement.prototype, 'showModal');
    const { user, cell, dialog } = await loadedPage();
    const cross = () => within(cell('greeting', 'de_DE.js')).getByText(CROSS);

    await user.click(cross());
    act(() => dialog().close()); // what the Escape key does
    await user.click(cross());

    expect(showModal).toHaveBeenCalledTimes(2);
    expect(dialog()).toHaveAttribute('open');
  });

  it('writes to and loads the folder now in the input, not the one last loaded', async () => {
    const elsewhere = '/work/other/lang';
    const { user, App, log, cell, dialogInput } = await loadedPage();
    App.ReadKeyTableHandler.mockImplementation((path) => {
      log.push(['ReadKeyTableHandler', path]);
      return Promise.resolve(folder());
    });
    await user.clear(folderInput());
    await user.type(folderInput(), elsewhere);
    log.length = 0;

    await user.click(within(cell('greeting', 'de_DE.js')).getByText(CROSS));
    await user.type(dialogInput(), 'Hallo');
    await user.click(screen.getByRole('button', { name: 'Add' }));
    await vi.waitFor(() => expect(log).toHaveLength(3));

    expect(log).toEqual([
      ['AddSingleTranslationHandler', 'Hallo', `${elsewhere}/de_DE.js`, 'greeting'],
      ['ReadKeyTableHandler', elsewhere],
      ['ReadKeyTableHandler', elsewhere],
    ]);
  });
});

describe('the answer to a single translation', () => {
  it.each([
    [SUCCESS, 'alert-success'],
    ['Enter your translations here 👇', 'alert-info'],
    ['Error opening dialog', 'alert-error'],
    [`Error adding translation to ${LOCALES}/de_DE.js`, 'alert-error'],
  ])('shows %j in a toast styled %s, and the two loads still follow', async (message, style) => {
    const { user, App, log, cell, dialogInput } = await loadedPage({ writeAnswer: message });
    log.length = 0;
    await user.click(within(cell('greeting', 'de_DE.js')).getByText(CROSS));
    await user.type(dialogInput(), 'Hallo');
    await user.click(screen.getByRole('button', { name: 'Add' }));
    await vi.waitFor(() => expect(log).toHaveLength(3));
    await settle(App);

    const toast = screen.getByRole('status');
    expect(toast).toHaveTextContent(message);
    expect(toast).toHaveClass('alert', style);
    expect(toast.parentElement).toHaveClass('toast');
  });

  it('shows nothing and loads nothing when the call is rejected', async () => {
    const { user, App, log, cell, dialogInput } = await loadedPage();
    App.AddSingleTranslationHandler.mockImplementation(() => Promise.reject('error parsing arguments: x'));
    log.length = 0;
    await user.click(within(cell('greeting', 'de_DE.js')).getByText(CROSS));
    await user.type(dialogInput(), 'Hallo');
    await user.click(screen.getByRole('button', { name: 'Add' }));
    await settle(App);

    expect(log).toEqual([]);
    expect(screen.queryByRole('status')).toBeNull();
    expect(screen.queryByRole('alert')).toBeNull();
  });
});
