import { createContext, useCallback, useContext, useMemo, useRef } from 'react';
import { useRecoilCallback, useSetRecoilState } from 'recoil';
import {
  folderPath as folderPathAtom,
  keyTable as keyTableAtom,
  loadError as loadErrorAtom,
  tableLoads as tableLoadsAtom,
} from './atoms.js';
import { readKeyTableHandler, rejectionText } from './host.js';
import { tableFromAnswer, withCellChecked, withEnglishText, withKeyWritten } from './tableModel.js';
import { keptFrom } from './tableReuse.js';
import { afterNextPaint, measure, now } from './timing.js';

const LoaderContext = createContext(null);

// Rows from which an answer is made into a table apart from its decoding.
export const LARGE_TABLE_ROWS = 50000;
const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));
const isLarge = (answer) => answer !== null && typeof answer === 'object' && Array.isArray(answer.keys) && answer.keys.length >= LARGE_TABLE_ROWS;

// The benchmark's measures of a load from the press of its button, once its table is painted.
export function loadMeasures({ pressed, committing }, painted) {
  measure('keldrane:draw', committing, painted);
  measure('keldrane:load', pressed, painted);
}

// The folder a table was read from: as the host names it when it does (a typed "~" or trailing
// slash read as it was meant), else as it was asked for. Every write to the table goes there.
function answeredFolder(answer, asked) {
  return typeof answer.folder === 'string' && answer.folder !== '' ? answer.folder : asked;
}

