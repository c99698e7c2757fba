import { useEffect, useRef } from 'react';
import { useRecoilValue } from 'recoil';
import { folderPath } from './atoms.js';
import { addSingleTranslationHandler, readKeyTableHandler } from './host.js';
import { useShowToast } from './toast.jsx';

export default function TranslationModal({ modalInfoProp, onClose, onAdd }) {
  const path = useRecoilValue(folderPath);
  const dialogRef = useRef(null);
  const inputRef = useRef(null);
  const showToast = useShowToast();

  // Each new dialog state that asks for the dialog shows it once.
  useEffect(() => {
    const dialog = dialogRef.current;
    if (modalInfoProp.isOpen && dialog && !dialog.open) {
      dialog.showModal();
    }
  }, [modalInfoProp]);

  const handleAdd = () => {
    const text = inputRef.current.value;
    if (text === '') return;
    addSingleTranslationHandler(text, `${path}/${modalInfoProp.fileLang}`, modalInfoProp.key.keyValue)
      .then((message) => {
        showToast(message);
        return readKeyTableHandler(path);
      })
      .then(() => onAdd())
      // A rejected call leaves the page as it is.
      .catch(() => {});
  };

  return (
    <div className="overflow-x-auto">
      <dialog id="my_modal_1" className="modal" ref={dialogRef}>
        <div className="modal-box">
          <h3 className="font-bold text-lg">{modalInfoProp.key.keyValue}</h3>
          <p>
            Would you like to provide a translation for this key in the {modalInfoProp.fileLang} file ?
          </p>
          <p className="py-4">
            English Translation is:{' '}
            <span className="font-bold">{modalInfoProp.key.value}</span>
          </p>
          <input type="text" ref={inputRef} />
          <div className="modal-action justify-center">
            <form method="dialog">
              <button className="btn mr-5" onClick={handleAdd}>
                Add
              </button>
              <button className="btn" onClick={onClose}>
                Cancel
              </button>
            </form>
          </div>
        </div>
      </dialog>
    </div>
  );
}
