import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { act, fireEvent, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fileCountText, tableFromAnswer } from '../src/tableModel.js';
import { HEADER_HEIGHT, OVERSCAN_COLUMNS, OVERSCAN_ROWS, ROW_HEIGHT, tableLayout } from '../src/tableLayout.js';
import { LARGE_TABLE_ROWS } from '../src/tableLoader.jsx';
import { installFakeHost, keyTable } from './fakeHost.js';
import { fileHeaders, loadFolder, renderPage, rowCells, tableRows, tableTexts } from './page.jsx';

const TICK = '\u2705';
const CROSS = '\u274C';
const NEUTRAL = '\u2014';
const VIEW = { width: 1200, height: 800 };
const FILES = 40;
const KEYS = 10000;

// Which rows file `column` lacks: a different spread per file, some files complete.
const lacks = (column, row) => column % 5 !== 0 && (row * 7 + column * 13) % (column + 3) === 0;
const fileName = (column) => `l${String(column).padStart(2, '0')}_XX.js`;

// Every ninth file cannot be read.
const unreadable = (column) => column % 9 === 4;

// The host's answer for 40 files of 10,000 keys.
function bigAnswer(files = FILES, keys = KEYS) {
  const rows = Array.from({ length: keys }, (_, row) => `key.${row}`);
  return {
    keys: rows,
    texts: rows.map((_, row) => `Text ${row}`),
    files: Array.from({ length: files }, (_, column) => {
      if (unreadable(column)) return { name: fileName(column), read: 'error', reason: `${fileName(column)}, line ${column}, column 2: unexpected ';'` };
      const missing = [];
      for (let row = 0; row < keys; row++) if (lacks(column, row)) missing.push(row);
      return { name: fileName(column), read: 'object', missing };
    }),
  };
}

// jsdom lays nothing out: the box shows VIEW, and its scroll offsets are whatever the test sets.
beforeEach(() => {
  vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(VIEW.height);
  vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(VIEW.width);
});

const box = () => screen.getByRole('table').parentElement;

function scrollTo({ top = box().scrollTop, left = box().scrollLeft }) {
  const element = box();
  Object.defineProperty(element, 'scrollTop', { value: top, configurable: true, writable: true });
  Object.defineProperty(element, 'scrollLeft', { value: left, configurable: true, writable: true });
  act(() => {
    fireEvent.scroll(element);
  });
}

async function load(answer = bigAnswer()) {
  const { App } = installFakeHost({ folders: { '/big': answer } });
  const { user } = renderPage();
  await loadFolder(user, App, '/big');
  // A table of many rows is made in a task after the one that brought its answer, and shown in
  // the task after that.
  if (answer.keys.length >= LARGE_TABLE_ROWS) {
    for (const task of ['made', 'shown']) await act(() => new Promise((resolve) => setTimeout(resolve, 0, task)));
  }
  const table = tableFromAnswer(answer);
  const layout = tableLayout(table, table.files.map(fileCountText));
  return { App, user, layout };
}

// The drawn cells, each checked against the answer: every drawn row has its number and key (and
// the key's English text as its tip) and, for each drawn column, the mark of that file and row
// (none for a file that cannot be read).
// Answers the drawn row numbers and file columns.
function expectRightCells() {
  const [header, ...rows] = tableRows();
  const columns = rowCells(header).slice(2).map((cell) => Number(cell.getAttribute('aria-colindex')) - 3);
  expect(fileHeaders().map(({ name }) => name)).toEqual(columns.map(fileName));
  expect(rows.length).toBeGreaterThan(0);
  const numbers = [];
  for (const row of rows) {
    const cells = rowCells(row);
    const number = Number(cells[0].textContent);
    numbers.push(number);
    expect(row.getAttribute('aria-rowindex')).toBe(String(number + 1));
    expect(cells[1].textContent).toBe(`key.${number - 1}`);
    expect(cells[1].firstElementChild).toHaveAttribute('data-tip', `Text ${number - 1}`);
    expect(cells.slice(2).map((cell) => Number(cell.getAttribute('aria-colindex')) - 3)).toEqual(columns);
    const marks = columns.map((c) => {
      if (unreadable(c)) return NEUTRAL;
      return lacks(c, number - 1) ? CROSS : TICK;
    });
    expect(cells.slice(2).map((cell) => cell.textContent)).toEqual(marks);
  }
  return { numbers, columns };
}

const range = (from, to) => Array.from({ length: to - from }, (_, i) => from + i);

// Lets the frames after a table's first one pass, in which the cells around the view are drawn.
const framesPass = () => act(() => new Promise((resolve) => setTimeout(resolve, 100)));
const cellCount = () => screen.getByRole('table').querySelectorAll('[role="cell"], [role="rowheader"], [role="columnheader"]').length;

