import { useLayoutEffect, useRef } from 'react';
import { Link } from 'react-router-dom';
import { useRecoilState } from 'recoil';
import { folderPath as folderPathAtom, keyTable as keyTableAtom, loadError as loadErrorAtom } from './atoms.js';
import { readKeyTableHandler, rejectionText } from './host.js';
import { lastSegment } from './lang.js';
import { tableFromAnswer } from './tableModel.js';
import { afterNextPaint, measure, now } from './timing.js';
import KeyTable from './KeyTable.jsx';

export default function HomeView() {
  const [keyTable, setKeyTable] = useRecoilState(keyTableAtom);
  const [folderPath, setFolderPath] = useRecoilState(folderPathAtom);
  const [loadError, setLoadError] = useRecoilState(loadErrorAtom);

  // Loads are numbered as they are started, and the one started last wins: the host answers
  // them in the order it finishes them, so an answer older than one already shown is dropped,
  // and an older success never clears the alert of a newer failure.
  const order = useRef({ started: 0, shown: 0, failed: 0 });
  // The load whose table is about to be drawn: its times, for the measures once painted.
  const drawing = useRef(null);

  // Reads the folder in the input; a failed load keeps the table of the last good one and
  // says why it failed.
  const loadFolder = () => {
    const path = folderPath;
    const pressed = now();
    const ticket = ++order.current.started;
    const fail = (reason) => {
      if (ticket < Math.max(order.current.shown, order.current.failed)) return;
      order.current.failed = ticket;
      setLoadError({ path, reason });
    };
    return readKeyTableHandler(path).then(
      (answer) => {
        if (ticket < order.current.shown) return;
        let table;
        try {
          table = tableFromAnswer(answer);
        } catch (error) {
          fail(error.message);
          return;
        }
        order.current.shown = ticket;
        drawing.current = { table, pressed, committing: now() };
        setKeyTable(table);
        if (order.current.failed < ticket) setLoadError(null);
      },
      (reason) => fail(rejectionText(reason)),
    );
  };

  // The table of a load is in the DOM now; once it is on screen, the load is done.
  useLayoutEffect(() => {
    const load = drawing.current;
    if (!load || load.table !== keyTable) return;
    drawing.current = null;
    afterNextPaint(() => {
      const painted = now();
      measure('keldrane:draw', load.committing, painted);
      measure('keldrane:load', load.pressed, painted);
    });
  }, [keyTable]);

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
        {keyTable !== null && keyTable.files.length > 1 && (
          <>
            <KeyTable table={keyTable} onAdd={loadFolder} />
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
