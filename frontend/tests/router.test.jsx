import { screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { installFakeHost, keyTable } from './fakeHost.js';
import { loadFolder, renderPage } from './page.jsx';

// The default error screen logs the error it shows; keep the output quiet.
const quietly = () => vi.spyOn(console, 'error').mockImplementation(() => {});
const quietWarnings = () => vi.spyOn(console, 'warn').mockImplementation(() => {});

describe('routes', () => {
  it('shows the home view at "/" inside the root wrapper', () => {
    installFakeHost();
    renderPage('/');
    expect(screen.getByText('Home View')).toBeInTheDocument();
    const wrappers = document.querySelectorAll('div#App');
    expect(wrappers).toHaveLength(2);
    expect(wrappers[0]).toContainElement(wrappers[1]);
  });

  it.each([
    ['/add-translation/locales', 'locales'],
    ['/add-translation/my%20lang', 'my lang'],
  ])('shows the add-translation view at %s with id %j', (path, id) => {
    installFakeHost();
    renderPage(path);
    expect(screen.getByRole('heading', { level: 2 }).textContent).toBe(`Add new translation to: ${id}`);
  });

  it.each(['/nowhere', '/add-translation/', '/add-translation/a/b'])('shows the default error screen at %s', (path) => {
    quietly();
    quietWarnings();
    installFakeHost();
    renderPage(path);
    expect(screen.getByText('Unexpected Application Error!')).toBeInTheDocument();
    expect(screen.getByText('404 Not Found')).toBeInTheDocument();
  });

  it.each([
    ['/work/lang?x', 'lang'],
    ['/work/la#ng', 'la'],
  ])('cuts a last segment of %j short at "?" or "#"', async (path, id) => {
    const folders = { [path]: keyTable([['a', 'A']], [['de_DE.js', ['a']], ['en_US.js']]) };
    const { App } = installFakeHost({ folders });
    const { user } = renderPage();
    await loadFolder(user, App, path);
    await user.click(screen.getByRole('link', { name: 'Add new Translation' }));
    expect(screen.getByRole('heading', { level: 2 }).textContent).toBe(`Add new translation to: ${id}`);
  });

  it('follows a link whose folder path ends in "/" to the default error screen', async () => {
    quietly();
    quietWarnings();
    const folders = { '/work/lang/': keyTable([['a', 'A']], [['de_DE.js', ['a']], ['en_US.js']]) };
    const { App } = installFakeHost({ folders });
    const { user } = renderPage();
    await loadFolder(user, App, '/work/lang/');
    await user.click(screen.getByRole('link', { name: 'Add new Translation' }));
    expect(screen.getByText('404 Not Found')).toBeInTheDocument();
  });
});
