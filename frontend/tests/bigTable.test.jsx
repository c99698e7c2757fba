import { act, fireEvent, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { WINDOW_ABOVE } from '../src/KeyTable.jsx';
import { fileHasKey } from '../src/lang.js';
import { installFakeHost, langText, record } from './fakeHost.js';
import { loadFolder, renderPage, tableTexts } from './page.jsx';

const TICK = '\u2705';
const CROSS = '\u274C';
const ROW_HEIGHT = 40;
const VIEW_HEIGHT = 400;
// Rows drawn beside those in view, each way.
const OVERSCAN = 10;

// A folder of `count` keys: every key in English, every second one in German, every third in
// French; plain keys are contained in the "sub" keys after them.
function bigFolder(count) {
  const keys = Array.from({ length: count }, (_, i) => (i % 2 === 0 ? `title_${i}` : `subtitle_${i - 1}`));
  const english = langText(keys.map((key, i) => [key, `Text ${i}`]));
  const german = langText(keys.filter((_, i) => i % 2 === 1).map((key) => [key, 'x']));
  const french = langText(keys.filter((_, i) => i % 3 === 0).map((key) => [key, 'y']));
  return { keys, records: [record('de_DE.js', german), record('en_US.js', english), record('fr_FR.js', french)] };
}

// jsdom lays nothing out: the box shows VIEW_HEIGHT pixels, every row is ROW_HEIGHT high, and
// the box's scroll offset is whatever the test sets.
beforeEach(() => {
  vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(VIEW_HEIGHT);
  vi.spyOn(HTMLTableRowElement.prototype, 'getBoundingClientRect').mockReturnValue({
    x: 0, y: 0, top: 0, left: 0, bottom: ROW_HEIGHT, right: 100, width: 100, height: ROW_HEIGHT,
  });
});

const box = () => screen.getByRole('table').parentElement;

function scrollTo(top) {
  const element = box();
  Object.defineProperty(element, 'scrollTop', { value: top, configurable: true, writable: true });
  act(() => {
    fireEvent.scroll(element);
  });
}

function spacerHeights() {
  return Array.from(box().querySelectorAll('tbody > tr[data-spacer]'), (row) => parseFloat(row.cells[0].style.height));
}

async function load(count) {
  const { keys, records } = bigFolder(count);
  const { App } = installFakeHost({ folders: { '/big': records } });
  const { user } = renderPage();
  await loadFolder(user, App, '/big');
  return { keys, records, App, user };
}

// The drawn body rows, each checked against the key list and the plain test: number, key,
// tooltip, and a tick or a cross per file.
function expectRightRows(keys, records) {
  const [header, ...rows] = within(screen.getByRole('table')).getAllByRole('row');
  expect(Array.from(header.cells, (cell) => cell.textContent)).toEqual(['', 'KEY', 'de_DE.js', 'en_US.js', 'fr_FR.js']);
  expect(rows.length).toBeGreaterThan(0);
  for (const row of rows) {
    const number = Number(row.cells[0].textContent);
    const key = keys[number - 1];
    expect(row.cells[1].textContent).toBe(key);
    expect(row.cells[1].firstElementChild).toHaveAttribute('data-tip', `Text ${number - 1}`);
    const marks = Array.from(row.cells).slice(2).map((cell) => cell.textContent);
    expect(marks).toEqual(records.map(({ FileName }) => (fileHasKey(records, FileName, key) ? TICK : CROSS)));
  }
  return rows.map((row) => Number(row.cells[0].textContent));
}

describe('a large key table', () => {
  it(`draws every row and no spacer up to ${WINDOW_ABOVE} rows`, async () => {
    const { keys, records } = await load(WINDOW_ABOVE);
    expect(box().querySelectorAll('tbody > tr')).toHaveLength(WINDOW_ABOVE);
    expect(spacerHeights()).toEqual([]);
    expect(expectRightRows(keys, records)).toEqual(keys.map((_, i) => i + 1));
  }, 60000);

  it('draws the rows in view and a spacer that stands for the rest', async () => {
    const { keys, records } = await load(2000);
    const shown = expectRightRows(keys, records);
    const inView = VIEW_HEIGHT / ROW_HEIGHT;
    expect(shown).toEqual(Array.from({ length: inView + OVERSCAN }, (_, i) => i + 1));
    expect(spacerHeights()).toEqual([(2000 - shown.length) * ROW_HEIGHT]);
    expect(screen.getByRole('table')).toHaveClass('table', 'table-pin-rows', 'table-pin-cols');
  });

  it.each([
    ['the middle', 1233 * ROW_HEIGHT, 1234],
    ['an offset inside a row', 777 * ROW_HEIGHT + 13, 778],
    ['the end', 2000 * ROW_HEIGHT - VIEW_HEIGHT, 2000],
    ['back to the top', 0, 1],
  ])('shows the right rows when scrolled to %s', async (_, top, wanted) => {
    const { keys, records } = await load(2000);
    scrollTo(1500 * ROW_HEIGHT);
    scrollTo(top);
    const shown = expectRightRows(keys, records);
    expect(shown).toContain(wanted);
    // The spacers and the drawn rows together are as high as all the rows.
    const [above, below] = shown[0] === 1 ? [0, spacerHeights()[0]] : spacerHeights();
    expect(above).toBe((shown[0] - 1) * ROW_HEIGHT);
    expect(above + shown.length * ROW_HEIGHT + (below ?? 0)).toBe(2000 * ROW_HEIGHT);
    // The rows in view are all drawn.
    const firstInView = Math.floor(top / ROW_HEIGHT) + 1;
    for (let number = firstInView; number <= Math.min(2000, firstInView + VIEW_HEIGHT / ROW_HEIGHT); number++) {
      expect(shown).toContain(number);
    }
  });

  it('opens the dialog for the key and file of a cross in a row drawn after a scroll', async () => {
    const { keys, user } = await load(2000);
    scrollTo(1000 * ROW_HEIGHT);
    const row = within(screen.getByRole('table'))
      .getAllByRole('row')
      .find((candidate) => candidate.cells[0].textContent === '1002');
    expect(row.cells[1].textContent).toBe(keys[1001]);
    await user.click(within(row.cells[4]).getByText(CROSS));
    const dialog = document.getElementById('my_modal_1');
    expect(dialog).toHaveAttribute('open');
    expect(within(dialog).getByRole('heading', { level: 3 })).toHaveTextContent(keys[1001]);
    expect(dialog).toHaveTextContent('in the fr_FR.js file ?');
  });

  it('gives a table of a few rows after a large one every row again', async () => {
    const { App, user } = await load(2000);
    scrollTo(900 * ROW_HEIGHT);
    App.AddFolderHandler.mockImplementation(() =>
      Promise.resolve([record('en_US.js', langText([['a', 'A'], ['b', 'B']])), record('de_DE.js', langText([['b', 'x']]))]),
    );
    await loadFolder(user, App, '/small');
    expect(tableTexts()).toEqual([
      ['', 'KEY', 'en_US.js', 'de_DE.js'],
      ['1', 'a', TICK, CROSS],
      ['2', 'b', TICK, TICK],
    ]);
    expect(spacerHeights()).toEqual([]);
  });
});
