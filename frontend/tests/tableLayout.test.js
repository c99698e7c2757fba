import { describe, expect, it } from 'vitest';
import {
  HEADER_HEIGHT,
  NO_OVERSCAN,
  OVERSCAN_COLUMNS,
  OVERSCAN_ROWS,
  ROW_HEIGHT,
  TIP_DOWN_ROWS,
  VIEW_GUESS,
  columnsInView,
  scrollToReveal,
  tableLayout,
  textUnits,
  tipPlacement,
  visibleRange,
} from '../src/tableLayout.js';

const table = (keys, names, unreadableNames = []) => ({
  keys,
  files: names.map((name) => ({ name, unreadable: unreadableNames.includes(name) })),
});
const counts = (n) => Array(n).fill('complete');

describe('textUnits', () => {
  it.each([
    ['title', 5],
    ['', 0],
    ['Schließen', 9],
    ['設定', 4],
    ['\u{1F600}', 2],
    ['a\u{1F600}b', 4],
  ])('%j takes %d units', (text, units) => {
    expect(textUnits(text)).toBe(units);
  });
});

describe('tableLayout', () => {
  it('puts each file column after the one before it and sums the widths', () => {
    const layout = tableLayout(table(['a', 'b'], ['de_DE.js', 'en_US.js', 'a-much-longer-file-name.js']), counts(3));
    expect(layout.fileStarts).toEqual([
      0,
      layout.fileWidths[0],
      layout.fileWidths[0] + layout.fileWidths[1],
      layout.fileWidths[0] + layout.fileWidths[1] + layout.fileWidths[2],
    ]);
    expect(layout.fileWidths[2]).toBeGreaterThan(layout.fileWidths[0]);
    expect(layout.width).toBe(layout.numberWidth + layout.keyWidth + layout.fileStarts[3]);
    expect(layout.height).toBe(HEADER_HEIGHT + 2 * ROW_HEIGHT);
  });

  it('widens a column for its error sign and for a long count', () => {
    const plain = tableLayout(table([], ['de_DE.js']), ['complete']).fileWidths[0];
    expect(tableLayout(table([], ['de_DE.js'], ['de_DE.js']), ['complete']).fileWidths[0]).toBeGreaterThan(plain);
    expect(tableLayout(table([], ['x.js']), ['100000 missing']).fileWidths[0]).toBeGreaterThan(
      tableLayout(table([], ['x.js']), ['complete']).fileWidths[0],
    );
  });

  it('gives the key column room for the longest key, within bounds', () => {
    const short = tableLayout(table(['a'], ['x.js']), counts(1)).keyWidth;
    const longer = tableLayout(table(['a', 'settings.notifications.title'], ['x.js']), counts(1)).keyWidth;
    const huge = tableLayout(table(['k'.repeat(5000)], ['x.js']), counts(1)).keyWidth;
    expect(longer).toBeGreaterThan(short);
    expect(huge).toBeGreaterThan(longer);
    expect(huge).toBeLessThanOrEqual(420);
  });

  // The width the key column takes for keys whose widest counts `units`, as one key alone.
  const keyWidthOf = (units) => tableLayout(table(['k'.repeat(units)], ['x.js']), counts(1)).keyWidth;

  it.each([
    ['wide letters counted twice', ['title_one', '設定設定設定'], 12],
    ['leading jamo counted twice', ['title_one', '\u1100\u1101\u1102\u1103\u115f'], 10],
    ['a wide letter after a longer plain key', ['abcdefghijk', 'abcdefg設定設'], 13],
    ['letters written as two', ['abcdef', 'ab\u{1F600}\u{1F600}\u{1F600}cd'], 10],
    ['a plain key longer than wide ones', ['設定', 'plain_key_of_twenty_', '設定設'], 20],
    ['the widest key last among many', [...Array.from({ length: 300 }, (_, i) => `key_${i}`), 'Schließen_Schließen'], 19],
    ['the widest key first', ['a_rather_long_key_name', 'b', '設'], 22],
  ])('gives the key column the width of its widest key by units: %s', (_, keys, units) => {
    expect(tableLayout(table(keys, ['x.js']), counts(1)).keyWidth).toBe(keyWidthOf(units));
  });

  it('gives the key column room for a section\'s name and count too', () => {
    const keys = ['a.b', 'a.c'];
    const plain = tableLayout(table(keys, ['x.js']), counts(1)).keyWidth;
    const withSection = tableLayout(table(keys, ['x.js']), counts(1), ['a › much › longer › section']).keyWidth;
    expect(withSection).toBeGreaterThan(plain);
    expect(tableLayout(table(keys, ['x.js']), counts(1), ['s'.repeat(5000)]).keyWidth).toBeLessThanOrEqual(420);
  });

  it('widens the number column for five-digit row numbers', () => {
    const few = tableLayout(table(['a'], ['x.js']), counts(1)).numberWidth;
    const many = tableLayout(table(Array(10000).fill('a'), ['x.js']), counts(1)).numberWidth;
    expect(many).toBeGreaterThan(few);
  });
});

