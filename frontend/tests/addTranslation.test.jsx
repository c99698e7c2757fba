import { act, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { SUCCESS, deferred, installFakeHost, keyTable } from './fakeHost.js';
import { folderInput, loadFolder, renderPage, settle, tableTexts } from './page.jsx';

const LOCALES = '/work/site/locales';
const folder = () => keyTable([['title', 'Title']], [['de_DE.js'], ['en_US.js']]);

const keyInput = () => screen.getByPlaceholderText('Type here the new translation key');
const cellsInput = () => screen.getByPlaceholderText('Type here the translation from Excel');
const addButton = () => screen.getByRole('button', { name: 'Add Translation' });

// Loads the folder on the home view, then follows "Add new Translation".
async function openFromHome(options = {}) {
  const host = installFakeHost({ folders: { [LOCALES]: folder() }, ...options });
  const page = renderPage();
  await loadFolder(page.user, host.App, LOCALES);
  await page.user.click(screen.getByRole('link', { name: 'Add new Translation' }));
  host.log.length = 0;
  return { ...host, ...page };
}

describe('add-translation view', () => {
  it('shows the heading with the id, the back link, two empty inputs and the button', () => {
    installFakeHost();
    renderPage('/add-translation/locales');

    const view = document.getElementById('AboutView');
    const heading = screen.getByRole('heading', { level: 2 });
    expect(view).toContainElement(heading);
    expect(heading.textContent).toBe('Add new translation to: locales');
    expect(heading).toHaveClass('font-bold', 'mt-7');
    const back = screen.getByRole('link', { name: 'Back' });
    expect(back).toHaveAttribute('href', '/');
    expect(back).not.toHaveAttribute('class');
    for (const [input, box] of [
      [keyInput(), 'mt-10'],
      [cellsInput(), 'mt-2'],
    ]) {
      expect(input).toHaveValue('');
      expect(input).toHaveClass('input', 'input-bordered', 'w-full', 'max-w-xs', 'mr-5');
      expect(input.parentElement).toHaveClass(box);
    }
    expect(addButton()).toHaveClass('btn', 'btn-outline', 'btn-primary', 'mt-5');
  });

  it('sends the pasted cells with their tabs, the folder path and the key, in that order', async () => {
    const { user, log, App } = await openFromHome();
    await user.type(keyInput(), 'farewell');
    await user.click(cellsInput());
    await user.paste('Goodbye\tAuf Wiedersehen\t\tAu revoir ');
    await user.click(addButton());
    await settle(App);

    expect(log).toEqual([['AddTranslationHandler', 'Goodbye\tAuf Wiedersehen\t\tAu revoir ', LOCALES, 'farewell']]);
  });

  it('sends two empty texts when nothing was typed', async () => {
    const { user, log, App } = await openFromHome();
    await user.click(addButton());
    await settle(App);
    expect(log).toEqual([['AddTranslationHandler', '', LOCALES, '']]);
  });

  it('writes to the folder in the home input even when another was loaded', async () => {
    const { user, log, App } = await openFromHome();
    await user.click(screen.getByRole('link', { name: 'Back' }));
    await user.clear(folderInput());
    await user.type(folderInput(), '/work/app/i18n');
    await user.click(screen.getByRole('link', { name: 'Add new Translation' }));
    expect(screen.getByRole('heading', { level: 2 }).textContent).toBe('Add new translation to: i18n');

    await user.type(keyInput(), 'k');
    await user.click(addButton());
    await settle(App);
    expect(log).toEqual([['AddTranslationHandler', '', '/work/app/i18n', 'k']]);
  });

  it.each([
    [SUCCESS, 'alert-success'],
    ['Enter your translations here 👇', 'alert-info'],
    ['Error reading config file', 'alert-error'],
    ['Error adding translation to de_DE', 'alert-error'],
    ['Error opening dialog', 'alert-error'],
  ])('after %j returns home with the last table and a toast styled %s', async (message, style) => {
    const { user, App, log } = await openFromHome({ writeAnswer: message });
    const table = folder();
    await user.type(keyInput(), 'farewell');
    await user.click(addButton());
    await settle(App);

    expect(screen.getByText('Home View')).toBeInTheDocument();
    expect(tableTexts().map((row) => row[1])).toEqual(['KEY', 'title']);
    expect(tableTexts()[0].slice(2)).toEqual(table.files.map((file) => file.name));
    const toast = screen.getByRole('status');
    expect(toast).toHaveTextContent(message);
    expect(toast).toHaveClass('alert', style);
    expect(log.filter(([method]) => method === 'ReadKeyTableHandler')).toEqual([]);
  });

  it('stays with its texts and shows nothing when the call is rejected', async () => {
    const { user, App } = await openFromHome();
    App.AddTranslationHandler.mockImplementation(() => Promise.reject('error parsing arguments: x'));
    await user.type(keyInput(), 'farewell');
    await user.click(cellsInput());
    await user.paste('a\tb');
    await user.click(addButton());
    await settle(App);

    expect(screen.getByRole('heading', { level: 2 })).toBeInTheDocument();
    expect(keyInput()).toHaveValue('farewell');
    expect(cellsInput()).toHaveValue('a\tb');
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('starts a call for every press while one is pending', async () => {
    const { user, App } = await openFromHome();
    const answer = deferred();
    App.AddTranslationHandler.mockImplementation(() => answer.promise);
    await user.click(addButton());
    await user.click(addButton());
    expect(App.AddTranslationHandler).toHaveBeenCalledTimes(2);

    await act(async () => answer.resolve(SUCCESS));
    expect(screen.getByText('Home View')).toBeInTheDocument();
  });

  it('"Back" returns home without a call and forgets the typed texts', async () => {
    const { user, App, log } = await openFromHome();
    await user.type(keyInput(), 'farewell');
    await user.click(screen.getByRole('link', { name: 'Back' }));
    await user.click(screen.getByRole('link', { name: 'Add new Translation' }));
    await settle(App);

    expect(keyInput()).toHaveValue('');
    expect(log).toEqual([]);
  });

  it('keeps the toast when the view is left at once', async () => {
    vi.spyOn(console, 'error');
    const { user, App } = await openFromHome();
    await user.click(addButton());
    await settle(App);
    await user.click(screen.getByRole('link', { name: 'Add new Translation' }));
    expect(screen.getByRole('status')).toHaveTextContent(SUCCESS);
    expect(console.error).not.toHaveBeenCalled();
  });
});
