import { useRef } from 'react';
import { Link, useNavigate, useParams } from 'react-router-dom';
import { useRecoilValue } from 'recoil';
import { folderPath as folderPathAtom } from './atoms.js';
import { addTranslationHandler } from './host.js';
import { useShowToast } from './toast.jsx';

export default function AddTranslationView() {
  const { id } = useParams();
  const folderPath = useRecoilValue(folderPathAtom);
  const navigate = useNavigate();
  const showToast = useShowToast();
  const keyRef = useRef(null);
  const cellsRef = useRef(null);

  const handleAdd = () => {
    if (!keyRef.current || !cellsRef.current || !id) return;
    addTranslationHandler(cellsRef.current.value, folderPath, keyRef.current.value)
      .then((message) => {
        showToast(message);
        navigate('/');
      })
      // A rejected call leaves the view as it is.
      .catch(() => {});
  };

  return (
    <div id="AboutView">
      <h2 className="font-bold mt-7">Add new translation to: {id}</h2>
      <Link to="/">Back</Link>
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
      <button className="btn btn-outline btn-primary mt-5" onClick={handleAdd}>
        Add Translation
      </button>
    </div>
  );
}
