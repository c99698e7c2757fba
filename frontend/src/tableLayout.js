// Sizes of the key table and which of its rows and columns are in view. Every row has one
// height and every column a width known before drawing, so the table's whole size and the
// place of any cell follow from arithmetic, and only the cells in view need to be drawn.

export const ROW_HEIGHT = 40;
export const HEADER_HEIGHT = 56;
// Rows and columns drawn beyond each edge of the view, so a short scroll finds them drawn.
export const OVERSCAN_ROWS = 6;
export const OVERSCAN_COLUMNS = 2;
const OVERSCAN = { rows: OVERSCAN_ROWS, columns: OVERSCAN_COLUMNS };
// A table's first frame draws only what is in view: its rows and columns beyond come once it is
// on screen, as the cells out of view cost that frame's style, layout and paint as much as those in it.
export const NO_OVERSCAN = { rows: 0, columns: 0 };
// Until the box has been measured (and in engines that lay nothing out).
export const VIEW_GUESS = { width: 1600, height: 1000 };

// Widths are worked out from the length of the text, without measuring it: a little generous
// for the page's font, with wide (East Asian) characters counted twice.
const PX_PER_UNIT = 8.5;
const CELL_PADDING = 32;
const SIGN_WIDTH = 24;
const KEY_WIDTH = { min: 96, max: 420 };
// Beside a section's name in the key column: its fold sign and its count ("12345 missing").
const SECTION_UNITS = 17;
const FILE_WIDTH = { min: 104, max: 320 };

// A letter textUnits counts twice, or half of one written as two (all of those count twice).
const WIDE = /[\u1100-\u115f\u2e80-\uffff]/;

export function textUnits(text) {
  let units = 0;
  for (const char of text) {
    const code = char.codePointAt(0);
    units += code >= 0x1100 && (code <= 0x115f || code >= 0x2e80) ? 2 : 1;
  }
  return units;
}

const clamp = (value, { min, max }) => Math.min(max, Math.max(min, Math.ceil(value)));

// The widths of the row-number column, the key column and each file's column, and where each
// file's column starts, counted from the first file's column. The key column also holds the
// names of the sections (`sectionLabels`) with their counts.
export function tableLayout(table, headerTexts, sectionLabels = []) {
  const numberWidth = Math.max(48, String(table.keys.length).length * PX_PER_UNIT + CELL_PADDING);
  let longestKey = textUnits('KEY');
  // A key counts at least one unit and at most two a letter, so most keys need no count at all,
  // and a key without wide letters counts its length (one search of the engine's own, where a
  // count letter by letter would cost a table of 100,000 keys tens of milliseconds); once one
  // fills the widest column the others cannot widen it.
  const widest = Math.ceil((KEY_WIDTH.max - CELL_PADDING) / PX_PER_UNIT);
  for (let row = 0; row < table.keys.length && longestKey < widest; row++) {
    const key = table.keys[row];
    if (2 * key.length <= longestKey) continue;
    const units = key.length > 200 ? 200 : WIDE.test(key) ? textUnits(key) : key.length;
    if (units > longestKey) longestKey = units;
  }
  for (const label of sectionLabels) {
    longestKey = Math.max(longestKey, (label.length <= 200 ? textUnits(label) : 200) + SECTION_UNITS);
  }
  const keyWidth = clamp(longestKey * PX_PER_UNIT + CELL_PADDING, KEY_WIDTH);
  const fileWidths = table.files.map((file, column) => {
    const name = textUnits(file.name) * PX_PER_UNIT + (file.unreadable ? SIGN_WIDTH : 0) + (file.link ? SIGN_WIDTH : 0);
    const below = textUnits(headerTexts[column]) * PX_PER_UNIT;
    return clamp(Math.max(name, below) + CELL_PADDING, FILE_WIDTH);
  });
  const fileStarts = new Array(fileWidths.length + 1);
  fileStarts[0] = 0;
  for (let c = 0; c < fileWidths.length; c++) fileStarts[c + 1] = fileStarts[c] + fileWidths[c];
  const pinnedWidth = numberWidth + keyWidth;
  return {
    numberWidth,
    keyWidth,
    fileWidths,
    fileStarts,
    pinnedWidth,
    width: pinnedWidth + fileStarts[fileWidths.length],
    height: HEADER_HEIGHT + table.keys.length * ROW_HEIGHT,
  };
}

// The column at `offset`: the last index whose start is at or before it (starts ascending; the
// index past the last column for an offset past its end).
function columnAt(starts, offset) {
  let low = 0;
  let high = starts.length - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (starts[middle] <= offset) low = middle;
    else high = middle - 1;
  }
  return low;
}