describe('visibleRange', () => {
  // 1,000 rows and 30 columns 100 pixels wide, pinned columns 200 pixels wide.
  const layout = { fileWidths: Array(30).fill(100), fileStarts: Array.from({ length: 31 }, (_, i) => i * 100), pinnedWidth: 200 };
  const view = { width: 1000, height: 456 };
  const rowsIn = (456 - HEADER_HEIGHT) / ROW_HEIGHT;

  it.each([
    ['at the top left', { top: 0, left: 0 }, [0, rowsIn + OVERSCAN_ROWS], [0, 8 + OVERSCAN_COLUMNS]],
    ['inside a row and a column', { top: 100 * ROW_HEIGHT + 5, left: 1050 }, [100 - OVERSCAN_ROWS, 100 + rowsIn + 1 + OVERSCAN_ROWS], [10 - OVERSCAN_COLUMNS, 19 + OVERSCAN_COLUMNS]],
    ['at the bottom right', { top: 1000 * ROW_HEIGHT - 400, left: 3000 - 800 }, [1000 - rowsIn - OVERSCAN_ROWS, 1000], [22 - OVERSCAN_COLUMNS, 30]],
    ['past the ends', { top: 10 ** 7, left: 10 ** 6 }, [1000 - OVERSCAN_ROWS, 1000], [30 - OVERSCAN_COLUMNS, 30]],
    ['before the start (an elastic scroll)', { top: -50, left: -50 }, [0, rowsIn + OVERSCAN_ROWS], [0, 8 + OVERSCAN_COLUMNS]],
  ])('%s', (_, at, rows, columns) => {
    const range = visibleRange(layout, 1000, { ...view, ...at });
    expect([range.firstRow, range.lastRow]).toEqual(rows);
    expect([range.firstColumn, range.lastColumn]).toEqual(columns);
  });

  it.each([
    ['at the top left', { top: 0, left: 0 }, [0, rowsIn], [0, 8]],
    ['inside a row and a column', { top: 100 * ROW_HEIGHT + 5, left: 1050 }, [100, 100 + rowsIn + 1], [10, 19]],
    ['at the bottom right', { top: 1000 * ROW_HEIGHT - 400, left: 3000 - 800 }, [1000 - rowsIn, 1000], [22, 30]],
  ])('only the cells in view without overscan, %s', (_, at, rows, columns) => {
    const range = visibleRange(layout, 1000, { ...view, ...at }, NO_OVERSCAN);
    expect([range.firstRow, range.lastRow]).toEqual(rows);
    expect([range.firstColumn, range.lastColumn]).toEqual(columns);
  });

  it('guesses the view before the box has a size', () => {
    const range = visibleRange(layout, 1000, { top: 0, left: 0, width: 0, height: 0 });
    expect(range.lastRow).toBe(Math.ceil((VIEW_GUESS.height - HEADER_HEIGHT) / ROW_HEIGHT) + OVERSCAN_ROWS);
    expect(range.lastColumn).toBe(Math.ceil((VIEW_GUESS.width - 200) / 100) + OVERSCAN_COLUMNS);
  });

  it('draws at least the column at the left edge of a view no wider than the pinned columns', () => {
    const range = visibleRange(layout, 1000, { top: 0, left: 500, width: 150, height: 456 });
    expect(range.firstColumn).toBeLessThanOrEqual(5);
    expect(range.lastColumn).toBeGreaterThan(5);
  });

  it('draws nothing of a table without rows or files', () => {
    const empty = { fileWidths: [], fileStarts: [0], pinnedWidth: 200 };
    expect(visibleRange(empty, 0, { top: 0, left: 0, ...view })).toEqual({
      firstRow: 0,
      lastRow: 0,
      firstColumn: 0,
      lastColumn: 0,
      viewRow: 0,
      viewColumn: 0,
    });
  });

  it.each([
    ['at the top left', { top: 0, left: 0 }, 0, 0],
    ['inside a row and a column', { top: 100 * ROW_HEIGHT + 5, left: 1050 }, 100, 10],
    ['past the ends', { top: 10 ** 7, left: 10 ** 6 }, 999, 29],
  ])('names the first row and column in view %s', (_, at, viewRow, viewColumn) => {
    const range = visibleRange(layout, 1000, { ...view, ...at });
    expect([range.viewRow, range.viewColumn]).toEqual([viewRow, viewColumn]);
  });
});

