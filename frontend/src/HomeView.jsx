import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { Link } from 'react-router-dom';
import { useRecoilState, useRecoilValue } from 'recoil';
import {
  foldedSections as foldedSectionsAtom,
  folderPath as folderPathAtom,
  keyTable as keyTableAtom,
  loadError as loadErrorAtom,
  recentFolders as recentFoldersAtom,
  tableFilter as tableFilterAtom,
  tableLoads as tableLoadsAtom,
} from './atoms.js';
import { chooseFolderHandler, forgetFolderHandler, recentFoldersHandler, rejectionText } from './host.js';
import { addViewPath } from './lang.js';
import { filterRows, searchIndex, showMissingIn, showProblemsIn, shownChoice } from './tableFilter.js';
import { noteText, unreadableText } from './tableModel.js';
import { foldedFlags, shownEntries, tableSections } from './tableSections.js';
import { loadMeasures, useTableLoader } from './tableLoader.jsx';
import { afterNextPaint, measure, now } from './timing.js';
import { useShowToast } from './toast.jsx';
import KeyTable from './KeyTable.jsx';
import RecentFolders from './RecentFolders.jsx';
import TableFilterBar from './TableFilterBar.jsx';

const NO_KEPT = new Set();
const NONE_FOLDED = new Set();

// Under the table, what the folder holds besides the columns' marks: the files whose column
// cannot say what they hold, and the entries that are no language files at all.
function FolderNotes({ table }) {
  const unreadable = table.files.filter((file) => file.unreadable);
  const notes = table.notes ?? [];
  if (unreadable.length === 0 && table.others.length === 0 && notes.length === 0) return null;
  return (
    <div className="folder-notes">
      {unreadable.length > 0 && (
        <ul aria-label="Files that cannot be read" className="folder-unreadable">
          {unreadable.map((file) => (
            <li key={file.name}>
              {/* The host's reason names its file as a rule; said once either way. */}
              {unreadableText(file.reason.startsWith(file.name) ? file.reason : `${file.name}: ${file.reason}`)}
            </li>
          ))}
        </ul>
      )}
      {notes.length > 0 && (
        // Entries a language file's name promises but that hold none to read, and old bytes a
        // write kept: named with why, so that the user can mend or take them back.
        <ul aria-label="Entries that are not read" className="folder-unreadable folder-entry-notes">
          {notes.map((note) => (
            <li key={note.name}>{noteText(note)}</li>
          ))}
        </ul>
      )}
      {table.others.length > 0 && <p className="folder-others">Not language files: {table.others.join(', ')}</p>}
    </div>
  );
}

const sameFolders = (a, b) => Array.isArray(a) && a.length === b.length && a.every((folder, i) => folder === b[i]);

// After the reason a load failed: which table stays on screen.
export const stillShownText = (shown, failed) =>
  shown === failed ? 'The table shows the folder as it was last read.' : `The table still shows ${shown}.`;

