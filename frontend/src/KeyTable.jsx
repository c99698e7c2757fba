import { memo, useCallback, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { missingText } from './tableModel.js';
import { HEADER_HEIGHT, ROW_HEIGHT, sameRange, tableLayout, visibleRange } from './tableLayout.js';
import TranslationModal from './TranslationModal.jsx';

const TICK = '\u2705';
const CROSS = '\u274C';
const WARNING = '\u26A0';

const closedDialog = { isOpen: false, fileLang: 'en_US', key: { keyValue: '', value: '' } };

// The table is a grid of fixed-size cells in a box that scrolls both ways, with only the cells
// in view in the document. The header row sticks to the top of the box, and the row number and
// key of each row stick to its left side. Rows are blocks, not table rows: the web view pins
// table cells but not table rows, and rows of blocks pin both ways alike.

// Stands for the file columns left of those drawn.
function ColumnGap({ width }) {
  return width > 0 ? <div aria-hidden="true" className="key-table-gap" style={{ width }} /> : null;
}

const KeyRow = memo(function KeyRow({ table, layout, row, firstColumn, lastColumn, onCross }) {
  const key = table.keys[row];
  const text = table.texts[row];
  const cells = [];
  for (let column = firstColumn; column < lastColumn; column++) {
    const file = table.files[column];
    const lacks = file.lacks[row] === 1;
    cells.push(
      <div key={column} role="cell" aria-colindex={column + 3} className="key-table-cell whitespace-nowrap" style={{ width: layout.fileWidths[column] }}>
        {lacks ? (
          <p className="key-table-mark cursor-pointer w-fit" onClick={() => onCross(file.name, key, text)}>
            {CROSS}
          </p>
        ) : (
          <p className="key-table-mark cursor-default w-fit">{TICK}</p>
        )}
      </div>,
    );
  }
  return (
    <div role="row" aria-rowindex={row + 2} className="key-table-row" style={{ height: ROW_HEIGHT }}>
      <div role="cell" aria-colindex={1} className="key-table-cell key-table-pinned key-table-number" style={{ left: 0, width: layout.numberWidth }}>
        {row + 1}
      </div>
      <div role="rowheader" aria-colindex={2} className="key-table-cell key-table-pinned key-table-key" style={{ left: layout.numberWidth, width: layout.keyWidth }}>
        <div className="lg:tooltip cursor-pointer key-table-tip" data-tip={text}>
          <span className="key-table-key-text">{key}</span>
        </div>
      </div>
      <ColumnGap width={layout.fileStarts[firstColumn]} />
      {cells}
    </div>
  );
});

// Why a file's marks come from the plain text test, and where its text stops being one object.
export const warningText = (reason) => `Not read as an object, so its marks come from a plain text search: ${reason}`;

function FileHeader({ file, column, width, count }) {
  return (
    <div role="columnheader" aria-colindex={column + 3} className="key-table-cell key-table-file whitespace-nowrap" style={{ width }}>
      <div className="key-table-file-line">
        <span className="key-table-file-name" data-file={file.name}>
          {file.name}
        </span>
        {file.readAsText && (
          <span
            role="img"
            aria-label={warningText(file.reason)}
            className="key-table-warning tooltip tooltip-bottom"
            data-tip={warningText(file.reason)}
          >
            {WARNING}
          </span>
        )}
      </div>
      <div className="key-table-count">{count}</div>
    </div>
  );
}

export default function KeyTable({ table, onAdd }) {
  const [modalInfo, setModalInfo] = useState(closedDialog);
  const counts = useMemo(() => table.files.map((file) => missingText(file.missingCount)), [table]);
  const layout = useMemo(() => tableLayout(table, counts), [table, counts]);

  const openDialog = useCallback((fileName, keyValue, value) => {
    setModalInfo({ isOpen: true, fileLang: fileName, key: { keyValue, value } });
  }, []);

  const closeDialog = () => {
    setModalInfo((current) => ({ ...current, isOpen: false, key: { keyValue: '', value: '' } }));
  };

  // Which rows and columns are drawn: read off the box after each draw of a new table, each
  // scroll and each resize, and drawn before the scrolled frame is painted.
  const boxRef = useRef(null);
  const [range, setRange] = useState(() => visibleRange(layout, table.keys.length, { top: 0, left: 0, width: 0, height: 0 }));
  const readRange = useCallback(
    (synchronously) => {
      const box = boxRef.current;
      if (!box) return;
      const next = visibleRange(layout, table.keys.length, {
        top: box.scrollTop,
        left: box.scrollLeft,
        width: box.clientWidth,
        height: box.clientHeight,
      });
      const update = () => setRange((current) => (sameRange(current, next) ? current : next));
      if (synchronously) flushSync(update);
      else update();
    },
    [layout, table],
  );
  useLayoutEffect(() => {
    readRange(false);
    const onResize = () => readRange(false);
    window.addEventListener('resize', onResize);
    return () => window.removeEventListener('resize', onResize);
  }, [readRange]);
  const onScroll = useCallback(() => readRange(true), [readRange]);

  const { firstRow, lastRow, firstColumn, lastColumn } = range;
  const rows = [];
  for (let row = firstRow; row < Math.min(lastRow, table.keys.length); row++) {
    rows.push(
      <KeyRow
        key={row}
        table={table}
        layout={layout}
        row={row}
        firstColumn={firstColumn}
        lastColumn={Math.min(lastColumn, table.files.length)}
        onCross={openDialog}
      />,
    );
  }
  const headers = [];
  for (let column = firstColumn; column < Math.min(lastColumn, table.files.length); column++) {
    headers.push(<FileHeader key={column} file={table.files[column]} column={column} width={layout.fileWidths[column]} count={counts[column]} />);
  }

  return (
    <div className="overflow-x-auto dy-table" ref={boxRef} onScroll={onScroll}>
      <div
        role="table"
        aria-label="Keys of the English file against every file of the folder"
        aria-rowcount={table.keys.length + 1}
        aria-colcount={table.files.length + 2}
        className="key-table"
        style={{ width: layout.width, height: layout.height }}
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
          {rows}
        </div>
      </div>
      <TranslationModal modalInfoProp={modalInfo} onClose={closeDialog} onAdd={onAdd} />
    </div>
  );
}
