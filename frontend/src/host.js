// Thin calls to the host's bound methods. The shell publishes them under
// window.keldrane.App; each returns a promise with the method's decoded result.
// Arguments are passed on exactly as given, but for an operation on keys, sent as JSON text.

function call(method, args) {
  try {
    return window.keldrane.App[method](...args);
  } catch (error) {
    // Outside the shell (no binding) the call fails like a rejected one.
    return Promise.reject(error);
  }
}

// The key table of a folder (see tableModel.js), worked out by the host, its rows the leaves of
// the language file named `source`; "" leaves the choice to the host, which remembers the last one
// asked for each folder.
export function readKeyTableHandler(folderPath, source = '') {
  return call('ReadKeyTableHandler', [folderPath, source]);
}

// Where a new key would go in the folder's files: { path, place }, the key as a path text and a
// sentence such as "inside el › upload"; rejected with the reason when it can go nowhere.
export function placeKeyHandler(key, folderPath) {
  return call('PlaceKeyHandler', [key, folderPath]);
}

// The folders that loaded lately, most recent first; the host keeps them across starts.
export function recentFoldersHandler() {
  return call('RecentFoldersHandler', []);
}

// Takes a folder off the recent ones; answers the list as it now stands.
export function forgetFolderHandler(folder) {
  return call('ForgetFolderHandler', [folder]);
}

// The desktop's folder chooser: the chosen folder's path, or "" when the user cancelled.
export function chooseFolderHandler() {
  return call('ChooseFolderHandler', []);
}

// The folder given on the command line, or null.
export function startFolderHandler() {
  return call('StartFolderHandler', []);
}

export function addSingleTranslationHandler(translation, filePath, key) {
  return call('AddSingleTranslationHandler', [translation, filePath, key]);
}

export function addTranslationHandler(cells, folderPath, key) {
  return call('AddTranslationHandler', [cells, folderPath, key]);
}

// The file's current value for a key: { value } when the box may edit it, or
// { text, reason } when it may only show it.
export function readTranslationHandler(filePath, key) {
  return call('ReadTranslationHandler', [filePath, key]);
}

// `shown` is the text the box showed and the user changed: the host writes only while the
// file still holds it.
export function editTranslationHandler(value, filePath, key, shown) {
  return call('EditTranslationHandler', [value, filePath, key, shown]);
}

// What a paste of spreadsheet rows would write, worked out by the host; writes nothing.
export function previewTranslationsHandler(pasted, folderPath) {
  return call('PreviewTranslationsHandler', [pasted, folderPath]);
}

// The same preview holding the rows `rows` ("first count") of a long paste, as it is scrolled.
export function previewRowsHandler(pasted, folderPath, rows) {
  return call('PreviewRowsHandler', [pasted, folderPath, rows]);
}

export function addTranslationsHandler(pasted, folderPath) {
  return call('AddTranslationsHandler', [pasted, folderPath]);
}

// The problems `text` would have as the translation of `key` in the file at `filePath`, checked
// against the table's source file named `source`: { problems: [{ kind, reason }], meant }, where
// `meant` says that the key's text is marked to read as the source does. Writes nothing.
export function translationProblemsHandler(filePath, source, key, text) {
  return call('TranslationProblemsHandler', [filePath, source, key, text]);
}

// Marks the file's text of `key` as meant to read as the source does, once the user says yes in
// the host's dialog; answers what happened, as a write does.
export function markMeantHandler(filePath, key) {
  return call('MarkMeantHandler', [filePath, key]);
}

// Takes that mark off again, so the text is checked like any other.
export function unmarkMeantHandler(filePath, key) {
  return call('UnmarkMeantHandler', [filePath, key]);
}

// What an operation on keys (see keyOperations.js) would change in every language file of the
// folder, worked out by the host; writes nothing. Answers { question, files: [{ name, lines:
// [{ change: '-' | '+', line, text }] }], fileCount, keyCount, previewed }, or is rejected with why
// the operation cannot be done. The operation goes as JSON text, the one form the binding takes.
export function previewKeyOperationHandler(folderPath, operation) {
  return call('PreviewKeyOperationHandler', [folderPath, JSON.stringify(operation)]);
}

// Does the operation once the user says yes in the host's dialog; `previewed` is the preview's
// own, so that the host writes only what the user saw. Answers what happened, as a write does.
export function keyOperationHandler(folderPath, operation, previewed) {
  return call('KeyOperationHandler', [folderPath, JSON.stringify(operation), previewed]);
}

export function undoHandler() {
  return call('UndoHandler', []);
}

// The names of the folder's files that changed on disk, once some did (a burst of changes is
// one answer), leaving out the page's own writes; [] after a quiet while.
export function folderChangesHandler(folder) {
  return call('FolderChangesHandler', [folder]);
}

// The last write that "Undo" can still reverse, also one made before Keldrane was closed:
// {folder, files}, or null.
export function lastWriteHandler() {
  return call('LastWriteHandler', []);
}

// The text of a rejection: the host rejects with its error text.
export function rejectionText(reason) {
  if (typeof reason === 'string') return reason;
  if (reason instanceof Error) return reason.message;
  if (reason && typeof reason.message === 'string') return reason.message;
  return String(reason);
}