// The rows [firstRow, lastRow) and file columns [firstColumn, lastColumn) to draw for a box
// scrolled to `top` and `left` that shows `width` x `height` pixels, the pinned parts included,
// and the first row and column in view (`viewRow`, `viewColumn`), where the keyboard enters;
// `overscan` rows and columns more on each side.
export function visibleRange(layout, rowCount, { top, left, width, height }, overscan = OVERSCAN) {
  const viewWidth = width > 0 ? width : VIEW_GUESS.width;
  const viewHeight = height > 0 ? height : VIEW_GUESS.height;
  const rowsFrom = Math.min(rowCount, Math.floor(Math.max(0, top) / ROW_HEIGHT));
  const rowsTo = Math.ceil((Math.max(0, top) + Math.max(0, viewHeight - HEADER_HEIGHT)) / ROW_HEIGHT);
  const firstRow = Math.max(0, rowsFrom - overscan.rows);
  const lastRow = Math.max(firstRow, Math.min(rowCount, rowsTo + overscan.rows));

  const columnCount = layout.fileWidths.length;
  // Beneath the pinned columns the file columns from `left` on are in view.
  const from = Math.max(0, left);
  const to = from + Math.max(1, viewWidth - layout.pinnedWidth);
  const columnsFrom = columnAt(layout.fileStarts, from);
  // A column that starts at the right edge is not in view yet.
  const columnsTo = columnAt(layout.fileStarts, to - 1) + 1;
  const firstColumn = Math.max(0, columnsFrom - overscan.columns);
  const lastColumn = Math.max(firstColumn, Math.min(columnCount, columnsTo + overscan.columns));
  const viewRow = Math.min(rowsFrom, Math.max(0, rowCount - 1));
  const viewColumn = Math.min(columnsFrom, Math.max(0, columnCount - 1));
  return { firstRow, lastRow, firstColumn, lastColumn, viewRow, viewColumn };
}

// The scroll offsets that bring the cell of shown row `index` and file column `column` wholly
// into view beside the pinned header and columns, moving as little as possible.
export function scrollToReveal(layout, { top, left, width, height }, index, column) {
  const viewWidth = width > 0 ? width : VIEW_GUESS.width;
  const viewHeight = height > 0 ? height : VIEW_GUESS.height;
  let nextTop = top;
  const rowTop = index * ROW_HEIGHT;
  if (nextTop > rowTop) nextTop = rowTop;
  else if (nextTop < HEADER_HEIGHT + rowTop + ROW_HEIGHT - viewHeight) nextTop = HEADER_HEIGHT + rowTop + ROW_HEIGHT - viewHeight;
  let nextLeft = left;
  const columnLeft = layout.fileStarts[column];
  const columnRight = layout.fileStarts[column + 1];
  if (nextLeft > columnLeft) nextLeft = columnLeft;
  else if (nextLeft < layout.pinnedWidth + columnRight - viewWidth) nextLeft = Math.min(columnLeft, layout.pinnedWidth + columnRight - viewWidth);
  return { top: Math.max(0, nextTop), left: Math.max(0, nextLeft) };
}

export const sameRange = (a, b) =>
  a.firstRow === b.firstRow &&
  a.lastRow === b.lastRow &&
  a.firstColumn === b.firstColumn &&
  a.lastColumn === b.lastColumn &&
  a.viewRow === b.viewRow &&
  a.viewColumn === b.viewColumn;

// Rows at the top of the view whose tips open downwards: a tip opened upwards there would slide
// beneath the pinned header.
export const TIP_DOWN_ROWS = 2;

// The daisyUI placement of the tip of a mark or a header sign, so that it opens inside the box
// and beside, never beneath, the pinned header and key column. `rowsFromTop` counts the rows
// above it in view (null in the header); `columnsFromLeft` and `columnsFromRight` the file
// columns in view beside it. Tips of the first column in view open to the right, of the last to
// the left; in the header and the first rows, downwards; elsewhere upwards. A header sign's tip
// opens downwards, its edge held to the sign's side that faces into the box.
export function tipPlacement({ rowsFromTop, columnsFromLeft, columnsFromRight }) {
  if (rowsFromTop === null) {
    if (columnsFromLeft === 0) return 'tooltip-bottom key-table-tip-start';
    if (columnsFromRight === 0) return 'tooltip-bottom key-table-tip-end';
    return 'tooltip-bottom';
  }
  if (columnsFromLeft === 0) return 'tooltip-right';
  if (columnsFromRight === 0) return 'tooltip-left';
  return rowsFromTop < TIP_DOWN_ROWS ? 'tooltip-bottom' : 'tooltip-top';
}

// The file columns wholly or partly in view, beneath the pinned columns: [first, last].
export function columnsInView(layout, { left, width }) {
  const viewWidth = width > 0 ? width : VIEW_GUESS.width;
  const from = Math.max(0, left);
  const to = from + Math.max(1, viewWidth - layout.pinnedWidth);
  const count = layout.fileWidths.length;
  return [Math.min(columnAt(layout.fileStarts, from), Math.max(0, count - 1)), Math.max(0, Math.min(count - 1, columnAt(layout.fileStarts, to - 1)))];
}
