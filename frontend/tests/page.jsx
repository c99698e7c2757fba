import { act, render, screen } from '@testing-library/react';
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

const CELLS = '[role="cell"], [role="rowheader"], [role="columnheader"]';

// The drawn rows of the key table, the header row first (read without the accessibility tree,
// which is slow on a large table).
export function tableRows() {
  return Array.from(screen.getByRole('table').querySelectorAll('[role="row"]'));
}

export const rowCells = (row) => Array.from(row.querySelectorAll(CELLS));

// The key table as texts: the header row (file names alone), then one list of cell texts per
// drawn body row.
export function tableTexts() {
  return tableRows().map((row) =>
    rowCells(row).map((cell) => (cell.querySelector('[data-file]') ?? cell).textContent),
  );
}

// What each drawn file header says: its name, the count beneath it and, for a file that cannot
// be read, what its error sign says.
export function fileHeaders() {
  return rowCells(tableRows()[0])
    .slice(2)
    .map((cell) => ({
      name: cell.querySelector('[data-file]').textContent,
      count: cell.querySelector('.key-table-count').textContent,
      error: cell.querySelector('.key-table-error')?.getAttribute('aria-label') ?? null,
    }));
}

// The mark (the paragraph that opens the box) in the drawn row of `key` and the column of
// `fileName`, or null when that cell is not drawn.
export function markOf(key, fileName) {
  const header = tableTexts()[0];
  const column = header.indexOf(fileName);
  const row = tableRows().find((r) => rowCells(r)[1]?.textContent === key);
  if (column < 0 || !row) return null;
  return rowCells(row)[column]?.querySelector('p') ?? null;
}

// The fill and change box, its field and its buttons (the field and buttons exist only while
// it is open).
export const dialog = () => document.getElementById('my_modal_1');
export const boxField = () => dialog().querySelector('textarea');
export const boxButton = (name) =>
  Array.from(dialog().querySelectorAll('button')).find((button) => button.textContent === name) ?? null;

// The key column of the drawn body rows.
export const shownKeys = () => tableTexts().slice(1).map((row) => row[1]);

// The key cell of the drawn row of `key`, and the keys of the drawn rows that are selected.
export const keyCell = (key) => tableRows().find((row) => rowCells(row)[1]?.textContent === key)?.querySelector('[role="rowheader"]') ?? null;
export const selectedKeys = () =>
  tableRows()
    .filter((row) => row.getAttribute('aria-selected') === 'true')
    .map((row) => rowCells(row)[1].textContent);

// The box of a rename, move or delete, and its buttons (they exist only while it is open).
export const operationBox = () => document.getElementById('key_operation_modal');
export const operationButton = (name) =>
  Array.from(operationBox().querySelectorAll('button')).find((button) => button.textContent === name) ?? null;