describe('scrollToReveal', () => {
  // Columns 100 pixels wide beside 200 pinned pixels, in a view of 1000 x 456.
  const layout = { fileWidths: Array(30).fill(100), fileStarts: Array.from({ length: 31 }, (_, i) => i * 100), pinnedWidth: 200 };
  const view = { width: 1000, height: 456 };
  const rowsIn = (456 - HEADER_HEIGHT) / ROW_HEIGHT;

  it.each([
    ['a cell in view stays put', { top: 0, left: 0 }, [3, 2], { top: 0, left: 0 }],
    ['a row above the view comes to the top', { top: 50 * ROW_HEIGHT, left: 0 }, [20, 0], { top: 20 * ROW_HEIGHT, left: 0 }],
    ['a row below the view comes to the bottom', { top: 0, left: 0 }, [40, 0], { top: (40 + 1 - rowsIn) * ROW_HEIGHT, left: 0 }],
    ['the row just below the view scrolls one row', { top: 0, left: 0 }, [rowsIn, 0], { top: ROW_HEIGHT, left: 0 }],
    ['a column left of the view comes to the pinned edge', { top: 0, left: 1500 }, [0, 4], { top: 0, left: 400 }],
    ['a column right of the view comes to the right edge', { top: 0, left: 0 }, [0, 12], { top: 0, left: 200 + 1300 - 1000 }],
  ])('%s', (_, at, [index, column], expected) => {
    expect(scrollToReveal(layout, { ...view, ...at }, index, column)).toEqual(expected);
  });

  it('brings a revealed cell into the range drawn', () => {
    const at = scrollToReveal(layout, { ...view, top: 0, left: 0 }, 700, 25);
    const range = visibleRange(layout, 1000, { ...view, ...at });
    expect(range.firstRow <= 700 && 700 < range.lastRow).toBe(true);
    expect(range.firstColumn <= 25 && 25 < range.lastColumn).toBe(true);
  });
});

describe('tipPlacement', () => {
  it.each([
    ['a header sign in the middle', { rowsFromTop: null, columnsFromLeft: 2, columnsFromRight: 3 }, 'tooltip-bottom'],
    ['a header sign of the first column in view', { rowsFromTop: null, columnsFromLeft: 0, columnsFromRight: 3 }, 'tooltip-bottom key-table-tip-start'],
    ['a header sign of the last column in view', { rowsFromTop: null, columnsFromLeft: 4, columnsFromRight: 0 }, 'tooltip-bottom key-table-tip-end'],
    ['a header sign of the only column', { rowsFromTop: null, columnsFromLeft: 0, columnsFromRight: 0 }, 'tooltip-bottom key-table-tip-start'],
    ['a mark of the first row in view', { rowsFromTop: 0, columnsFromLeft: 1, columnsFromRight: 1 }, 'tooltip-bottom'],
    ['a mark of the last row that opens downwards', { rowsFromTop: TIP_DOWN_ROWS - 1, columnsFromLeft: 1, columnsFromRight: 1 }, 'tooltip-bottom'],
    ['a mark below the first rows', { rowsFromTop: TIP_DOWN_ROWS, columnsFromLeft: 1, columnsFromRight: 1 }, 'tooltip-top'],
    ['a mark beside the key column', { rowsFromTop: 0, columnsFromLeft: 0, columnsFromRight: 2 }, 'tooltip-right'],
    ['a mark at the right edge', { rowsFromTop: 5, columnsFromLeft: 3, columnsFromRight: 0 }, 'tooltip-left'],
    ['a mark of a column partly past the right edge', { rowsFromTop: 5, columnsFromLeft: 3, columnsFromRight: -1 }, 'tooltip-top'],
  ])('%s: %s', (_, place, placement) => {
    expect(tipPlacement(place)).toBe(placement);
  });
});

describe('columnsInView', () => {
  // Pinned 200 px, then columns of 100 px each.
  const layout = { pinnedWidth: 200, fileWidths: [100, 100, 100, 100, 100], fileStarts: [0, 100, 200, 300, 400, 500] };
  it.each([
    [{ left: 0, width: 450 }, [0, 2]],
    [{ left: 0, width: 500 }, [0, 2]],
    [{ left: 0, width: 501 }, [0, 3]],
    [{ left: 150, width: 400 }, [1, 3]],
    [{ left: 150, width: 350 }, [1, 2]],
    [{ left: 300, width: 2000 }, [3, 4]],
    [{ left: 0, width: 150 }, [0, 0]],
  ])('a box at %j shows columns %j', (view, columns) => {
    expect(columnsInView(layout, view)).toEqual(columns);
  });
});
