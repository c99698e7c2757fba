import { useCallback, useEffect, useState } from 'react';
import { useRecoilState, useSetRecoilState } from 'recoil';
import { toastMessage } from './atoms.js';
import { rejectionText, undoHandler } from './host.js';
import { useTableLoader } from './tableLoader.jsx';

export const SUCCESS_TEXT = 'Your translations have been added to all the files.';
export const CHANGED_TEXT = 'Your translation has been changed.';
export const UNDONE_TEXT = 'Your last change has been undone.';
export const DECLINED_TEXT = 'Enter your translations here 👇';
export const TOAST_MILLISECONDS = 4000;
// The word for a write that a new run can still undo.
export const resumedUndoText = (files) =>
  `Your last change (${files === 1 ? '1 file' : `${files} files`}) can still be undone.`;
// How long a successful write can be undone from its toast.
export const UNDO_MILLISECONDS = 10000;

// The answers of a write that changed files: the one write that "Undo" reverses.
const WRITTEN_TEXTS = new Set([SUCCESS_TEXT, CHANGED_TEXT]);

// How a message text of the host reads: every failure starts with "Error".
export function toastKind(text) {
  if (text.startsWith('Error')) return 'error';
  if (WRITTEN_TEXTS.has(text) || text === UNDONE_TEXT) return 'success';
  return 'info';
}

export const isWritten = (text) => WRITTEN_TEXTS.has(text);

// What a write that happened did, in the page's words: the host's answer is the same for every
// write, and only the page knows which key went to which files.
const counted = (count, one, many) => `${count} ${count === 1 ? one : many}`;
export const filledText = (key, fileName) => `Added ${key} to ${fileName}`;
export const addedText = (key, files) => `Added ${key} to ${counted(files, 'file', 'files')}`;
export const pastedText = (keys, files) => `Added ${counted(keys, 'key', 'keys')} to ${counted(files, 'file', 'files')}`;
export const changedText = (key, fileName) => `Changed ${key} in ${fileName}`;
// The host's own answers to a mark that a text is meant to read as the source does, and to
// taking that mark off: written to the folder, so undone like any write.
export const meantText = (key, fileName) => `Marked ${key} in ${fileName} as meant`;
export const checkedAgainText = (key, fileName) => `${key} in ${fileName} is checked again`;

const alertClass = {
  success: 'alert alert-success',
  info: 'alert alert-info',
  error: 'alert alert-error',
};

let nextToastId = 1;

// Returns a function that shows a message text in the toast. The answer of a write into
// `undoFolder` that changed files offers "Undo", and so does any text said to be `undoable`;
// `kind` overrides how the text reads (a rejection of the call is an error whatever its words).
// `written` is shown instead of the host's text when that text says the write happened; the
// host's text alone decides how the toast reads and whether it offers "Undo".
export function useShowToast() {
  const setToast = useSetRecoilState(toastMessage);
  return useCallback(
    (text, { undoFolder = null, kind = null, undoable = false, written = null } = {}) => {
      if (typeof text !== 'string' || text === '') return;
      const done = isWritten(text);
      const undo = undoFolder !== null && (undoable || done) ? undoFolder : null;
      const shown = done && typeof written === 'string' && written !== '' ? written : text;
      setToast({ id: nextToastId++, text: shown, kind: kind ?? toastKind(text), undo });
    },
    [setToast],
  );
}

// A key press that means "undo" outside a text field, where it undoes the typing instead.
function isUndoKey(event) {
  if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey || event.key.toLowerCase() !== 'z') return false;
  const target = event.target;
  if (!(target instanceof Element)) return true;
  return !target.closest('input, textarea, select, [contenteditable=""], [contenteditable="true"]');
}

// Drawn above the routes, so a message outlives the move back to the home view. It sits in
// the bottom corner and lets clicks through, except on its "Undo" button, so it never hides the
// folder input's button.
export default function Toast() {
  const [toast, setToast] = useRecoilState(toastMessage);
  const showToast = useShowToast();
  const loader = useTableLoader();
  const [undoing, setUndoing] = useState(false);

  useEffect(() => {
    if (!toast) return undefined;
    const timer = setTimeout(
      () => setToast((current) => (current && current.id === toast.id ? null : current)),
      toast.undo !== null ? UNDO_MILLISECONDS : TOAST_MILLISECONDS,
    );
    return () => clearTimeout(timer);
  }, [toast, setToast]);

  const undo = useCallback(() => {
    if (!toast || toast.undo === null || undoing) return;
    const folder = toast.undo;
    setUndoing(true);
    undoHandler()
      .then(
        (message) => {
          showToast(message);
          // Whatever the answer, the table shows the files as they now are.
          loader.refresh(folder);
        },
        (reason) => showToast(rejectionText(reason), { kind: 'error' }),
      )
      .finally(() => setUndoing(false));
  }, [toast, undoing, showToast, loader]);

  useEffect(() => {
    if (!toast || toast.undo === null) return undefined;
    const onKeyDown = (event) => {
      if (!isUndoKey(event)) return;
      event.preventDefault();
      undo();
    };
    document.addEventListener('keydown', onKeyDown);
    return () => document.removeEventListener('keydown', onKeyDown);
  }, [toast, undo]);

  if (!toast) return null;
  return (
    <div className="toast toast-bottom toast-end mb-12 pointer-events-none">
      {/* One element per message, so that each message is a new notice for whoever watches. */}
      <div key={toast.id} role="status" className={alertClass[toast.kind]}>
        <span>{toast.text}</span>
        {toast.undo !== null && (
          <button type="button" className="btn btn-sm pointer-events-auto" disabled={undoing} onClick={undo}>
            Undo
          </button>
        )}
      </div>
    </div>
  );
}
