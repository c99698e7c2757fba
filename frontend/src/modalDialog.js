import { useLayoutEffect, useRef } from 'react';

// A <dialog> shown as a modal while there is a `request`, and closed when there is none. Shown
// before the box's own effects run, so that its field can take the keyboard. Escape in the
// browser asks the dialog to cancel: the box decides (it stays while a write is out) through
// `cancelRef`, and closes through its own state.
export function useModalDialog(request) {
  const dialogRef = useRef(null);
  const cancelRef = useRef(null);

  useLayoutEffect(() => {
    const dialog = dialogRef.current;
    if (!dialog) return;
    if (request && !dialog.open) dialog.showModal();
    if (!request && dialog.open) dialog.close();
  }, [request]);

  const onCancel = (event) => {
    event.preventDefault();
    cancelRef.current?.();
  };

  return { dialogRef, cancelRef, onCancel };
}