// Loads, reloads and local updates of the key table, shared by the views and the toast (an undo
// reloads the table from wherever it is pressed).
//
// Every change of the table takes a ticket as it starts, and the one started last wins: the host
// answers loads in the order it finishes them, so an answer older than a table already shown is
// dropped, and an older success never clears the alert of a newer failure. A local update after a
// write takes a ticket too, so a reload started before the write cannot bring the old cell back.
//
// A failed load of a typed or picked folder leaves the table, and the window's title that the
// host sets on success only, with the folder shown before; the folder field goes back to that
// folder too, so that all three name one folder and the alert alone names the one that failed.
export function TableLoaderProvider({ children }) {
  const setKeyTable = useSetRecoilState(keyTableAtom);
  const setLoadError = useSetRecoilState(loadErrorAtom);
  const setFolderPath = useSetRecoilState(folderPathAtom);
  const setTableLoads = useSetRecoilState(tableLoadsAtom);
  const shownTable = useRecoilCallback(({ snapshot }) => () => snapshot.getLoadable(keyTableAtom).contents, []);
  const shownFolder = useCallback(() => {
    const table = shownTable();
    return table && typeof table.folder === 'string' ? table.folder : '';
  }, [shownTable]);
  const order = useRef({ started: 0, shown: 0, failed: 0 });
  // The source file the user chose for a folder (by the host's name for it) in this page. The
  // host remembers the choice too, so a folder never chosen for asks for "", the host's own.
  const chosenSources = useRef(new Map());
  // The load whose table is about to be drawn, with its times, for the measures once painted.
  const drawing = useRef(null);

  const loader = useMemo(() => {
    // Reads the folder's table; `sameFolderOnly` drops the answer unless the table shown is still
    // that folder's (a reload must not replace another folder loaded meanwhile). `source` is the
    // file asked for as the source, a choice kept once it loads.
    // `typed`: the folder field asked for the load, and follows the table it leaves shown.
    const read = (path, { pressed = null, sameFolderOnly = false, source = null, typed = false } = {}) => {
      const ticket = ++order.current.started;
      const fail = (reason) => {
        if (ticket < Math.max(order.current.shown, order.current.failed)) return;
        order.current.failed = ticket;
        setLoadError({ path, reason });
        if (typed) setFolderPath(shownFolder());
      };
      const asked = source ?? chosenSources.current.get(path) ?? '';
      // The answer made into a table, or null once it failed (or a newer table is shown).
      const decode = (answer) => {
        if (ticket < order.current.shown) return null;
        const decoding = now();
        try {
          const table = { ...tableFromAnswer(answer), folder: answeredFolder(answer, path) };
          return { table, decoding, decoded: now() };
        } catch (error) {
          fail(error.message);
          return null;
        }
      };
      const show = (made) => {
        if (made === null || ticket < order.current.shown) return;
        let { table } = made;
        if (source !== null) chosenSources.current.set(table.folder, source);
        order.current.shown = ticket;
        const shown = shownTable();
        table = keptFrom(shown, table);
        if (pressed !== null) {
          measure('keldrane:decode', made.decoding, made.decoded);
          const committing = now();
          // The table on screen is the answer: the load is done with the next frame.
          if (table === shown) afterNextPaint(() => loadMeasures({ pressed, committing }, now()));
          else drawing.current = { table, pressed, committing };
        }
        setKeyTable((current) => {
          if (sameFolderOnly && (current === null || current.folder !== table.folder)) return current;
          return keptFrom(current, table);
        });
        setTableLoads((count) => count + 1);
        if (order.current.failed < ticket) setLoadError(null);
        // A later failure put the field back to the table then shown, which this one replaces.
        else if (typed) setFolderPath(table.folder);
      };
      return readKeyTableHandler(path, asked).then(
        (answer) => {
          if (!isLarge(answer)) return show(decode(answer));
          // The answer's text was decoded in the tasks that brought it: a large one is made into
          // a table in a task of its own, and drawn in the next, so that the page answers input
          // in between.
          return nextTask()
            .then(() => decode(answer))
            .then((made) => nextTask().then(() => show(made)));
        },
        (reason) => fail(rejectionText(reason)),
      );
    };

    return {
      // The folder the user asked for, from the press of "Add Folder".
      load: (path) => read(path, { pressed: now(), typed: true }),

      // The shown table again, after a write or an undo changed its folder. Scroll and filter
      // stay: the table is the same folder's, only newer. A failure shows the load alert.
      refresh: (folder) => read(folder, { sameFolderOnly: true }),

      // The shown folder's table again, its rows those of another source file.
      chooseSource: (folder, source) => read(folder, { pressed: now(), sameFolderOnly: true, source }),

      // What a successful write changed, shown at once; the reload that follows reconciles
      // with whatever else changed the files. `checks`, a promise of the written text's
      // { problems, meant }, turns its cell's mark as soon as it answers, which is well before
      // the reload of a large folder; a table change started after the reload drops it.
      applyWrite: (folder, { fileName, key, value = null, checks = null }) => {
        const ticket = ++order.current.started;
        order.current.shown = ticket;
        setKeyTable((current) => {
          if (current === null || current.folder !== folder) return current;
          let next = withKeyWritten(current, fileName, key);
          if (fileName === current.source && value !== null) next = withEnglishText(next, key, value);
          return next;
        });
        const reload = read(folder, { sameFolderOnly: true });
        checks?.then(
          (found) => {
            if (order.current.started > ticket + 1) return;
            setKeyTable((current) =>
              current === null || current.folder !== folder ? current : withCellChecked(current, fileName, key, found),
            );
          },
          () => {}, // the reload brings the checks all the same
        );
        return reload;
      },

      // The times of the load that drew `table`, once (for the measures after its paint).
      takeDrawing: (table) => {
        const load = drawing.current;
        if (!load || load.table !== table) return null;
        drawing.current = null;
        return load;
      },
    };
  }, [setKeyTable, setLoadError, setFolderPath, setTableLoads, shownTable, shownFolder]);

  return <LoaderContext.Provider value={loader}>{children}</LoaderContext.Provider>;
}

export function useTableLoader() {
  const loader = useContext(LoaderContext);
  if (!loader) throw new Error('useTableLoader needs a TableLoaderProvider above it');
  return loader;
}
