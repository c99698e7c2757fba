import { memo, useCallback, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { useRecoilValue } from 'recoil';
import { langFile, presence as presenceAtom } from './atoms.js';
import { englishText } from './lang.js';
import { presenceNow } from './load.js';
import TranslationModal from './TranslationModal.jsx';

const closedDialog = { isOpen: false, fileLang: 'en_US', key: { keyValue: '', value: '' } };

// Above this many rows only the rows in and near the box's view are in the DOM, between two
// spacer rows that stand for the others; up to it every row is, as tools that read the whole
// table from the DOM expect for the folders of a usual project (several hundred keys).
export const WINDOW_ABOVE = 800;
// Rows drawn beyond each edge of the view, so a short scroll shows drawn rows at once.
const OVERSCAN = 10;
// Until a row has been drawn and measured: about the height of a row of the table.
const ROW_HEIGHT_GUESS = 50;
const VIEW_HEIGHT_GUESS = 1000;

const KeyRow = memo(function KeyRow({ number, keyName, value, lang, marks, row, onCross }) {
  return (
    <tr>
      <th>{number}</th>
      <td>
        <div className="lg:tooltip cursor-pointer" data-tip={englishText(value)}>
          {keyName}
        </div>
      </td>
      {lang.map((record, column) => (
        <td key={column} className="whitespace-nowrap">
          {marks[column] !== undefined && marks[column][row] === 1 ? (
            <p className="cursor-default w-fit">{'\u2705'}</p>
          ) : (
            <p className="cursor-pointer w-fit" onClick={() => onCross(record.FileName, keyName, value)}>
              {'\u274C'}
            </p>
          )}
        </td>
      ))}
    </tr>
  );
});

// A row that stands for `count` rows that are not drawn.
function Spacer({ count, rowHeight, columns }) {
  if (count <= 0) return null;
  return (
    <tr aria-hidden="true" data-spacer="">
      <td colSpan={columns} style={{ height: `${count * rowHeight}px`, padding: 0, border: 0 }} />
    </tr>
  );
}

export default function KeyTable({ lang, keys, onAdd }) {
  const records = useRecoilValue(langFile);
  const loaded = useRecoilValue(presenceAtom);
  const [modalInfo, setModalInfo] = useState(closedDialog);

  // The answers of the load; a table shown with other records or keys works them out itself.
  const presence = useMemo(
    () => (loaded && loaded.records === records && loaded.keys === keys ? loaded : presenceNow(records, keys)),
    [loaded, records, keys],
  );
  const { rows } = presence;
  // Per column of the table, the answers for its file (none for a name no record has).
  const marks = useMemo(() => lang.map((record) => presence.byName.get(record.FileName)), [lang, presence]);

  const openDialog = useCallback((fileName, keyValue, value) => {
    setModalInfo({ isOpen: true, fileLang: fileName, key: { keyValue, value } });
  }, []);

  const closeDialog = () => {
    setModalInfo((current) => ({ ...current, isOpen: false, key: { keyValue: '', value: '' } }));
  };

  // The box's view and the height of a drawn row, read from the DOM after each draw and each
  // scroll of a large table.
  const boxRef = useRef(null);
  const windowed = rows.length > WINDOW_ABOVE;
  const [view, setView] = useState({ top: 0, height: 0, rowHeight: 0 });
  const readView = useCallback(() => {
    const box = boxRef.current;
    if (!box) return;
    const drawn = box.querySelector('tbody > tr:not([data-spacer])');
    const measured = drawn ? drawn.getBoundingClientRect().height : 0;
    setView((current) => {
      const next = {
        top: box.scrollTop,
        height: box.clientHeight,
        rowHeight: measured > 0 ? measured : current.rowHeight,
      };
      const same = next.top === current.top && next.height === current.height && next.rowHeight === current.rowHeight;
      return same ? current : next;
    });
  }, []);
  useLayoutEffect(() => {
    if (!windowed) return undefined;
    readView();
    window.addEventListener('resize', readView);
    return () => window.removeEventListener('resize', readView);
  }, [windowed, readView, rows]);

  let first = 0;
  let last = rows.length;
  const rowHeight = view.rowHeight || ROW_HEIGHT_GUESS;
  if (windowed) {
    const height = view.height || VIEW_HEIGHT_GUESS;
    first = Math.max(0, Math.min(rows.length, Math.floor(view.top / rowHeight) - OVERSCAN));
    last = Math.max(first, Math.min(rows.length, Math.ceil((view.top + height) / rowHeight) + OVERSCAN));
  }
  const drawnRows = [];
  for (let row = first; row < last; row++) {
    const [key, value] = rows[row];
    drawnRows.push(
      <KeyRow key={key} number={row + 1} keyName={key} value={value} lang={lang} marks={marks} row={row} onCross={openDialog} />,
    );
  }

  return (
    <div className="overflow-x-auto dy-table" ref={boxRef} onScroll={windowed ? readView : undefined}>
      <table className="table table-pin-rows table-pin-cols">
        <thead>
          <tr>
            <th></th>
            <th>KEY</th>
            {lang.map((record, column) => (
              <th key={column} className="whitespace-nowrap">
                {record.FileName}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {windowed && <Spacer count={first} rowHeight={rowHeight} columns={lang.length + 2} />}
          {drawnRows}
          {windowed && <Spacer count={rows.length - last} rowHeight={rowHeight} columns={lang.length + 2} />}
        </tbody>
      </table>
      <TranslationModal modalInfoProp={modalInfo} onClose={closeDialog} onAdd={onAdd} />
    </div>
  );
}