// Loading 10,000 rows into the test's document takes seconds on a busy machine.
describe('a key table of 40 files and 10,000 keys', { timeout: 30000 }, () => {
  it('draws first only the cells in view, the rows and columns around them once on screen', async () => {
    // The frames are held until the first one has been looked at: a slow load must not let them
    // pass before the test sees the table.
    const held = [];
    const frame = vi.spyOn(window, 'requestAnimationFrame').mockImplementation((callback) => held.push(callback));
    const { layout } = await load();
    const rowsInView = Math.ceil((VIEW.height - HEADER_HEIGHT) / ROW_HEIGHT);
    const first = expectRightCells();
    expect(first.numbers).toEqual(range(1, rowsInView + 1));
    // The last column drawn is the one the view's right edge cuts.
    expect(layout.pinnedWidth + layout.fileStarts[first.columns.length]).toBeGreaterThanOrEqual(VIEW.width);
    expect(layout.pinnedWidth + layout.fileStarts[first.columns.length - 1]).toBeLessThan(VIEW.width);
    frame.mockRestore();
    act(() => {
      for (const callback of held.splice(0)) callback(performance.now());
    });
    await framesPass();
    const later = expectRightCells();
    expect(later.numbers).toEqual(range(1, rowsInView + OVERSCAN_ROWS + 1));
    expect(later.columns).toEqual(range(0, first.columns.length + OVERSCAN_COLUMNS));
  });

  it('holds only the cells in and near the view, and says how large it is', async () => {
    const { layout } = await load();
    await framesPass();
    const rowsInView = Math.ceil((VIEW.height - HEADER_HEIGHT) / ROW_HEIGHT);
    const { numbers, columns } = expectRightCells();
    expect(numbers).toEqual(range(1, rowsInView + OVERSCAN_ROWS + 1));
    expect(columns[0]).toBe(0);
    // The columns drawn reach past the view's right edge, and not by more than the overscan.
    const drawnRight = layout.pinnedWidth + layout.fileStarts[columns.length];
    expect(drawnRight).toBeGreaterThanOrEqual(VIEW.width);
    expect(layout.pinnedWidth + layout.fileStarts[columns.length - OVERSCAN_COLUMNS - 1]).toBeLessThan(VIEW.width);
    expect(cellCount()).toBe((numbers.length + 1) * (columns.length + 2));
    expect(cellCount()).toBeLessThan(1000);

    const table = screen.getByRole('table');
    expect(table).toHaveAttribute('aria-rowcount', String(KEYS + 1));
    expect(table).toHaveAttribute('aria-colcount', String(FILES + 2));
    expect(table.style.height).toBe(`${HEADER_HEIGHT + KEYS * ROW_HEIGHT}px`);
    expect(table.style.width).toBe(`${layout.width}px`);
  });

  it.each([
    ['the middle', 5000 * ROW_HEIGHT + 13, 0],
    ['the middle and the right', 5000 * ROW_HEIGHT, 'right'],
    ['the end, sideways too', 'bottom', 'right'],
    ['a column in the middle', 0, 17],
    ['back to the top left', 0, 0],
  ])('draws the right cells, and few, when scrolled to %s', async (_, top, left) => {
    const { layout } = await load();
    const bottom = layout.height - VIEW.height;
    const right = layout.width - VIEW.width;
    const at = {
      top: top === 'bottom' ? bottom : top,
      left: left === 'right' ? right : typeof left === 'number' && left > 0 ? layout.fileStarts[left] : 0,
    };
    scrollTo({ top: 3000 * ROW_HEIGHT, left: layout.fileStarts[30] });
    scrollTo(at);

    const { numbers, columns } = expectRightCells();
    // Every row and column at least partly in view is drawn, beside the pinned ones.
    const firstRow = Math.floor(at.top / ROW_HEIGHT) + 1;
    const lastRow = Math.min(KEYS, Math.ceil((at.top + VIEW.height - HEADER_HEIGHT) / ROW_HEIGHT));
    for (const number of range(firstRow, lastRow + 1)) expect(numbers).toContain(number);
    const inView = range(0, FILES).filter(
      (c) => layout.fileStarts[c + 1] > at.left && layout.fileStarts[c] < at.left + VIEW.width - layout.pinnedWidth,
    );
    for (const column of inView) expect(columns).toContain(column);
    expect(numbers.length).toBeLessThanOrEqual(lastRow - firstRow + 1 + 2 * OVERSCAN_ROWS);
    expect(columns.length).toBeLessThanOrEqual(inView.length + 2 * OVERSCAN_COLUMNS);
    expect(cellCount()).toBeLessThan(1000);

    // What is not drawn keeps its place: the space above the first drawn row and left of the
    // first drawn column.
    const [header, firstDrawn] = tableRows();
    expect(firstDrawn.parentElement.style.paddingTop).toBe(`${(numbers[0] - 1) * ROW_HEIGHT}px`);
    const gap = header.querySelector('.key-table-gap');
    if (columns[0] === 0) expect(gap).toBeNull();
    else expect(gap.style.width).toBe(`${layout.fileStarts[columns[0]]}px`);
  });

  it('keeps the header row and each row\'s number and key pinned', async () => {
    const { layout } = await load();
    scrollTo({ top: 4000 * ROW_HEIGHT, left: layout.fileStarts[25] });

    const [header, ...rows] = tableRows();
    expect(header.parentElement).toHaveClass('key-table-head');
    for (const row of [header, ...rows]) {
      const [number, key] = rowCells(row);
      expect(number).toHaveClass('key-table-pinned');
      expect(number.style.left).toBe('0px');
      expect(key).toHaveClass('key-table-pinned');
      expect(key.style.left).toBe(`${layout.numberWidth}px`);
    }
    // The style sheet pins them: the header to the top, the pinned cells to the side.
    const css = readFileSync(join(process.cwd(), 'src', 'index.css'), 'utf8').replace(/\s+/g, ' ');
    expect(css).toMatch(/\.key-table-head \{ position: sticky; top: 0;/);
    expect(css).toMatch(/\.key-table-pinned \{ position: sticky;/);
  });

  it('shows each drawn file\'s count, or why it cannot be read, in its header', async () => {
    const answer = bigAnswer();
    const { layout } = await load(answer);
    scrollTo({ left: layout.fileStarts[20] });
    const headers = fileHeaders();
    expect(headers.length).toBeGreaterThan(0);
    for (const header of headers) {
      const file = answer.files.find((f) => f.name === header.name);
      if (file.read === 'error') {
        expect(header).toEqual({ name: file.name, count: 'cannot be read', error: `Cannot be read: ${file.reason}` });
      } else {
        expect(header.count).toBe(file.missing.length === 0 ? 'complete' : `${file.missing.length} missing`);
        expect(header.error).toBeNull();
      }
    }
    expect(headers.some((header) => header.error !== null)).toBe(true);
    expect(headers.some((header) => header.count === 'complete')).toBe(true);
  });

  it('opens the dialog for the key and file of a cross drawn after scrolling both ways', async () => {
    const { user, layout } = await load();
    scrollTo({ top: 7000 * ROW_HEIGHT, left: layout.fileStarts[33] });
    // The first cross drawn in a column right of those first in view.
    let cells;
    let column = -1;
    for (const row of tableRows().slice(1)) {
      cells = rowCells(row);
      column = cells.slice(2).findIndex((cell) => cell.textContent === CROSS && Number(cell.getAttribute('aria-colindex')) - 3 >= 33);
      if (column >= 0) break;
    }
    expect(column).toBeGreaterThanOrEqual(0);
    const row = Number(cells[0].textContent) - 1;
    expect(row).toBeGreaterThanOrEqual(7000 - OVERSCAN_ROWS);
    const file = fileName(Number(cells[column + 2].getAttribute('aria-colindex')) - 3);
    await user.click(within(cells[column + 2]).getByText(CROSS));

    const dialog = document.getElementById('my_modal_1');
    expect(dialog).toHaveAttribute('open');
    expect(within(dialog).getByRole('heading', { level: 3 }).textContent).toBe(`key.${row}`);
    expect(dialog).toHaveTextContent(`in the ${file} file ?`);
    expect(dialog).toHaveTextContent(`English Translation is: Text ${row}`);
  });

  it('draws a small table after a large one whole, from its top', async () => {
    const { App, user, layout } = await load();
    scrollTo({ top: 900 * ROW_HEIGHT, left: layout.fileStarts[10] });
    App.ReadKeyTableHandler.mockImplementation(() =>
      Promise.resolve(keyTable([['a', 'A'], ['b', 'B']], [['en_US.js'], ['de_DE.js', ['a']]])),
    );
    // The box of the small table cannot be scrolled.
    scrollTo({ top: 0, left: 0 });
    await loadFolder(user, App, '/small');
    expect(tableTexts()).toEqual([
      ['', 'KEY', 'en_US.js', 'de_DE.js'],
      ['1', 'a', TICK, CROSS],
      ['2', 'b', TICK, TICK],
    ]);
  });
});

describe('a key table of the real size, 36 files and 760 keys', () => {
  it('holds only the cells in and near the view', async () => {
    await load(bigAnswer(36, 760));
    expectRightCells();
    expect(cellCount()).toBeLessThan(1000);
  });
});

// 100 objects of 10 objects of 100 keys: every line's place follows from arithmetic.
describe('a nested key table of 10 files and 100,000 keys', { timeout: 60000 }, () => {
  const NESTED_FILES = 10;
  const OUTER = 1 + 10 * (1 + 100);
  const nestedAnswer = () => {
    const keys = [];
    for (let a = 0; a < 100; a++) for (let b = 0; b < 10; b++) for (let c = 0; c < 100; c++) keys.push(`s${a}.g${b}.k${c}`);
    return {
      nested: true,
      source: fileName(1),
      keys,
      texts: keys.map((_, row) => `Text ${row}`),
      files: Array.from({ length: NESTED_FILES }, (_, column) => {
        if (unreadable(column)) return { name: fileName(column), read: 'error', reason: `${fileName(column)}: unexpected end` };
        const missing = [];
        for (let row = 0; row < keys.length; row++) if (lacks(column, row)) missing.push(row);
        return { name: fileName(column), read: 'object', missing };
      }),
    };
  };
  // What the line at `index` of the unfolded table is: a section's name or a row's path.
  const lineAt = (index) => {
    const a = Math.floor(index / OUTER);
    const inner = (index % OUTER) - 1;
    if (inner < 0) return { section: `s${a}` };
    const b = Math.floor(inner / 101);
    const c = (inner % 101) - 1;
    if (c < 0) return { section: `s${a} › g${b}` };
    return { row: a * 1000 + b * 100 + c, key: `s${a}.g${b}.k${c}` };
  };
  // The drawn lines, each checked against the unfolded table moved by `shift` lines from
  // `from` on (a folded section's rows); answers the first index drawn and the lines.
  function expectRightLines({ from = Infinity, shift = 0 } = {}) {
    const [header, ...drawn] = tableRows();
    const columns = rowCells(header).slice(2).map((cell) => Number(cell.getAttribute('aria-colindex')) - 3);
    const first = Number(drawn[0].parentElement.style.paddingTop.replace('px', '')) / ROW_HEIGHT;
    drawn.forEach((line, i) => {
      const index = first + i >= from ? first + i + shift : first + i;
      const expected = lineAt(index);
      expect(line.getAttribute('aria-rowindex')).toBe(String(index + 2));
      const cells = rowCells(line);
      if (expected.section) {
        expect(cells[1].querySelector('.key-table-section-label').textContent).toBe(expected.section);
        return;
      }
      expect(cells[0].textContent).toBe(String(expected.row + 1));
      expect(cells[1].textContent).toBe(expected.key);
      const marks = columns.map((c) => (unreadable(c) ? NEUTRAL : lacks(c, expected.row) ? CROSS : TICK));
      expect(cells.slice(2).map((cell) => cell.textContent)).toEqual(marks);
    });
    return { first, count: drawn.length };
  }

  it('draws only the lines in and near the view, section headers among them, and folds one far down', async () => {
    const { user } = await load(nestedAnswer());
    const table = screen.getByRole('table');
    expect(table).toHaveAttribute('aria-rowcount', String(100 * OUTER + 1));
    expect(table.style.height).toBe(`${HEADER_HEIGHT + 100 * OUTER * ROW_HEIGHT}px`);
    expect(expectRightLines().first).toBe(0);

    const middle = 60 * OUTER + 1 + 4 * 101 - 3;
    scrollTo({ top: middle * ROW_HEIGHT });
    const { first, count } = expectRightLines();
    expect(first).toBe(middle - OVERSCAN_ROWS);
    expect(cellCount()).toBeLessThan(1000);

    // The section s60 › g4 starts inside the drawn lines; folded, its 100 rows leave.
    const folded = 60 * OUTER + 1 + 4 * 101;
    expect(folded).toBeLessThan(first + count);
    await user.click(screen.getByRole('button', { name: /^s60 › g4, / }));
    expect(screen.getByRole('button', { name: /^s60 › g4, / })).toHaveAttribute('aria-expanded', 'false');
    expect(table.style.height).toBe(`${HEADER_HEIGHT + (100 * OUTER - 100) * ROW_HEIGHT}px`);
    expectRightLines({ from: folded + 1, shift: 100 });

    scrollTo({ top: (100 * OUTER - 100) * ROW_HEIGHT - VIEW.height });
    expectRightLines({ from: folded + 1, shift: 100 });
    expect(cellCount()).toBeLessThan(1000);
  });
});
