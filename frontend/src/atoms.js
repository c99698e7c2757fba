import { atom } from 'recoil';

// The key table of the last successful load (see tableModel.js) and `folder`, the path it was
// loaded from, or null before one. Every write and reload goes to that folder: the input's text
// may have been changed since, and the table on screen is what the user acts on.
export const keyTable = atom({
  key: 'keyTable',
  default: null,
});

// How many loads of a key table have succeeded: a load that answers the table already shown
// leaves `keyTable` as it is, and the host's list of recent folders changes all the same.
export const tableLoads = atom({
  key: 'tableLoads',
  default: 0,
});

// The text of the home view's folder input; only "Add Folder" reads it.
export const folderPath = atom({
  key: 'folderPath',
  default: '',
});

// The folders that loaded lately as the host lists them, most recent first; null until asked.
export const recentFolders = atom({
  key: 'recentFolders',
  default: null,
});

// Why the last load failed ({ path, reason }), or null once a load succeeds.
export const loadError = atom({
  key: 'loadError',
  default: null,
});

// The rows the key table shows: `search`, the text to find in keys and English texts, and
// `show`, the "Show" choice (see tableFilter.js). Kept while the user moves between the views.
export const tableFilter = atom({
  key: 'tableFilter',
  default: { search: '', show: 'all' },
});

// The host's answer to the last write, shown for a few seconds: { id, text, kind, undo }, where
// `undo` is the folder of a successful write that "Undo" may reverse, or null.
export const toastMessage = atom({
  key: 'toastMessage',
  default: null,
});

// The sections of the key table the user folded: `prefixes` of the table named `owner` (its
// folder and source file). Kept while the user moves between the views and through reloads.
export const foldedSections = atom({
  key: 'foldedSections',
  default: { owner: null, prefixes: new Set() },
});

// The last change on disk to the shown folder: { id, folder, names } (names relative to the
// folder, "" for the folder itself), for an open box to look whether its own value changed.
export const diskChange = atom({
  key: 'diskChange',
  default: null,
});
