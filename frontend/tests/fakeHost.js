import { vi } from 'vitest';

export const SUCCESS = 'Your translations have been added to all the files.';

// A stand-in for the host's bound methods, kept to what the page sees of them.
// `folders` maps a folder path to the list the host answers with (null for an empty
// folder); an unknown path is rejected with the host's kind of error text. A single
// translation is written into the folder's record the way the host writes it: as the
// file's second line. `log` records every call in the order it was made.
export function installFakeHost({ folders = {}, writeAnswer = SUCCESS } = {}) {
  const log = [];
  const App = {
    AddFolderHandler: vi.fn((path) => {
      log.push(['AddFolderHandler', path]);
      if (Object.hasOwn(folders, path)) return Promise.resolve(structuredClone(folders[path]));
      return Promise.reject(`open ${path}: no such file or directory`);
    }),
    AddSingleTranslationHandler: vi.fn((translation, filePath, key) => {
      log.push(['AddSingleTranslationHandler', translation, filePath, key]);
      if (writeAnswer === SUCCESS) {
        const cut = filePath.lastIndexOf('/');
        const file = folders[filePath.slice(0, cut)]?.find((r) => r.FileName === filePath.slice(cut + 1));
        if (file) {
          const lineEnd = file.FileContent.indexOf('\n') + 1;
          const line = `${key}:'${translation}',\n`;
          file.FileContent = file.FileContent.slice(0, lineEnd) + line + file.FileContent.slice(lineEnd);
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

// A language file's text as the host returns it: its first "export default" removed.
export function langText(entries) {
  const lines = entries.map(([key, value]) => `  ${key}: '${value}',`);
  return ` {\n${lines.join('\n')}\n}\n`;
}

export const record = (FileName, FileContent) => ({ FileName, FileContent });
