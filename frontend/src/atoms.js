import { atom } from 'recoil';

// The key table of the last successful load (see tableModel.js), or null before one.
export const keyTable = atom({
  key: 'keyTable',
  default: null,
});

// The text of the home view's folder input; every call uses it.
export const folderPath = atom({
  key: 'folderPath',
  default: '',
});

// Why the last load failed ({ path, reason }), or null once a load succeeds.
export const loadError = atom({
  key: 'loadError',
  default: null,
});

// The host's answer to the last write, shown for a few seconds: { id, text, kind }.
export const toastMessage = atom({
  key: 'toastMessage',
  default: null,
});
