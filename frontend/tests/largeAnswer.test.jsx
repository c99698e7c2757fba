import { act, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { LARGE_TABLE_ROWS } from '../src/tableLoader.jsx';
import { deferred, installFakeHost, keyTable } from './fakeHost.js';
import { folderInput, renderPage, shownKeys } from './page.jsx';

const rows = (prefix) => Array.from({ length: LARGE_TABLE_ROWS }, (_, row) => [`${prefix}.${row}`, `Text ${row}`]);
const tasks = (count) => act(() => new Promise((resolve) => setTimeout(resolve, count)));

async function press(user, folder) {
  await user.clear(folderInput());
  await user.type(folderInput(), folder);
  await user.click(screen.getByRole('button', { name: 'Add Folder' }));
}

// A large answer is made into a table in one task and shown in a later one; loads that land in
// between must still leave the table asked for last.
describe('large answers that land out of order', { timeout: 30000 }, () => {
  it.each([
    ['the older lands just after the newer', ['/second', '/first']],
    ['the older lands first', ['/first', '/second']],
  ])('leave the table asked for last: %s', async (_, landing) => {
    const answers = { '/first': deferred(), '/second': deferred() };
    const { App } = installFakeHost();
    App.ReadKeyTableHandler.mockImplementation((folder) => answers[folder].promise);
    const { user } = renderPage();
    await press(user, '/first');
    await press(user, '/second');
    await act(async () => {
      for (const folder of landing) answers[folder].resolve(keyTable(rows(folder.slice(1)), [['en_US.js'], ['de_DE.js']]));
    });
    await tasks(50);
    expect(shownKeys()[0]).toBe('second.0');
    expect(folderInput()).toHaveValue('/second');
  });
});
