import { vi } from 'vitest';

export const SUCCESS = 'Your translations have been added to all the files.';

// A stand-in for the host's bound methods, kept to what the page sees of them.
// `folders` maps a folder path to the key table the host answers for it (see `keyTable`);
// an unknown path is rejected with the host's kind of error text. A single translation
// that succeeds takes its key off the file's missing rows, as a reading of the written file
// would. `log` records every call in the order it was made.
export function installFakeHost({ folders = {}, writeAnswer = SUCCESS } = {}) {
  const log = [];
  const App = {
    ReadKeyTableHandler: vi.fn((path) => {
      log.push(['ReadKeyTableHandler', path]);
      if (Object.hasOwn(folders, path)) return Promise.resolve(structuredClone(folders[path]));
      return Promise.reject(`open ${path}: no such file or directory`);
    }),
    AddFolderHandler: vi.fn((path) => {
      log.push(['AddFolderHandler', path]);
      return Promise.reject(`the page has no use for AddFolderHandler (${path})`);
    }),
    AddSingleTranslationHandler: vi.fn((translation, filePath, key) => {
      log.push(['AddSingleTranslationHandler', translation, filePath, key]);
      if (writeAnswer === SUCCESS) {
        const cut = filePath.lastIndexOf('/');
        const table = folders[filePath.slice(0, cut)];
        const file = table?.files.find((f) => f.name === filePath.slice(cut + 1));
        if (file) {
          const row = table.keys.indexOf(key);
          file.missing = file.missing.filter((missing) => missing !== row);
        }
      }
      return Promise.resolve(writeAnswer);
    }),
    AddTranslationHandler: vi.fn((cells, folderPath, key) => {
      log.push(['AddTranslationHandler', cells, folderPath, key]);
      return Promise.resolve(writeAnswer);
    }),
    AddConfigurationHandler: vi.fn(() => Promise.resolve('')),
    DowloadConfigHandler: vi.fn(() => Promise.resolve('')),
  };
  window.keldrane = { App };
  return { App, log, folders };
}

// A promise whose outcome the test decides.
export function deferred() {
  let resolve;
  let reject;
  const promise = new Promise((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

// The host's key table answer: `rows` the English [key, text] pairs in row order; `files` one
// [name, keys it lacks, reason] per file in the host's order, read as text when a reason is given.
export function keyTable(rows, files) {
  const keys = rows.map(([key]) => key);
  return {
    keys,
    texts: rows.map(([, text]) => text),
    files: files.map(([name, lacking = [], reason]) => {
      const missing = lacking.map((key) => {
        const row = keys.indexOf(key);
        if (row < 0) throw new Error(`no row for ${key}`);
        return row;
      });
      missing.sort((a, b) => a - b);
      return reason === undefined ? { name, read: 'object', missing } : { name, read: 'text', reason, missing };
    }),
  };
}