export default function HomeView() {
  const keyTable = useRecoilValue(keyTableAtom);
  const tableLoads = useRecoilValue(tableLoadsAtom);
  const [folderPath, setFolderPath] = useRecoilState(folderPathAtom);
  const loadError = useRecoilValue(loadErrorAtom);
  const [filter, setFilter] = useRecoilState(tableFilterAtom);
  const [foldedState, setFolded] = useRecoilState(foldedSectionsAtom);
  const [recent, setRecent] = useRecoilState(recentFoldersAtom);
  const loader = useTableLoader();
  const showToast = useShowToast();
  // The folder chooser is open: the button waits for it.
  const [choosing, setChoosing] = useState(false);
  const searchRef = useRef(null);
  // Keys written since the filter was last set: they stay shown, so the user sees their new
  // mark, until the filter changes or another load is asked for.
  const [kept, setKept] = useState(NO_KEPT);

  // Reads the folder in the input; a failed load keeps the table of the last good one, puts
  // its folder back in the input and says why it failed.
  const loadFolder = () => {
    setKept(NO_KEPT);
    return loader.load(folderPath);
  };

  // A folder picked from the recent ones or the chooser: shown in the field, then loaded.
  const openFolder = (folder) => {
    setFolderPath(folder);
    setKept(NO_KEPT);
    return loader.load(folder);
  };

  const chooseFolder = () => {
    if (choosing) return;
    setChoosing(true);
    chooseFolderHandler()
      .then(
        (chosen) => {
          if (typeof chosen === 'string' && chosen !== '') openFolder(chosen);
        },
        (reason) => showToast(rejectionText(reason), { kind: 'error' }),
      )
      .finally(() => setChoosing(false));
  };

  const forgetFolder = (folder) =>
    forgetFolderHandler(folder).then(
      (folders) => setRecent(Array.isArray(folders) ? folders : []),
      (reason) => showToast(rejectionText(reason), { kind: 'error' }),
    );

  // The host remembers each folder that loads: the list is read at start and after each load.
  useEffect(() => {
    let current = true;
    recentFoldersHandler().then(
      (folders) => {
        // The same list as before keeps the one shown: each load asks, and a new list would draw
        // the view again, the table with it, just as the table is painted.
        const next = Array.isArray(folders) ? folders : [];
        if (current) setRecent((shown) => (sameFolders(shown, next) ? shown : next));
      },
      () => {}, // no list: the field works without it
    );
    return () => {
      current = false;
    };
  }, [tableLoads, setRecent]);

  const changeFilter = useCallback(
    (next) => {
      setKept(NO_KEPT);
      setFilter(next);
    },
    [setFilter],
  );
  const shownFolder = keyTable?.folder;
  const chooseSource = useCallback(
    (source) => {
      setKept(NO_KEPT);
      loader.chooseSource(shownFolder, source);
    },
    [loader, shownFolder],
  );
  const showMissing = useCallback((fileName) => changeFilter({ ...filter, show: showMissingIn(fileName) }), [changeFilter, filter]);
  const showProblems = useCallback((fileName) => changeFilter({ ...filter, show: showProblemsIn(fileName) }), [changeFilter, filter]);
  const keepWritten = useCallback(({ key }) => setKept((current) => new Set(current).add(key)), []);

  const shown = keyTable !== null && keyTable.files.length > 1;
  // Made again only when the keys or texts change, not when a write turns a mark; and only once
  // there is something to search for, as a table is drawn unsearched first.
  const searching = filter.search !== '';
  const index = useMemo(() => (keyTable && searching ? searchIndex(keyTable) : null), [keyTable?.keys, keyTable?.texts, searching]);
  const rows = useMemo(() => (keyTable ? filterRows(keyTable, index, filter, kept) : null), [keyTable, index, filter, kept]);
  // Sections, like the search index, change with the keys alone.
  const structure = useMemo(() => (keyTable ? tableSections(keyTable) : null), [keyTable?.keys, keyTable?.nested]);
  const owner = keyTable ? `${keyTable.folder}\n${keyTable.source}` : null;
  const folded = foldedState.owner === owner ? foldedState.prefixes : NONE_FOLDED;
  const flags = useMemo(() => (structure ? foldedFlags(structure, folded) : null), [structure, folded]);
  const entries = useMemo(() => (structure ? shownEntries(structure, rows, flags) : null), [structure, rows, flags]);
  const toggleSection = useCallback(
    (prefix) =>
      setFolded((current) => {
        const prefixes = new Set(current.owner === owner ? current.prefixes : NONE_FOLDED);
        if (prefixes.has(prefix)) prefixes.delete(prefix);
        else prefixes.add(prefix);
        return { owner, prefixes };
      }),
    [owner, setFolded],
  );
  const filterKey = keyTable ? `${shownChoice(keyTable, filter.show)}\n${filter.search}` : '';

  // The table of a load is in the DOM now; once it is on screen, the load is done.
  useLayoutEffect(() => {
    const load = keyTable ? loader.takeDrawing(keyTable) : null;
    if (!load) return;
    // What React took to make and commit the table's elements, apart from the engine's style,
    // layout and paint that follow.
    measure('keldrane:commit', load.committing, now());
    afterNextPaint(() => loadMeasures(load, now()));
  }, [keyTable, loader]);

  // Ctrl+F finds in the table: the cursor goes to the search field (not while a box is open).
  useEffect(() => {
    if (!shown) return undefined;
    const onKeyDown = (event) => {
      if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey || event.key.toLowerCase() !== 'f') return;
      if (document.querySelector('dialog[open]')) return;
      event.preventDefault();
      searchRef.current?.focus();
      searchRef.current?.select();
    };
    document.addEventListener('keydown', onKeyDown);
    return () => document.removeEventListener('keydown', onKeyDown);
  }, [shown]);

  return (
    <div id="App" className="home-view">
      <p>Home View</p>
      <div className="mt-10">
        <input
          type="text"
          placeholder="Type here the folder path"
          className="input input-bordered w-full max-w-xs mr-5"
          value={folderPath}
          onChange={(event) => setFolderPath(event.target.value)}
          onKeyDown={(event) => {
            if (event.key !== 'Enter' || event.nativeEvent.isComposing) return;
            event.preventDefault();
            loadFolder();
          }}
        />
        <button type="button" className="btn btn-outline mr-5" disabled={choosing} onClick={chooseFolder}>
          Choose folder…
        </button>
        <button className="btn btn-outline btn-primary" onClick={loadFolder}>
          Add Folder
        </button>
      </div>
      <RecentFolders folders={recent} onOpen={openFolder} onForget={forgetFolder} />
      {loadError && (
        <div className="mt-5 flex justify-center">
          <div role="alert" className="alert alert-error w-fit">
            <span>
              Could not load the folder &quot;{loadError.path}&quot;: {loadError.reason}
              {keyTable !== null && ` ${stillShownText(keyTable.folder, loadError.path)}`}
            </span>
          </div>
        </div>
      )}
      <div className="home-table">
        {shown && (
          <>
            <TableFilterBar
              ref={searchRef}
              table={keyTable}
              filter={filter}
              shownCount={rows.length}
              onChange={changeFilter}
              onSource={chooseSource}
            />
            <KeyTable
              table={keyTable}
              entries={entries}
              structure={structure}
              folded={folded}
              filterKey={filterKey}
              onShowMissing={showMissing}
              onShowProblems={showProblems}
              onToggleSection={toggleSection}
              onWritten={keepWritten}
            />
            <div className="add-translation-button flex w-full p-2 justify-center">
              <Link to={addViewPath(keyTable.folder)} className="underline cursor-pointer">
                Add new Translation
              </Link>
            </div>
          </>
        )}
        {keyTable !== null && <FolderNotes table={keyTable} />}
      </div>
    </div>
  );
}
