import { useRef, useState } from 'react';
import { Link, useNavigate, useParams } from 'react-router-dom';
import { useRecoilValue } from 'recoil';
import { keyTable as keyTableAtom } from './atoms.js';
import { addTranslationHandler, addTranslationsHandler, rejectionText } from './host.js';
import { useTableLoader } from './tableLoader.jsx';
import { DECLINED_TEXT, isWritten, useShowToast } from './toast.jsx';
import PasteRows from './PasteRows.jsx';

// Adds new keys to every language of the folder whose table the home view shows: one row in
// the form, or many rows pasted from a spreadsheet.
export default function AddTranslationView() {
  const { id } = useParams();
  const table = useRecoilValue(keyTableAtom);
  // The folder on screen, never the input's text: what the user saw is what is written.
  const folder = table ? table.folder : null;
  const navigate = useNavigate();
  const showToast = useShowToast();
  const loader = useTableLoader();
  const keyRef = useRef(null);
  const cellsRef = useRef(null);
  // A write is out (its confirmation dialog is open): no button starts another.
  const [pending, setPending] = useState(false);

  const failed = (reason) => {
    setPending(false);
    showToast(rejectionText(reason), { kind: 'error' });
    return false;
  };

  const handleAdd = () => {
    if (!keyRef.current || !cellsRef.current || !id || folder === null || pending) return;
    setPending(true);
    addTranslationHandler(cellsRef.current.value, folder, keyRef.current.value).then((message) => {
      showToast(message, { undoFolder: folder });
      if (message !== DECLINED_TEXT) loader.refresh(folder);
      navigate('/');
    }, failed);
  };

  const addMany = (pasted) => {
    if (folder === null || pending) return Promise.resolve(false);
    setPending(true);
    return addTranslationsHandler(pasted, folder).then((message) => {
      showToast(message, { undoFolder: folder });
      if (message !== DECLINED_TEXT) loader.refresh(folder);
      if (isWritten(message)) {
        navigate('/');
        return true;
      }
      setPending(false);
      return false;
    }, failed);
  };

  return (
    <div id="AboutView">
      <h2 className="font-bold mt-7">Add new translation to: {id}</h2>
      <Link to="/">Back</Link>
      {folder !== null ? (
        <p className="add-folder mt-2">
          Folder: <span className="font-bold">{folder}</span>
        </p>
      ) : (
        <p className="add-folder mt-2">No folder is loaded: load one in the home view first.</p>
      )}
      <div className="mt-10">
        <input
          type="text"
          placeholder="Type here the new translation key"
          className="input input-bordered w-full max-w-xs mr-5"
          ref={keyRef}
        />
      </div>
      <div className="mt-2">
        <input
          type="text"
          placeholder="Type here the translation from Excel"
          className="input input-bordered w-full max-w-xs mr-5"
          ref={cellsRef}
        />
      </div>
      <button className="btn btn-outline btn-primary mt-5" disabled={pending || folder === null} onClick={handleAdd}>
        Add Translation
      </button>
      <PasteRows folder={folder} busy={pending} onAdd={addMany} />
    </div>
  );
}
