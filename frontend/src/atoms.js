import { atom } from 'recoil';

// Records of the last successful load, in the host's order.
export const langFile = atom({
  key: 'langFile',
  default: [{ FileContent: '', FileName: '' }],
});

// The parsed English file of the last successful load.
export const langKey = atom({
  key: 'langKey',
  default: [''],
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

// Which keys each file of the last successful load holds, computed once per load:
// { records, keys, rows, byName }: rows are the key object's [key, value] pairs in its order,
// byName maps a FileName to a Uint8Array over those rows
// (1 for a file whose text contains the row's key), for the first record of that name.
export const presence = atom({
  key: 'presence',
  default: null,
});
