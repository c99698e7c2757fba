import { useEffect } from 'react';
import { useRecoilState, useSetRecoilState } from 'recoil';
import { toastMessage } from './atoms.js';

export const SUCCESS_TEXT = 'Your translations have been added to all the files.';
export const DECLINED_TEXT = 'Enter your translations here 👇';
export const TOAST_MILLISECONDS = 4000;

// How a message text of the host reads: every failure starts with "Error".
export function toastKind(text) {
  if (text.startsWith('Error')) return 'error';
  if (text === SUCCESS_TEXT) return 'success';
  return 'info';
}

const alertClass = {
  success: 'alert alert-success',
  info: 'alert alert-info',
  error: 'alert alert-error',
};

let nextToastId = 1;

// Returns a function that shows a message text of the host in the toast.
export function useShowToast() {
  const setToast = useSetRecoilState(toastMessage);
  return (text) => {
    if (typeof text !== 'string' || text === '') return;
    setToast({ id: nextToastId++, text, kind: toastKind(text) });
  };
}

// Drawn above the routes, so a message outlives the move back to the home view. It sits in
// the bottom corner and lets clicks through, so it never hides the folder input's button.
export default function Toast() {
  const [toast, setToast] = useRecoilState(toastMessage);

  useEffect(() => {
    if (!toast) return undefined;
    const timer = setTimeout(() => {
      setToast((current) => (current && current.id === toast.id ? null : current));
    }, TOAST_MILLISECONDS);
    return () => clearTimeout(timer);
  }, [toast, setToast]);

  if (!toast) return null;
  return (
    <div className="toast toast-bottom toast-end mb-12 pointer-events-none">
      <div role="status" className={alertClass[toast.kind]}>
        <span>{toast.text}</span>
      </div>
    </div>
  );
}
