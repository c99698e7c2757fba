import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { createMemoryRouter } from 'react-router-dom';
import PageRoot from '../src/PageRoot.jsx';
import { routes } from '../src/routes.jsx';

// Draws the whole page (store, router with the page's routes, toast) at a path.
export function renderPage(path = '/') {
  const router = createMemoryRouter(routes, { initialEntries: [path] });
  const user = userEvent.setup();
  const view = render(<PageRoot router={router} />);
  return { router, user, ...view };
}

// Lets every promise the fake host has handed out settle, and the page react to it.
export async function settle(App) {
  await act(async () => {
    const calls = Object.values(App).flatMap((method) => method.mock?.results ?? []);
    await Promise.allSettled(calls.map((result) => result.value));
  });
}

export const folderInput = () => screen.getByPlaceholderText('Type here the folder path');

// Types a folder path into the home view and presses "Add Folder".
export async function loadFolder(user, App, path) {
  await user.clear(folderInput());
  if (path !== '') await user.type(folderInput(), path);
  await user.click(screen.getByRole('button', { name: 'Add Folder' }));
  await settle(App);
}

// The key table as texts: the header row, then one list of cell texts per body row.
export function tableTexts() {
  const table = screen.getByRole('table');
  const rows = within(table).getAllByRole('row');
  return rows.map((row) => Array.from(row.cells, (cell) => cell.textContent));
}
