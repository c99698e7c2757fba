import { useLayoutEffect, useRef } from 'react';
import { Link } from 'react-router-dom';
import { useRecoilState, useSetRecoilState } from 'recoil';
import {
  folderPath as folderPathAtom,
  langFile as langFileAtom,
  langKey as langKeyAtom,
  loadError as loadErrorAtom,
  presence as presenceAtom,
} from './atoms.js';
import { addFolderHandler, rejectionText } from './host.js';
import { lastSegment } from './lang.js';
import { readRecords } from './load.js';
import { afterNextPaint, measure, now } from './timing.js';
import KeyTable from './KeyTable.jsx';

export default function HomeView() {
  const [langFile, setLangFile] = useRecoilState(langFileAtom);
  const [langKey, setLangKey] = useRecoilState(langKeyAtom);
  const [folderPath, setFolderPath] = useRecoilState(folderPathAtom);
  const [loadError, setLoadError] = useRecoilState(loadErrorAtom);

  const setPresence = useSetRecoilState(presenceAtom);

  // Answers are applied as if in the order they arrived, although a large folder finishes its
  // reading later than a small one that arrived after it: a reading is dropped once a later
  // one has been shown, and shown without clearing the alert of a later failure.
  const order = useRef({ arrived: 0, shown: 0, failed: 0 });
  // The load whose table is about to be drawn: its times, for the measures once painted.
  const drawing = useRef(null);

  // Reads the folder in the input; a failed load keeps the table of the last
  // good one and says why it failed.
  const loadFolder = () => {
    const path = folderPath;
    const pressed = now();
    const fail = (ticket, reason) => {
      order.current.failed = Math.max(order.current.failed, ticket);
      if (ticket > order.current.shown) setLoadError({ path, reason });
    };
    return addFolderHandler(path).then(
      (records) =>
        new Promise((resolve) => {
          const ticket = ++order.current.arrived;
          readRecords(records, {
            stale: () => ticket < order.current.shown,
            done: (outcome) => {
              resolve();
              if (outcome.reason !== undefined) {
                fail(ticket, outcome.reason);
                return;
              }
              if (ticket < order.current.shown) return;
              order.current.shown = ticket;
              drawing.current = { records, pressed, committing: now() };
              setLangKey(outcome.keys);
              setLangFile(records);
              setPresence(outcome.presence);
              if (order.current.failed < ticket) setLoadError(null);
            },
          });
        }),
      (reason) => fail(++order.current.arrived, rejectionText(reason)),
    );
  };

  // The table of a load is in the DOM now; once it is on screen, the load is done.
  useLayoutEffect(() => {
    const load = drawing.current;
    if (!load || load.records !== langFile) return;
    drawing.current = null;
    afterNextPaint(() => {
      const painted = now();
      measure('keldrane:draw', load.committing, painted);
      measure('keldrane:load', load.pressed, painted);
    });
  }, [langFile]);

  return (
    <div id="App">
      <p>Home View</p>
      <div className="mt-10">
        <input
          type="text"
          placeholder="Type here the folder path"
          className="input input-bordered w-full max-w-xs mr-5"
          value={folderPath}
          onChange={(event) => setFolderPath(event.target.value)}
        />
        <button className="btn btn-outline btn-primary" onClick={loadFolder}>
          Add Folder
        </button>
      </div>
      {loadError && (
        <div className="mt-5 flex justify-center">
          <div role="alert" className="alert alert-error w-fit">
            <span>
              Could not load the folder &quot;{loadError.path}&quot;: {loadError.reason}
            </span>
          </div>
        </div>
      )}
      <div>
        {langFile.length > 1 && (
          <>
            <KeyTable lang={langFile} keys={langKey} onAdd={loadFolder} />
            <div className="add-translation-button flex absolute bottom-0 w-full p-2 justify-center">
              <Link to={`/add-translation/${lastSegment(folderPath)}`} className="underline cursor-pointer">
                Add new Translation
              </Link>
            </div>
          </>
        )}
      </div>
    </div>
  );
}
