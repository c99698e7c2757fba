import { memo, useCallback, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { cellProblemsText, fileCountText, linkText, missingText, problemsText, unreadableText } from './tableModel.js';
import { useRecoilValue } from 'recoil';
import { tableFilter as tableFilterAtom } from './atoms.js';
import { shownFileName } from './tableFilter.js';
import {
  HEADER_HEIGHT,
  NO_OVERSCAN,
  ROW_HEIGHT,
  TIP_DOWN_ROWS,
  columnsInView,
  sameRange,
  scrollToReveal,
  tableLayout,
  tipPlacement,
  visibleRange,
} from './tableLayout.js';
import { entryIndexOf, entrySection, sectionEntry, sectionMissing } from './tableSections.js';
import { DELETE, MOVE, RENAME, keyAfter, targetText } from './keyOperations.js';
import {
  NO_SELECTION,
  actedOn,
  allShown,
  extendedTo,
  kept,
  lineAfterDelete,
  nextRowIndex,
  rowIndex,
  selectOnly,
  shownRowKeys,
  steppedTo,
  toggled,
} from './rowSelection.js';
import KeyMenu from './KeyMenu.jsx';
import KeyOperationModal from './KeyOperationModal.jsx';
import TranslationModal from './TranslationModal.jsx';

const TICK = '\u2705';
const CROSS = '\u274C';
const WARNING = '\u26A0';
const NO_ENTRY = '\u26D4';
const LINKED = '\u2197';
const NEUTRAL = '\u2014';
const UNFOLDED = '\u25BE';
const FOLDED = '\u25B8';

// The table is a grid of fixed-size cells in a box that scrolls both ways, with only the cells
// in view in the document. The header row sticks to the top of the box, and the row number and
// key of each row stick to its left side. Rows are blocks, not table rows: the web view pins
// table cells but not table rows, and rows of blocks pin both ways alike.
//
// A nested table has a header line before the rows of each object of the source file, which folds
// them away (see tableSections.js); the lines drawn are entries, rows and sections alike.
//
// The marks and section headers form one stop in the tab order: the one last moved to (or, when
// it is scrolled away, folded or filtered out, the first in view). The arrow keys move between
// them, scrolling the box so that the target is drawn and in view; Enter or Space opens a cell's
// box or folds a section, as do ArrowLeft and ArrowRight on a section.
//
// Rows are selected by their key cells (a click, Ctrl+click, Shift+click, and from the keyboard
// Shift+arrows, Ctrl+A and Escape), to be renamed, moved or deleted in every file at once through
// each row's menu, F2 and Delete; a section's line can be renamed too.

// The button of a row's or section's menu: shown on hover, focus and selected rows, out of the tab
// order (the menu key and Shift+F10 open the menu from the keyboard). Its dots are its background.
function ActionsButton({ label, ...data }) {
  return <button type="button" tabIndex={-1} aria-label={label} aria-haspopup="menu" className="key-table-actions" {...data} />;
}

// Stands for the file columns left of those drawn.
function ColumnGap({ width }) {
  return width > 0 ? <div aria-hidden="true" className="key-table-gap" style={{ width }} /> : null;
}

// The next animation frame (a timer where there are none), and its cancel.
const nextFrame = (then) => (typeof requestAnimationFrame === 'function' ? requestAnimationFrame(then) : setTimeout(then, 16));
const cancelFrame = (id) => (typeof cancelAnimationFrame === 'function' ? cancelAnimationFrame(id) : clearTimeout(id));

// `rowsFromTop`: the rows in view above this one; `viewFirst`, `viewLast`: the first and last file
// columns in view. Both place the tips so that they open inside the box. A mark is a tooltip only
// while the pointer is on it (`tipColumn`): as a class of every mark drawn, its rules made the
// engine's style pass of a freshly drawn table a third dearer, for one tip shown at a time.
const KeyRow = memo(function KeyRow({ table, layout, row, position, firstColumn, lastColumn, stopColumn, tipColumn, rowsFromTop, viewFirst, viewLast, selected }) {
  const key = table.keys[row];
  const text = table.texts[row];
  const cells = [];
  for (let column = firstColumn; column < lastColumn; column++) {
    const file = table.files[column];
    const lacks = file.lacks[row] === 1;
    // A text with problems says them, on its tip and to a screen reader alike.
    const problems = !lacks && file.flagged[row] === 1 ? file.problems.get(row) : undefined;
    let label = lacks ? `Add the ${file.name} text of ${key}` : `Change the ${file.name} text of ${key}`;
    if (problems !== undefined) label = cellProblemsText(file.name, problems);
    const tip = column === tipColumn ? ` tooltip ${tipPlacement({ rowsFromTop, columnsFromLeft: column - viewFirst, columnsFromRight: viewLast - column })}` : '';
    cells.push(
      <div key={column} role="cell" aria-colindex={column + 3} className="key-table-cell whitespace-nowrap" style={{ width: layout.fileWidths[column] }}>
        {file.unreadable ? (
          // Still a place the keyboard passes through, so the arrows cross the column.
          <p
            role="button"
            aria-disabled="true"
            tabIndex={column === stopColumn ? 0 : -1}
            data-row={row}
            data-column={column}
            aria-label={`${file.name} cannot be read`}
            className="key-table-mark key-table-unread w-fit"
          >
            {NEUTRAL}
          </p>
        ) : (
          <p
            role="button"
            tabIndex={column === stopColumn ? 0 : -1}
            data-row={row}
            data-column={column}
            aria-label={label}
            data-tip={label}
            className={`key-table-mark key-table-mark-tip${tip} cursor-pointer w-fit`}
          >
            {lacks ? CROSS : problems !== undefined ? WARNING : TICK}
          </p>
        )}
      </div>,
    );
  }
  return (
    <div
      role="row"
      aria-rowindex={position + 2}
      aria-selected={selected}
      className={selected ? 'key-table-row key-table-selected' : 'key-table-row'}
      style={{ height: ROW_HEIGHT }}
    >
      <div role="cell" aria-colindex={1} className="key-table-cell key-table-pinned key-table-number" style={{ left: 0, width: layout.numberWidth }}>
        {row + 1}
      </div>
      <div
        role="rowheader"
        aria-colindex={2}
        data-key-row={row}
        className="key-table-cell key-table-pinned key-table-key"
        style={{ left: layout.numberWidth, width: layout.keyWidth }}
      >
        <div className={`lg:tooltip cursor-pointer key-table-tip ${rowsFromTop < TIP_DOWN_ROWS ? 'tooltip-bottom' : 'tooltip-top'}`} data-tip={text}>
          <span className="key-table-key-text">{key}</span>
        </div>
        <ActionsButton label={`Actions for ${key}`} data-actions-row={row} />
      </div>
      <ColumnGap width={layout.fileStarts[firstColumn]} />
      {cells}
    </div>
  );
});

// The header line of a section: its name and missing count, and the button that folds it.
const SectionRow = memo(function SectionRow({ section, index, layout, missing, folded, isStop }) {
  const count = missingText(missing);
  return (
    <div role="row" aria-rowindex={section.position + 2} className="key-table-row key-table-section" style={{ height: ROW_HEIGHT }}>
      <div role="cell" aria-colindex={1} className="key-table-cell key-table-pinned key-table-number" style={{ left: 0, width: layout.numberWidth }} />
      <div
        role="rowheader"
        aria-colindex={2}
        data-section-header={index}
        className="key-table-cell key-table-pinned key-table-key key-table-section-key"
        style={{ left: layout.numberWidth, width: layout.keyWidth }}
      >
        <button
          type="button"
          tabIndex={isStop ? 0 : -1}
          data-section={index}
          aria-expanded={!folded}
          aria-label={`${section.label}, ${count}`}
          title={folded ? `Show the keys inside ${section.label}` : `Hide the keys inside ${section.label}`}
          className="key-table-fold"
        >
          <span aria-hidden="true" className="key-table-fold-sign">
            {folded ? FOLDED : UNFOLDED}
          </span>
          <span className="key-table-section-label">{section.label}</span>
          <span className="key-table-count">{count}</span>
        </button>
        <ActionsButton label={`Actions for ${section.prefix}`} data-actions-section={index} />
      </div>
    </div>
  );
});

// The parts of a header's count that show the rows they count when pressed.
function countLinks(file, onShowMissing, onShowProblems) {
  const links = [];
  if (file.missingCount > 0) {
    links.push({ text: missingText(file.missingCount), title: `Show the keys missing in ${file.name}`, show: () => onShowMissing(file.name) });
  }
  if (file.problemCount > 0) {
    links.push({ text: problemsText(file.problemCount), title: `Show the keys with a problem in ${file.name}`, show: () => onShowProblems(file.name) });
  }
  return links;
}

function FileHeader({ file, column, width, count, tip, onShowMissing, onShowProblems }) {
  const links = countLinks(file, onShowMissing, onShowProblems);
  // The "Show" select does the same from the keyboard; the counts are the mouse's short way.
  const link = ({ text, title, show }, className) => (
    <button key={text} type="button" tabIndex={-1} className={className} title={title} onClick={show}>
      {text}
    </button>
  );
  return (
    <div role="columnheader" aria-colindex={column + 3} className="key-table-cell key-table-file whitespace-nowrap" style={{ width }}>
      <div className="key-table-file-line">
        <span className="key-table-file-name" data-file={file.name}>
          {file.name}
        </span>
        {file.unreadable && (
          // Its reason shows on hover, and on focus for the keyboard (a Shift+Tab from the table).
          <span
            role="img"
            tabIndex={0}
            aria-label={unreadableText(file.reason)}
            className={`key-table-error tooltip ${tip}`}
            data-tip={unreadableText(file.reason)}
          >
            {NO_ENTRY}
          </span>
        )}
        {file.link && (
          // A write to this column changes the file elsewhere that the link leads to.
          <span role="img" tabIndex={0} aria-label={linkText(file.link)} title={linkText(file.link)} className="key-table-link">
            {LINKED}
          </span>
        )}
      </div>
      {links.length === 1 && link(links[0], 'key-table-count key-table-count-link')}
      {links.length === 2 && (
        <div className="key-table-count">
          {link(links[0], 'key-table-count-link')}
          {' \u00B7 '}
          {link(links[1], 'key-table-count-link')}
        </div>
      )}
      {links.length === 0 && <div className={`key-table-count${file.unreadable ? ' key-table-unread' : ''}`}>{count}</div>}
    </div>
  );
}

// Keys of the cell moves: [rows, columns] to move by, or a place to go to.
function moveFor(event, pageRows) {
  const ctrl = event.ctrlKey || event.metaKey;
  switch (event.key) {
    case 'ArrowUp':
      return { rows: -1 };
    case 'ArrowDown':
      return { rows: 1 };
    case 'ArrowLeft':
      return { columns: -1 };
    case 'ArrowRight':
      return { columns: 1 };
    case 'PageUp':
      return { rows: -pageRows };
    case 'PageDown':
      return { rows: pageRows };
    case 'Home':
      return ctrl ? { toRow: 'first', toColumn: 'first' } : { toColumn: 'first' };
    case 'End':
      return ctrl ? { toRow: 'last', toColumn: 'last' } : { toColumn: 'last' };
    default:
      return null;
  }
}

const clamp = (value, low, high) => Math.min(high, Math.max(low, value));

// The index of the first line after `index` that is a row `file` lacks, or -1.
function nextGap(entries, file, index) {
  if (file.unreadable) return -1;
  for (let at = index + 1; at < entries.length; at++) {
    const entry = entries[at];
    if (entry >= 0 && file.lacks[entry] === 1) return at;
  }
  return -1;
}

// `entries`: the lines to draw (see tableSections.js), of the sections in `structure`, those in
// `folded` (their prefixes) folded; `onToggleSection(prefix)` folds or unfolds one. `filterKey`
// changes when the user changes the filter, which brings the box back to the top. `onWritten`
// hears of each successful write from the box. `onShowMissing` and `onShowProblems` show one
// file's gaps or problems.
//
// Drawn again only when one of these changes: the view above it also changes with the recent
// folders the host lists after each load, just as a new table is being painted.
export default memo(function KeyTable({
  table,
  entries,
  structure,
  folded,
  filterKey,
  onShowMissing,
  onShowProblems,
  onToggleSection,
  onWritten,
}) {
  // While the rows are one file's gaps or problems, that file's column is scrolled to stand
  // first in view.
  const gapsOf = useRecoilValue(tableFilterAtom).show;
  const gapsFile = shownFileName(table, gapsOf);
  const counts = useMemo(() => table.files.map(fileCountText), [table]);
  const labels = useMemo(() => structure.sections.map((section) => section.label), [structure]);
  const layout = useMemo(() => tableLayout(table, counts, labels), [table, counts, labels]);
  const missing = useMemo(() => sectionMissing(structure, table), [structure, table]);
  const height = HEADER_HEIGHT + entries.length * ROW_HEIGHT;
  const rowOf = useMemo(() => rowIndex(table.keys), [table.keys]);

  // The box's request: null while closed, or what it is for ({ id, mode, fileName, key, english }).
  const [request, setRequest] = useState(null);
  const requests = useRef(0);
  // Where the keyboard is: a cell by key and file name, or a section by its prefix, so that it
  // survives reloads, folds and filters.
  const [active, setActive] = useState(null);
  // The file column the keyboard was last in, where it goes back to from a section's line.
  const columnBefore = useRef(0);
  // The rows selected (see rowSelection.js), the menu open ({ id, x, y, label, items, target },
  // its target { keys, section } what it acts on) and the rename, move or delete box's request
  // ({ id, op, keys, section }), each null while closed.
  const [selection, setSelection] = useState(NO_SELECTION);
  const [menu, setMenu] = useState(null);
  const [operation, setOperation] = useState(null);
  // An operation done has placed the keyboard where its rows went: closing its box leaves it there.
  const placedByOperation = useRef(false);

  // Another folder or source, or another filter chosen by the user, starts at the top.
  const shownTable = `${table.folder}\n${table.source}`;
  const shownFolder = useRef(shownTable);
  const shownFilter = useRef(filterKey);

  // Which rows and columns are drawn: read off the box after each draw of a new table, each
  // scroll and each resize, and drawn before the scrolled frame is painted. A new table, or new
  // rows, are drawn at once where the box will stand (from the size it had when last read), only
  // the cells in view, so that their first frame is made in one pass of React and the engine; the
  // overscan follows once that frame is painted.
  const boxRef = useRef(null);
  const lastView = useRef({ top: 0, left: 0, width: 0, height: 0 });
  // With the last file column in view (`viewLast`), which places the tips.
  const rangeOf = (view, overscan) => ({ ...visibleRange(layout, entries.length, view, overscan), viewLast: columnsInView(layout, view)[1] });
  const sameView = (a, b) => sameRange(a, b) && a.viewLast === b.viewLast;
  // The range drawn, with the layout and count of lines it was worked out for.
  const [drawn, setDrawn] = useState(() => ({ layout, count: entries.length, range: rangeOf(lastView.current, NO_OVERSCAN) }));
  let range = drawn.range;
  if (drawn.layout !== layout || drawn.count !== entries.length) {
    const view = lastView.current;
    const moved = shownFolder.current !== shownTable;
    const top = moved || shownFilter.current !== filterKey ? 0 : view.top;
    range = rangeOf({ ...view, top, left: moved ? 0 : view.left }, drawn.layout !== layout ? NO_OVERSCAN : undefined);
  }
  const showRange = (next) =>
    setDrawn((current) =>
      current.layout === layout && current.count === entries.length && sameView(current.range, next) ? current : { layout, count: entries.length, range: next },
    );
  const viewOf = (box, at = { top: box.scrollTop, left: box.scrollLeft }) => {
    const view = { ...at, width: box.clientWidth, height: box.clientHeight };
    lastView.current = view;
    return view;
  };
  const readRange = useCallback(
    (synchronously, overscan) => {
      const box = boxRef.current;
      if (!box) return;
      const next = rangeOf(viewOf(box), overscan);
      if (synchronously) flushSync(() => showRange(next));
      else showRange(next);
    },
    [layout, entries.length],
  );
  // The cells in view now, and those around them two frames later, once the first frame is on
  // screen.
  const overscanFrame = useRef(0);
  const readInViewFirst = useCallback(() => {
    readRange(false, NO_OVERSCAN);
    cancelFrame(overscanFrame.current);
    overscanFrame.current = nextFrame(() => {
      overscanFrame.current = nextFrame(() => readRange(false));
    });
  }, [readRange]);
  // Other rows of the same table (a filter) are drawn with their overscan at once.
  const layoutRead = useRef(null);
  useLayoutEffect(() => {
    if (layoutRead.current === layout) {
      readRange(false);
      return;
    }
    layoutRead.current = layout;
    readInViewFirst();
  }, [layout, readRange, readInViewFirst]);
  const readRangeNow = useRef(readRange);
  readRangeNow.current = readRange;
  useLayoutEffect(() => {
    const onResize = () => readRangeNow.current(false);
    window.addEventListener('resize', onResize);
    // The box also changes size with the window unchanged: it takes what the lines above it
    // leave, and alerts and recent folders come and go there. Observed once: each new observation
    // reports the size anew, which drew the table again in the frame of a load.
    const observer = typeof ResizeObserver === 'function' ? new ResizeObserver(onResize) : null;
    if (observer && boxRef.current) observer.observe(boxRef.current);
    return () => {
      window.removeEventListener('resize', onResize);
      observer?.disconnect();
      cancelFrame(overscanFrame.current);
    };
  }, []);
  // An open menu stands where it was opened: it closes when the rows move from under it.
  const onScroll = useCallback(() => {
    readRange(true);
    setMenu(null);
  }, [readRange]);

  // One file's gaps or problems shown: the box scrolls sideways so that its column stands first
  // beside the pinned key column (or as far as the box scrolls), again at each change of the
  // search, and goes back to where it was when they are no longer shown. The columns keep their
  // order, so the arrows and every column's place stay as the user knows them.
  const shownGaps = useRef(gapsFile);
  // The selection keeps only keys the table has; another folder or source starts with none.
  const selectionOwner = useRef(shownTable);
  useLayoutEffect(() => {
    if (selectionOwner.current !== shownTable) {
      selectionOwner.current = shownTable;
      setSelection(NO_SELECTION);
      return;
    }
    setSelection((current) => kept(current, rowOf));
  }, [shownTable, rowOf]);
  const leftBefore = useRef(0);
  useLayoutEffect(() => {
    const box = boxRef.current;
    if (!box) return;
    const otherTable = shownFolder.current !== shownTable;
    if (!otherTable && shownFilter.current === filterKey) return;
    if (shownGaps.current === null && gapsFile !== null) leftBefore.current = otherTable ? 0 : box.scrollLeft;
    const leavingGaps = shownGaps.current !== null && gapsFile === null;
    shownFolder.current = shownTable;
    shownFilter.current = filterKey;
    shownGaps.current = gapsFile;
    box.scrollTop = 0;
    const column = gapsFile === null ? -1 : table.files.findIndex((file) => file.name === gapsFile);
    if (column >= 0) box.scrollLeft = layout.fileStarts[column];
    else if (leavingGaps && !otherTable) box.scrollLeft = leftBefore.current;
    else if (otherTable) box.scrollLeft = 0;
    if (otherTable) readInViewFirst();
    else readRange(false);
  }, [shownTable, filterKey, gapsFile, table, layout, readRange, readInViewFirst]);

  const { firstRow, lastRow, firstColumn, lastColumn } = range;
  const drawnRows = Math.min(lastRow, entries.length);
  const drawnColumns = Math.min(lastColumn, table.files.length);

  // Where the keyboard's place is now: its index among the lines drawn and its column (-1 for a
  // section's line), or null.
  let activePlace = null;
  if (active && active.section !== undefined) {
    const section = structure.byPrefix.get(active.section);
    const index = section === undefined ? -1 : entryIndexOf(structure, entries, sectionEntry(section));
    if (index >= 0) activePlace = { index, column: -1 };
  } else if (active) {
    const row = rowOf.get(active.key);
    const index = row === undefined ? -1 : entryIndexOf(structure, entries, row);
    const column = table.files.findIndex((file) => file.name === active.file);
    if (index >= 0 && column >= 0) activePlace = { index, column };
  }
  const isDrawn = (place) =>
    place !== null &&
    place.index >= firstRow &&
    place.index < drawnRows &&
    (place.column < 0 || (place.column >= firstColumn && place.column < drawnColumns));
  let stop = null;
  if (isDrawn(activePlace)) stop = activePlace;
  else if (entries.length > 0 && table.files.length > 0) {
    const index = clamp(range.viewRow, 0, entries.length - 1);
    stop = { index, column: entries[index] < 0 ? -1 : clamp(range.viewColumn, 0, table.files.length - 1) };
  }

  // A cell or section line to give the keyboard focus once it is drawn: scrolled into view
  // first when it is not. A section's line keeps the box where it is sideways.
  const focusWanted = useRef(null);
  const goTo = (index, column, focus = true) => {
    const box = boxRef.current;
    if (!box) return;
    const entry = entries[index];
    const onSection = entry < 0;
    const reveal = scrollToReveal(layout, viewOf(box), index, onSection ? clamp(columnBefore.current, 0, table.files.length - 1) : column);
    const at = onSection ? { ...reveal, left: box.scrollLeft } : reveal;
    if (at.top !== box.scrollTop || at.left !== box.scrollLeft) {
      box.scrollTop = at.top;
      box.scrollLeft = at.left;
      // Drawn from where the box was asked to go: the scroll event comes a frame later.
      showRange(rangeOf(viewOf(box, at)));
    }
    const place = onSection ? { section: structure.sections[entrySection(entry)].prefix } : { key: table.keys[entry], file: table.files[column].name };
    if (!onSection) columnBefore.current = column;
    setActive(place);
    if (focus) focusWanted.current = place;
  };
  // The element of a place (a cell by key and file, a section by prefix) if it is drawn.
  const elementOf = (place) => {
    const box = boxRef.current;
    if (!box || !place) return null;
    if (place.section !== undefined) {
      const section = structure.byPrefix.get(place.section);
      return section === undefined ? null : box.querySelector(`[data-section="${section}"]`);
    }
    const row = rowOf.get(place.key);
    const column = table.files.findIndex((file) => file.name === place.file);
    return row === undefined || column < 0 ? null : box.querySelector(`[data-row="${row}"][data-column="${column}"]`);
  };
  useLayoutEffect(() => {
    const target = elementOf(focusWanted.current);
    if (target) {
      focusWanted.current = null;
      target.focus({ preventScroll: true });
    }
  });
  // A reload can draw another key or file where the focused mark was (a key added above it):
  // the keyboard stays with the key and file it was on.
  const drawnTable = useRef(table);
  useLayoutEffect(() => {
    const before = drawnTable.current;
    drawnTable.current = table;
    const box = boxRef.current;
    const focused = document.activeElement;
    if (before === table || !box || !(focused instanceof HTMLElement) || !box.contains(focused)) return;
    if (focused.dataset.column === undefined) return;
    const row = Number(focused.dataset.row);
    const column = Number(focused.dataset.column);
    const was = { key: before.keys[row], file: before.files[column]?.name };
    if (was.key === table.keys[row] && was.file === table.files[column]?.name) return;
    const target = elementOf(was);
    if (target) target.focus({ preventScroll: true });
  }, [table]);

  const openCell = (row, column) => {
    const file = table.files[column];
    const key = table.keys[row];
    setActive({ key, file: file.name });
    if (file.unreadable) return;
    setRequest({
      id: ++requests.current,
      mode: file.lacks[row] === 1 ? 'add' : 'edit',
      fileName: file.name,
      key,
      english: table.texts[row],
    });
  };

  const markOf = (event) => {
    const mark = event.target instanceof Element ? event.target.closest('[data-column]') : null;
    return mark ? { mark, row: Number(mark.dataset.row), column: Number(mark.dataset.column) } : null;
  };
  const sectionOf = (event) => {
    const header = event.target instanceof Element ? event.target.closest('[data-section]') : null;
    return header ? Number(header.dataset.section) : -1;
  };
  const toggle = (section, fold) => {
    const { prefix } = structure.sections[section];
    setActive({ section: prefix });
    if (fold === undefined || fold !== folded.has(prefix)) onToggleSection(prefix);
  };

  const closestOf = (event, selector) => (event.target instanceof Element ? event.target.closest(selector) : null);

  // What a row's actions act on: the selection when the row is in it, else the row alone; and what
  // a section's act on: its path, which takes its rows along.
  const rowTarget = (row) => ({ keys: actedOn(selection, table.keys[row], rowOf), section: null });
  const sectionTarget = (section) => ({ keys: [structure.sections[section].prefix], section: structure.sections[section].label });

  const startOperation = (op, target) => {
    if (op === RENAME && target.keys.length !== 1) return;
    setMenu(null);
    setOperation({ id: ++requests.current, op, keys: target.keys, section: target.section });
  };

  const menuItems = (target) => {
    const rename = { op: RENAME, text: 'Rename\u2026', disabled: target.keys.length !== 1, why: 'A rename takes one key at a time' };
    if (target.section !== null) return [rename];
    return [rename, { op: MOVE, text: 'Move\u2026', disabled: false }, { op: DELETE, text: 'Delete', disabled: false }];
  };
  const openMenu = (target, x, y) =>
    setMenu({ id: ++requests.current, x, y, label: `Actions for ${targetText(target)}`, items: menuItems(target), target });
  // Opened from an element (its button, or the mark that has the keyboard): just below it.
  const openMenuBelow = (element, target) => {
    const rect = element.getBoundingClientRect();
    openMenu(target, rect.left, rect.bottom);
  };

  // The keyboard goes back to its place in the table once a menu or box that took it closes.
  const refocus = () => {
    if (activePlace) goTo(activePlace.index, activePlace.column);
    else boxRef.current?.querySelector('[role="table"] [tabindex="0"]')?.focus({ preventScroll: true });
  };
  const closeMenu = (back) => {
    setMenu(null);
    if (back) refocus();
  };

  // A click on a row's key selects it (with Ctrl, toggles it; with Shift, the range from the last
  // row clicked), and the keyboard goes to the row, in the file column it was last in when that is
  // in view, so that F2, Delete and Shift+arrows go on from there.
  const selectRow = (row, event) => {
    const key = table.keys[row];
    if (event.shiftKey) setSelection((current) => extendedTo(current, shownRowKeys(entries, table.keys), key));
    else if (event.ctrlKey || event.metaKey) setSelection((current) => toggled(current, key));
    else setSelection(selectOnly(key));
    const index = entryIndexOf(structure, entries, row);
    if (index < 0) return;
    const inView = columnBefore.current >= range.viewColumn && columnBefore.current <= range.viewLast;
    goTo(index, clamp(inView ? columnBefore.current : range.viewColumn, 0, table.files.length - 1));
  };

  // The mark under the pointer ({ row, column }), the one whose tip may show.
  const [tipAt, setTipAt] = useState(null);
  const onMouseOver = (event) => {
    const mark = closestOf(event, '[data-tip][data-column]');
    const row = mark ? Number(mark.dataset.row) : -1;
    const column = mark ? Number(mark.dataset.column) : -1;
    setTipAt((current) => {
      if (!mark) return null;
      return current !== null && current.row === row && current.column === column ? current : { row, column };
    });
  };
  const onMouseLeave = () => setTipAt(null);

  // Shift and Ctrl on a key select rows, not the text of the keys.
  const onMouseDown = (event) => {
    if ((event.shiftKey || event.ctrlKey || event.metaKey) && closestOf(event, '[data-key-row]')) event.preventDefault();
  };

  const onContextMenu = (event) => {
    const keyCell = closestOf(event, '[data-key-row]');
    const header = keyCell ? null : closestOf(event, '[data-section-header]');
    if (!keyCell && !header) return;
    event.preventDefault();
    const target = keyCell ? rowTarget(Number(keyCell.dataset.keyRow)) : sectionTarget(Number(header.dataset.sectionHeader));
    openMenu(target, event.clientX, event.clientY);
  };

  const onClick = (event) => {
    const actions = closestOf(event, '[data-actions-row], [data-actions-section]');
    if (actions) {
      const { actionsRow, actionsSection } = actions.dataset;
      openMenuBelow(actions, actionsRow !== undefined ? rowTarget(Number(actionsRow)) : sectionTarget(Number(actionsSection)));
      return;
    }
    const keyCell = closestOf(event, '[data-key-row]');
    if (keyCell) {
      selectRow(Number(keyCell.dataset.keyRow), event);
      return;
    }
    const section = sectionOf(event);
    if (section >= 0) {
      toggle(section);
      return;
    }
    const hit = markOf(event);
    if (hit) openCell(hit.row, hit.column);
  };

  const onFocus = (event) => {
    const section = sectionOf(event);
    if (section >= 0) {
      const { prefix } = structure.sections[section];
      setActive((current) => (current && current.section === prefix ? current : { section: prefix }));
      return;
    }
    const hit = markOf(event);
    if (!hit) return;
    const key = table.keys[hit.row];
    const file = table.files[hit.column].name;
    columnBefore.current = hit.column;
    setActive((current) => (current && current.key === key && current.file === file ? current : { key, file }));
  };

  const onKeyDown = (event) => {
    if (event.altKey) return;
    const ctrl = event.ctrlKey || event.metaKey;
    if (ctrl && !event.shiftKey && event.key.toLowerCase() === 'a') {
      event.preventDefault();
      setSelection(allShown(shownRowKeys(entries, table.keys)));
      return;
    }
    if (event.key === 'Escape' && !ctrl && !event.shiftKey && selection.keys.size > 0) {
      event.preventDefault();
      setSelection(NO_SELECTION);
      return;
    }
    const section = sectionOf(event);
    const hit = section >= 0 ? null : markOf(event);
    if (section < 0 && !hit) return;
    const target = () => (section >= 0 ? sectionTarget(section) : rowTarget(hit.row));
    if (event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey && !ctrl)) {
      event.preventDefault();
      openMenuBelow(event.target, target());
      return;
    }
    if (event.key === 'F2' && !ctrl && !event.shiftKey) {
      event.preventDefault();
      startOperation(RENAME, target());
      return;
    }
    if (event.key === 'Delete' && hit && !ctrl && !event.shiftKey) {
      event.preventDefault();
      startOperation(DELETE, target());
      return;
    }
    if (hit && event.shiftKey && !ctrl && (event.key === 'ArrowUp' || event.key === 'ArrowDown')) {
      // The selection grows or shrinks a row at a time, the keyboard going along the rows.
      event.preventDefault();
      const index = entryIndexOf(structure, entries, hit.row);
      if (index < 0) return;
      const next = nextRowIndex(entries, index, event.key === 'ArrowUp' ? -1 : 1);
      const from = table.keys[hit.row];
      const to = table.keys[entries[next]];
      setSelection((current) => steppedTo(current, shownRowKeys(entries, table.keys), from, to));
      goTo(next, hit.column);
      return;
    }
    if (section >= 0 && (event.key === 'ArrowLeft' || event.key === 'ArrowRight')) {
      // Left folds and right unfolds, as in a tree.
      event.preventDefault();
      toggle(section, event.key === 'ArrowLeft');
      return;
    }
    if (hit && (event.key === 'Enter' || event.key === ' ')) {
      event.preventDefault();
      openCell(hit.row, hit.column);
      return;
    }
    const viewHeight = boxRef.current ? boxRef.current.clientHeight : 0;
    // A page keeps one row of the last in view; ten rows before the box has a size.
    const pageRows = viewHeight > 0 ? Math.max(1, Math.floor((viewHeight - HEADER_HEIGHT) / ROW_HEIGHT) - 1) : 10;
    const move = moveFor(event, pageRows);
    // On a section's line there is no column to move along.
    if (!move || (section >= 0 && move.toRow === undefined && move.rows === undefined)) return;
    event.preventDefault();
    const index = entryIndexOf(structure, entries, section >= 0 ? sectionEntry(section) : hit.row);
    if (index < 0) return;
    const lastIndex = entries.length - 1;
    const lastFile = table.files.length - 1;
    const from = section >= 0 ? clamp(columnBefore.current, 0, lastFile) : hit.column;
    let nextIndex = clamp(index + (move.rows ?? 0), 0, lastIndex);
    let nextColumn = clamp(from + (move.columns ?? 0), 0, lastFile);
    if (move.toRow) nextIndex = move.toRow === 'first' ? 0 : lastIndex;
    if (move.toColumn) nextColumn = move.toColumn === 'first' ? 0 : lastFile;
    goTo(nextIndex, nextColumn);
  };

  // The box closed: the keyboard goes back to the cell it was opened from, once the table
  // drawn after the write shows it; or, asked for (`next`) after a write, the box opens on the
  // column's next gap among the rows shown below it.
  const returnTo = useRef(null);
  const closeBox = ({ next = false } = {}) => {
    setRequest(null);
    if (next) returnTo.current = active && { ...active, next };
    else if (activePlace) goTo(activePlace.index, activePlace.column);
  };
  useLayoutEffect(() => {
    const place = returnTo.current;
    if (!place) return;
    returnTo.current = null;
    if (place.section !== undefined) return;
    const row = rowOf.get(place.key);
    const index = row === undefined ? -1 : entryIndexOf(structure, entries, row);
    const column = table.files.findIndex((file) => file.name === place.file);
    if (index < 0 || column < 0) return;
    const gap = place.next ? nextGap(entries, table.files[column], index) : -1;
    if (gap < 0) {
      goTo(index, column);
      return;
    }
    // The box takes the keyboard; the mark gets it back when the box closes.
    goTo(gap, column, false);
    openCell(entries[gap], column);
  });

  // An operation done: the selection and the keyboard go where its rows went. A deleted row's
  // keyboard goes to the next row that stays; a renamed or moved one's waits for the reload that
  // shows its new path, as does any the reload draws in another line.
  const awaitedPlace = useRef(null);
  const operationDone = (done) => {
    const gone = done.op === DELETE ? new Set(done.keys) : null;
    if (gone) setSelection(NO_SELECTION);
    else if (operation?.section === null) {
      const after = done.keys.map((key) => keyAfter(done, key)).filter((key) => key !== null);
      setSelection(after.length > 0 ? { keys: new Set(after), anchor: after[0], lead: after[after.length - 1] } : NO_SELECTION);
    }
    if (!active || !activePlace) return;
    if (gone) {
      if (active.section !== undefined || !gone.has(active.key)) return;
      const index = lineAfterDelete(entries, table.keys, activePlace.index, gone);
      if (index < 0) return;
      goTo(index, activePlace.column);
      // The reload draws the rows anew, the row it went to in another line.
      awaitedPlace.current = { key: table.keys[entries[index]], file: active.file };
      placedByOperation.current = true;
      return;
    }
    const after = keyAfter(done, active.section ?? active.key);
    if (after === null) return;
    awaitedPlace.current = active.section !== undefined ? { section: after } : { key: after, file: active.file };
    placedByOperation.current = true;
  };
  useLayoutEffect(() => {
    const place = awaitedPlace.current;
    if (!place) return;
    awaitedPlace.current = null;
    let index = -1;
    if (place.section !== undefined) {
      const section = structure.byPrefix.get(place.section);
      if (section !== undefined) index = entryIndexOf(structure, entries, sectionEntry(section));
    } else {
      const row = rowOf.get(place.key);
      if (row !== undefined) index = entryIndexOf(structure, entries, row);
    }
    const column = place.file === undefined ? columnBefore.current : table.files.findIndex((file) => file.name === place.file);
    if (index >= 0 && column >= 0) goTo(index, column);
  }, [table]);
  const closeOperation = () => {
    setOperation(null);
    if (placedByOperation.current) placedByOperation.current = false;
    else refocus();
  };

  const body = [];
  for (let index = firstRow; index < drawnRows; index++) {
    const entry = entries[index];
    if (entry < 0) {
      const section = entrySection(entry);
      body.push(
        <SectionRow
          key={entry}
          section={structure.sections[section]}
          index={section}
          layout={layout}
          missing={missing[section]}
          folded={folded.has(structure.sections[section].prefix)}
          isStop={stop !== null && stop.index === index}
        />,
      );
      continue;
    }
    body.push(
      <KeyRow
        key={entry}
        table={table}
        layout={layout}
        row={entry}
        position={structure.rowPosition === null ? entry : structure.rowPosition[entry]}
        firstColumn={firstColumn}
        lastColumn={drawnColumns}
        stopColumn={stop !== null && stop.index === index ? stop.column : -1}
        tipColumn={tipAt !== null && tipAt.row === entry ? tipAt.column : -1}
        rowsFromTop={index >= range.viewRow && index - range.viewRow < TIP_DOWN_ROWS ? index - range.viewRow : TIP_DOWN_ROWS}
        viewFirst={range.viewColumn}
        viewLast={range.viewLast}
        selected={selection.keys.has(table.keys[entry])}
      />,
    );
  }
  const headers = [];
  for (let column = firstColumn; column < drawnColumns; column++) {
    headers.push(
      <FileHeader
        key={column}
        file={table.files[column]}
        column={column}
        width={layout.fileWidths[column]}
        count={counts[column]}
        tip={tipPlacement({ rowsFromTop: null, columnsFromLeft: column - range.viewColumn, columnsFromRight: range.viewLast - column })}
        onShowMissing={onShowMissing}
        onShowProblems={onShowProblems}
      />,
    );
  }

  return (
    <div className="overflow-x-auto dy-table" ref={boxRef} onScroll={onScroll}>
      <div
        role="table"
        aria-label="Keys of the English file against every file of the folder"
        aria-rowcount={structure.size + 1}
        aria-colcount={table.files.length + 2}
        className="key-table"
        style={{ width: layout.width, height }}
        onClick={onClick}
        onMouseDown={onMouseDown}
        onMouseOver={onMouseOver}
        onMouseLeave={onMouseLeave}
        onContextMenu={onContextMenu}
        onFocus={onFocus}
        onKeyDown={onKeyDown}
      >
        <div role="rowgroup" className="key-table-head">
          <div role="row" aria-rowindex={1} className="key-table-row" style={{ height: HEADER_HEIGHT }}>
            <div role="columnheader" aria-colindex={1} className="key-table-cell key-table-pinned key-table-number" style={{ left: 0, width: layout.numberWidth }} />
            <div role="columnheader" aria-colindex={2} className="key-table-cell key-table-pinned key-table-key" style={{ left: layout.numberWidth, width: layout.keyWidth }}>
              KEY
            </div>
            <ColumnGap width={layout.fileStarts[firstColumn]} />
            {headers}
          </div>
        </div>
        <div role="rowgroup" className="key-table-body" style={{ paddingTop: firstRow * ROW_HEIGHT }}>
          {body}
        </div>
      </div>
      {entries.length === 0 && table.keys.length > 0 && <p className="key-table-none">No key matches the search and the &quot;Show&quot; choice.</p>}
      <TranslationModal request={request} table={table} onClose={closeBox} onWritten={onWritten} />
      {menu && <KeyMenu key={menu.id} menu={menu} onChoose={(op) => startOperation(op, menu.target)} onClose={closeMenu} />}
      <KeyOperationModal request={operation} table={table} sections={structure.sections} onClose={closeOperation} onDone={operationDone} />
    </div>
  );
});
