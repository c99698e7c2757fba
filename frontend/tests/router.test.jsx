import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { createMemoryRouter } from 'react-router-dom';
import { describe, expect, it, vi } from 'vitest';
import PageRoot from '../src/PageRoot.jsx';
import { routes } from '../src/routes.jsx';
import { installFakeHost, keyTable } from './fakeHost.js';
import { loadFolder, renderPage, tableTexts } from './page.jsx';

// A view that fails while drawing logs the error it shows; keep the output quiet.
const quietly = () => vi.spyOn(console, 'error').mockImplementation(() => {});
const quietWarnings = () => vi.spyOn(console, 'warn').mockImplementation(() => {});

const backHome = () => screen.getByRole('link', { name: 'Back to the home view' });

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

  it.each(['/nowhere', '/add-translation/', '/add-translation/a/b'])('says that %s does not exist, with the way home', async (path) => {
    quietWarnings();
    installFakeHost();
    const { user } = renderPage(path);
    expect(screen.getByRole('heading', { level: 2 }).textContent).toBe('This page does not exist');
    expect(screen.getByText('404 Not Found')).toBeInTheDocument();
    expect(backHome()).toHaveAttribute('href', '/');

    await user.click(backHome());
    expect(screen.getByText('Home View')).toBeInTheDocument();
  });

  it('says what failed when a view cannot draw, keeping the table for the way home', async () => {
    quietly();
    function Broken() {
      throw new Error('the view broke');
    }
    const [root] = routes;
    const withBroken = [{ ...root, children: [...root.children, { path: 'broken', element: <Broken /> }] }];
    const router = createMemoryRouter(withBroken, { initialEntries: ['/'] });
    const folders = { '/work/lang': keyTable([['a', 'A']], [['de_DE.js', ['a']], ['en_US.js']]) };
    const { App } = installFakeHost({ folders });
    const user = userEvent.setup();
    render(<PageRoot router={router} />);
    await loadFolder(user, App, '/work/lang');
    const table = tableTexts();

    await router.navigate('/broken');
    expect(await screen.findByText('Something went wrong')).toBeInTheDocument();
    expect(screen.getByText('the view broke')).toBeInTheDocument();
    await user.click(backHome());
    expect(tableTexts()).toEqual(table);
  });

  it.each([
    ['/work/lang?x', 'lang?x'],
    ['/work/la#ng', 'la#ng'],
    ['/work/lang/', 'lang'],
  ])('takes the folder %j whole to the add-translation view as %j', async (path, id) => {
    const folders = { [path]: keyTable([['a', 'A']], [['de_DE.js', ['a']], ['en_US.js']]) };
    const { App } = installFakeHost({ folders });
    const { user } = renderPage();
    await loadFolder(user, App, path);
    await user.click(screen.getByRole('link', { name: 'Add new Translation' }));
    expect(screen.getByRole('heading', { level: 2 }).textContent).toBe(`Add new translation to: ${id}`);
    expect(screen.getByText(path)).toBeInTheDocument();
  });
});
