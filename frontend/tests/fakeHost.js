import { vi } from 'vitest';
import { pathLabel, pathText, splitPath } from '../src/keyPath.js';

export const SUCCESS = 'Your translations have been added to all the files.';
export const CHANGED = 'Your translation has been changed.';
export const UNDONE = 'Your last change has been undone.';
export const DECLINED = 'Enter your translations here 👇';
export const NOTHING_TO_UNDO = 'Error undoing: there is no change to undo';

// A stand-in for the host's bound methods, kept to what the page sees of them.
//
// `folders` maps a folder path to the key table the host answers for it (see `keyTable`), or to a
// function of the source file asked for ("" for the host's own choice) that answers the table or
// throws the text of a rejection; an unknown path is rejected with the host's kind of error text.
// Like the host, the fake remembers the source last asked for each folder and uses it when asked
// for "". `values` maps a file path to the
// values its keys hold ({ key: value }; a value that is not a text cannot be edited). `languages`
// are the configuration's language codes. A write that succeeds changes the folders and values as
// reading the written files would, and can be undone once. `log` records every call in order.
// `writeAnswer` is what every write answers in place of success (a refusal, a "NO" in the dialog).
// `recent` is the host's list of recent folders, most recent first; each folder that loads goes
// to its front, as the host keeps it. `choose` answers the folder chooser (a path, "" for a cancel,
// or a promise); `startFolder` is the command line's folder or null. `lastWrite` ({folder, files})
// is a write of an earlier run that can still be undone; undoing it leaves the folders as given.
//
// `check(english, text)` finds the problems of a translation ([{ kind, reason }], see `checkText`):
// given, every table read carries the problems of each present text of the files other than the
// source (their values as `values` holds them), and `meant` keys (a file path to the keys marked
// as meant to read as the source does) lose their `identical` problem. Without it, tables carry
// the problems they were given and every text checks clean. `checks` records the checks the page
// asks for (kept out of `log`: the box asks as the user types). A mark and its removal answer
// `markAnswer` when given, else `writeAnswer`, else their success.
//
// Operations on keys (rename, move, delete; see keyOperations.js) are previewed and done on the
// folder's table as the host would: a preview lists each file holding a key with its lines, as
// if each file held one member per line in row order after an opening line; one names its own
// `previewed`, which the operation must bring back. They answer `writeAnswer` when given.
// The problems of each file of a table answer as the host writes them (see tableModel.js): each
// problem's row, and the index of its kind and reason among the distinct ones. Problems given in
// another form are passed on as they are, for the page to refuse.
function problemsByColumns(answer) {
  if (!answer || !Array.isArray(answer.files)) return answer;
  for (const file of answer.files) {
    const given = file?.problems;
    if (!Array.isArray(given) || !given.every((entry) => entry !== null && typeof entry === 'object' && 'row' in entry)) continue;
    const index = new Map();
    const distinct = [];
    const found = given.map(({ kind, reason }) => {
      const id = JSON.stringify([kind, reason]);
      if (!index.has(id)) {
        index.set(id, distinct.length);
        distinct.push({ kind, reason });
      }
      return index.get(id);
    });
    file.problems = { rows: given.map((entry) => entry.row), found, distinct };
  }
  return answer;
}

export function installFakeHost({
  folders = {},
  values = {},
  languages = ['en_US', 'de_DE', 'fr_FR'],
  writeAnswer = null,
  recent = [],
  choose = '',
  startFolder = null,
  lastWrite = null,
  check = null,
  meant = {},
  markAnswer = null,
} = {}) {
  const log = [];
  const checks = [];
  const marks = Object.fromEntries(Object.entries(meant).map(([path, keys]) => [path, new Set(keys)]));
  const isMeant = (filePath, key) => marks[filePath]?.has(key) === true;
  // The pending waits for changes on disk, answered by changeOnDisk.
  const watchers = [];
  const watched = [];
  const changeOnDisk = (names) => {
    for (const resolve of watchers.splice(0)) resolve(names);
  };
  let undoState = lastWrite === null ? null : { folders: { ...folders }, values: { ...values }, marks: structuredClone(marks) };
  const chosenSources = new Map();
  const recentFolders = [...recent];
  const rememberFolder = (folder) => {
    const at = recentFolders.indexOf(folder);
    if (at >= 0) recentFolders.splice(at, 1);
    recentFolders.unshift(folder);
    recentFolders.length = Math.min(recentFolders.length, 10);
  };

  const split = (filePath) => {
    const cut = filePath.lastIndexOf('/');
    return { folder: filePath.slice(0, cut), name: filePath.slice(cut + 1) };
  };
  // The table a folder's files make now (a folder given as a function: for its remembered source).
  const tableOf = (folder) => {
    const entry = folders[folder];
    return typeof entry === 'function' ? entry(chosenSources.get(folder) ?? '') : entry;
  };
  const fileOf = (folder, name) => tableOf(folder)?.files.find((file) => file.name === name) ?? null;
  const holds = (file, table, key) => {
    if (file.read === 'error') return false;
    const row = table.keys.indexOf(key);
    return row >= 0 && !file.missing.includes(row);
  };
  // Keeps what the next undo restores, for a write about to succeed.
  const remember = () => {
    const tables = Object.entries(folders).map(([path, entry]) => [path, typeof entry === 'function' ? entry : structuredClone(entry)]);
    undoState = { folders: Object.fromEntries(tables), values: structuredClone(values), marks: structuredClone(marks) };
  };
  const answered = (success) => Promise.resolve(writeAnswer ?? success);

  // What the host finds in `text` as the translation of `key` in `filePath`.
  const problemsOf = (filePath, key, english, text) => {
    const found = check === null ? [] : check(english, text);
    return isMeant(filePath, key) ? found.filter((problem) => problem.kind !== 'identical') : found;
  };
  // The problems and meant rows of each file of a table answer, worked out from the values.
  const withChecks = (answer, folder) => {
    if (check === null || !answer || !Array.isArray(answer.files)) return answer;
    for (const file of answer.files) {
      if (file.read !== 'object' || file.name === answer.source) continue;
      const filePath = `${folder}/${file.name}`;
      const problems = [];
      const meantRows = [];
      answer.keys.forEach((key, row) => {
        if (file.missing.includes(row)) return;
        const value = values[filePath]?.[key] ?? `${key} in ${file.name}`;
        if (typeof value !== 'string') return;
        for (const { kind, reason } of problemsOf(filePath, key, answer.texts[row], value)) problems.push({ row, kind, reason });
        if (value === answer.texts[row] && isMeant(filePath, key)) meantRows.push(row);
      });
      if (problems.length > 0) file.problems = problems;
      else delete file.problems;
      if (meantRows.length > 0) file.meant = meantRows;
      else delete file.meant;
    }
    return answer;
  };
  // A mark as meant (`on`) or its removal, as the host writes it once the user says yes.
  const markMeant = (method, filePath, key, on) => {
    log.push([method, filePath, key]);
    const { name } = split(filePath);
    const answer = markAnswer ?? writeAnswer;
    if (answer !== null) return Promise.resolve(answer);
    remember();
    marks[filePath] ??= new Set();
    if (on) marks[filePath].add(key);
    else marks[filePath].delete(key);
    return Promise.resolve(on ? `Marked ${key} in ${name} as meant` : `${key} in ${name} is checked again`);
  };

  // A new key, written as the first member of the files in `names` (the writer puts a new line
  // right after the first): every row moves one down, and the other files lack it.
  const addRow = (folder, key, text, names) => {
    const table = tableOf(folder);
    if (!table) return;
    table.keys.unshift(key);
    table.texts.unshift(text);
    for (const file of table.files) {
      if (file.read === 'error') continue;
      file.missing = file.missing.map((row) => row + 1);
      if (!names.includes(file.name)) file.missing.unshift(0);
    }
  };

  // Where a new key goes, as the host places it among the source file's objects: { path, place },
  // or { error } when a name on its way holds a text or the key is no path (of a nested source).
  const placeKey = (key, folder) => {
    if (key === '') return { error: 'the key is empty' };
    // A source that nests nothing takes a typed key whole, dots and all.
    if (!tableOf(folder)?.nested) return { path: pathText([key]), place: 'at the top level' };
    const split = splitPath(key);
    if (split === null) return { error: `the key ${key} is not a path of member names` };
    const { segments } = split;
    const keys = tableOf(folder)?.keys ?? [];
    const leaves = new Set(keys);
    const objects = new Set();
    for (const held of keys) {
      const names = splitPath(held)?.segments ?? [];
      for (let i = 1; i < names.length; i++) objects.add(pathText(names.slice(0, i)));
    }
    for (let i = 1; i < segments.length; i++) {
      const prefix = pathText(segments.slice(0, i));
      if (leaves.has(prefix)) return { error: `${prefix} holds a text, not an object` };
    }
    let inside = 0;
    while (inside < segments.length - 1 && objects.has(pathText(segments.slice(0, inside + 1)))) inside++;
    const where = inside === 0 ? 'at the top level' : `inside ${pathLabel(segments.slice(0, inside))}`;
    const creating = segments.slice(inside, segments.length - 1);
    return { path: pathText(segments), place: creating.length > 0 ? `${where}, creating ${pathLabel(creating)}` : where };
  };

  // The preview of a paste, as the host works it out (lines at LF, cells at tabs, an optional
  // header line of language codes, an empty cell skips its language), its problems in the host's
  // order: the folder, the columns, the lines in line order, the languages, an empty paste.
  const preview = (pasted, folder) => {
    const table = tableOf(folder);
    const lines = pasted.split('\n').map((line) => line.replace(/\r$/, ''));
    while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
    const first = lines.length > 0 ? lines[0].split('\t') : [];
    const header = first.length >= 2 && first.slice(1).every((cell) => languages.includes(cell));
    const codes = header ? first.slice(1) : languages;
    const problems = [];
    if (folder.includes('\0')) problems.push('the folder path holds a NUL character');
    codes.forEach((code, c) => {
      if (codes.indexOf(code) === c && codes.lastIndexOf(code) !== c) problems.push(`the language ${code} has two columns`);
    });
    const columns = codes.map((code) => {
      const file = table ? fileOf(folder, `${code}.js`) : null;
      return {
        code,
        file: `${code}.js`,
        present: file !== null,
        reason: file ? '' : `open ${folder}/${code}.js: no such file or directory`,
      };
    });
    const firstLineOf = new Map();
    const takesText = new Set();
    const rows = lines.slice(header ? 1 : 0).map((line, i) => {
      const number = i + 1 + (header ? 1 : 0);
      const [key, ...texts] = line.split('\t');
      const placed = key === '' ? { error: 'the key is empty' } : placeKey(key, folder);
      const keyProblem = placed.error ?? '';
      const duplicateOf = firstLineOf.get(key) ?? 0;
      if (!firstLineOf.has(key)) firstLineOf.set(key, number);
      const cells = columns.map((column, c) => {
        const text = texts[c] ?? '';
        const file = table ? fileOf(folder, column.file) : null;
        const exists = keyProblem === '' && file !== null && holds(file, table, key);
        const empty = text === '';
        if (!empty) takesText.add(c);
        return { text, empty, exists, blocking: !empty && (!column.present || exists) };
      });
      if (keyProblem) problems.push(`line ${number}: ${keyProblem}`);
      if (duplicateOf) problems.push(`line ${number}: the key ${key} is also on line ${duplicateOf}`);
      cells.forEach((cell, c) => {
        if (!cell.empty && cell.exists) problems.push(`line ${number}: ${columns[c].file} already holds the key ${key}`);
      });
      return {
        line: number,
        key,
        place: placed.place ?? '',
        keyProblem,
        duplicateOf,
        ignoredCells: Math.max(0, texts.length - columns.length),
        cells,
      };
    });
    columns.forEach((column, c) => {
      if (!column.present && takesText.has(c)) problems.push(`${column.file} cannot take texts: ${column.reason}`);
    });
    const count = rows.filter((row) => row.cells.some((cell) => !cell.empty)).length;
    if (count === 0) problems.push('the paste holds no key with a text to add');
    return { header, languages: columns, rows, problems, count };
  };

  // A key operation on the folder's table: its preview ({ question, files, fileCount, keyCount })
  // and what doing it changes, or { refusal } with the host's kind of text.
  let previews = 0;
  let lastPreview = null;
  const valueOf = (folder, name, key) => values[`${folder}/${name}`]?.[key] ?? `${key} in ${name}`;
  const lineText = (key, value) => `  ${key}: ${JSON.stringify(value)},`;
  const keyOperation = (folder, operation) => {
    const table = tableOf(folder);
    if (!table) return { refusal: `open ${folder}: no such file or directory` };
    const { op, keys, to } = operation;
    if (!Array.isArray(keys) || keys.length === 0) return { refusal: 'the operation names no key' };
    // Each key taken, with the rows it stands for (a section's path: the rows under it).
    const under = (key) => table.keys.filter((held) => held === key || held.startsWith(`${key}.`));
    const rows = new Map();
    for (const key of keys) {
      const found = op === 'rename' ? under(key) : table.keys.includes(key) ? [key] : [];
      if (found.length === 0) return { refusal: `the folder holds no key ${key}` };
      for (const held of found) rows.set(held, null);
    }
    if (op === 'rename' && (to === '' || splitPath(to) === null)) return { refusal: `${to} is not a path of member names` };
    if (op === 'move' && to !== '' && splitPath(to) === null) return { refusal: `${to} is not a path of member names` };
    const leaf = (key) => splitPath(key).segments.at(-1);
    for (const held of rows.keys()) {
      if (op === 'rename') rows.set(held, to + held.slice(keys[0].length));
      else if (op === 'move') rows.set(held, pathText([...(to === '' ? [] : splitPath(to).segments), leaf(held)]));
    }
    if (op === 'move' && to !== '' && table.keys.includes(to)) return { refusal: `${to} holds a text, not an object` };
    const readable = table.files.filter((file) => file.read !== 'error');
    const holding = (key) => readable.filter((file) => holds(file, table, key)).map((file) => file.name);
    for (const [from, after] of rows) {
      if (after === null || after === from) continue;
      const taken = holding(after);
      if (taken.length > 0 && !rows.has(after)) return { refusal: `${after} is taken in ${taken.join(', ')}` };
    }
    const files = [];
    for (const file of readable) {
      const held = table.keys.filter((key) => holds(file, table, key));
      const lines = [];
      let added = held.length + 1;
      held.forEach((key, i) => {
        if (!rows.has(key)) return;
        lines.push({ change: '-', line: i + 2, text: lineText(key, valueOf(folder, file.name, key)) });
        const after = rows.get(key);
        if (after !== null) lines.push({ change: '+', line: op === 'move' ? added++ : i + 2, text: lineText(after, valueOf(folder, file.name, key)) });
      });
      if (lines.length > 0) files.push({ name: file.name, lines });
    }
    const counted = (n, one, many) => `${n} ${n === 1 ? one : many}`;
    const inFiles = counted(files.length, 'file', 'files');
    const question = {
      rename: `Rename ${keys[0]} to ${to} in ${inFiles}?`,
      move: `Move ${counted(rows.size, 'key', 'keys')} ${to === '' ? 'to the top level' : `into ${to}`} in ${inFiles}?`,
      delete: `Delete ${counted(rows.size, 'key', 'keys')} from ${inFiles}?`,
    }[op];
    const done = {
      rename: `Renamed ${keys[0]} to ${to} in ${inFiles}`,
      move: `Moved ${counted(rows.size, 'key', 'keys')} ${to === '' ? 'to the top level' : `into ${to}`} in ${inFiles}`,
      delete: `Deleted ${counted(rows.size, 'key', 'keys')} from ${inFiles}`,
    }[op];
    if (!question) return { refusal: `no operation ${op}` };
    return { question, files, fileCount: files.length, keyCount: rows.size, rows, done };
  };
  // The table and values after an operation: renamed rows keep their place, deleted ones go.
  const doKeyOperation = (folder, operation, rows) => {
    const table = tableOf(folder);
    const keys = table.keys;
    const gone = operation.op === 'delete';
    const kept = keys.map((key, row) => row).filter((row) => !(gone && rows.has(keys[row])));
    const newRow = new Map(kept.map((row, at) => [row, at]));
    for (const file of table.files) {
      if (file.read === 'error') continue;
      file.missing = file.missing.filter((row) => newRow.has(row)).map((row) => newRow.get(row));
      const path = `${folder}/${file.name}`;
      if (!values[path]) continue;
      const moved = {};
      for (const [key, value] of Object.entries(values[path])) {
        if (!rows.has(key)) moved[key] = value;
        else if (!gone) moved[rows.get(key)] = value;
      }
      values[path] = moved;
    }
    table.texts = kept.map((row) => table.texts[row]);
    table.keys = kept.map((row) => (rows.has(keys[row]) ? rows.get(keys[row]) : keys[row]));
  };

  const App = {
    ReadKeyTableHandler: vi.fn((path, source = '') => {
      log.push(['ReadKeyTableHandler', path, source]);
      if (!Object.hasOwn(folders, path)) return Promise.reject(`open ${path}: no such file or directory`);
      let answer = folders[path];
      if (typeof answer === 'function') {
        try {
          answer = answer(source !== '' ? source : (chosenSources.get(path) ?? ''));
        } catch (reason) {
          return Promise.reject(reason);
        }
        if (source !== '') chosenSources.set(path, source);
      }
      answer = problemsByColumns(withChecks(structuredClone(answer), path));
      rememberFolder(typeof answer?.folder === 'string' ? answer.folder : path);
      return Promise.resolve(answer);
    }),
    PlaceKeyHandler: vi.fn((key, folder) => {
      log.push(['PlaceKeyHandler', key, folder]);
      const placed = placeKey(key, folder);
      return placed.error === undefined ? Promise.resolve(placed) : Promise.reject(placed.error);
    }),
    RecentFoldersHandler: vi.fn(() => Promise.resolve([...recentFolders])),
    ForgetFolderHandler: vi.fn((folder) => {
      log.push(['ForgetFolderHandler', folder]);
      const at = recentFolders.indexOf(folder);
      if (at >= 0) recentFolders.splice(at, 1);
      return Promise.resolve([...recentFolders]);
    }),
    ChooseFolderHandler: vi.fn(() => {
      log.push(['ChooseFolderHandler']);
      return Promise.resolve(choose);
    }),
    StartFolderHandler: vi.fn(() => Promise.resolve(startFolder)),
    LastWriteHandler: vi.fn(() => Promise.resolve(undoState === null ? null : lastWrite)),
    // Quiet until a test says files changed on disk (changeOnDisk), as the host's watch is.
    // Not in `log`, and no mock whose results `settle` would wait for: it is pending for as
    // long as a table is shown. `watched` keeps the folders it was asked for.
    FolderChangesHandler: (folder) => {
      watched.push(folder);
      return new Promise((resolve) => watchers.push(resolve));
    },
    AddFolderHandler: vi.fn((path) => {
      log.push(['AddFolderHandler', path]);
      return Promise.reject(`the page has no use for AddFolderHandler (${path})`);
    }),
    AddSingleTranslationHandler: vi.fn((translation, filePath, key) => {
      log.push(['AddSingleTranslationHandler', translation, filePath, key]);
      if (writeAnswer === null) {
        const { folder, name } = split(filePath);
        const table = tableOf(folder);
        const file = fileOf(folder, name);
        if (!file) return Promise.resolve(`Error adding translation to ${filePath}: open ${filePath}: no such file or directory`);
        if (file.read === 'error') return Promise.resolve(`Error adding translation to ${filePath}: ${file.reason}`);
        if (holds(file, table, key)) return Promise.resolve(`Error adding translation to ${filePath}: the file already holds the key`);
        remember();
        const row = table.keys.indexOf(key);
        file.missing = file.missing.filter((missing) => missing !== row);
        values[filePath] = { ...values[filePath], [key]: translation };
      }
      return answered(SUCCESS);
    }),
    AddTranslationHandler: vi.fn((cells, folder, key) => {
      log.push(['AddTranslationHandler', cells, folder, key]);
      if (writeAnswer === null && folders[folder]) {
        remember();
        const texts = cells.split('\t');
        const names = languages.slice(0, texts.length).map((code) => `${code}.js`);
        addRow(folder, key, texts[0] ?? '', names);
      }
      return answered(SUCCESS);
    }),
    ReadTranslationHandler: vi.fn((filePath, key) => {
      log.push(['ReadTranslationHandler', filePath, key]);
      const { folder, name } = split(filePath);
      const file = fileOf(folder, name);
      if (!file) return Promise.reject(`open ${filePath}: no such file or directory`);
      if (file.read === 'error') return Promise.reject(file.reason);
      if (!holds(file, tableOf(folder), key)) return Promise.resolve({ text: '', reason: `the file holds no member ${key}` });
      const value = values[filePath]?.[key] ?? `${key} in ${name}`;
      if (typeof value === 'string') return Promise.resolve({ value });
      const kind = value === null ? 'null' : Array.isArray(value) ? 'an array' : typeof value === 'object' ? 'an object' : `a ${typeof value}`;
      return Promise.resolve({ text: JSON.stringify(value), reason: `the value is ${kind}, not a text` });
    }),
    EditTranslationHandler: vi.fn((value, filePath, key) => {
      log.push(['EditTranslationHandler', value, filePath, key]);
      if (writeAnswer === null) {
        remember();
        values[filePath] = { ...values[filePath], [key]: value };
        const { folder, name } = split(filePath);
        const table = tableOf(folder);
        if (table && name === table.source && table.keys.includes(key)) table.texts[table.keys.indexOf(key)] = value;
      }
      return answered(CHANGED);
    }),
    TranslationProblemsHandler: vi.fn((filePath, source, key, text) => {
      checks.push([filePath, source, key, text]);
      const { folder } = split(filePath);
      const table = tableOf(folder);
      if (!table) return Promise.reject(`open ${filePath}: no such file or directory`);
      const row = table.keys.indexOf(key);
      const english = row >= 0 ? table.texts[row] : '';
      return Promise.resolve({ problems: problemsOf(filePath, key, english, text), meant: isMeant(filePath, key) });
    }),
    MarkMeantHandler: vi.fn((filePath, key) => markMeant('MarkMeantHandler', filePath, key, true)),
    UnmarkMeantHandler: vi.fn((filePath, key) => markMeant('UnmarkMeantHandler', filePath, key, false)),
    PreviewTranslationsHandler: vi.fn((pasted, folder) => {
      log.push(['PreviewTranslationsHandler', pasted, folder]);
      return Promise.resolve(preview(pasted, folder));
    }),
    AddTranslationsHandler: vi.fn((pasted, folder) => {
      log.push(['AddTranslationsHandler', pasted, folder]);
      const answer = preview(pasted, folder);
      if (answer.problems.length > 0) return Promise.resolve(`Error adding translations: ${answer.problems[0]}`);
      if (writeAnswer === null) {
        remember();
        // Unshifted last to first, so the first pasted key ends as the first row.
        for (const row of [...answer.rows].reverse()) {
          const names = answer.languages.filter((_, c) => !row.cells[c].empty).map((language) => language.file);
          if (names.length > 0) addRow(folder, row.key, row.cells[answer.languages.findIndex((l) => l.code === 'en_US')]?.text ?? '', names);
        }
      }
      return answered(SUCCESS);
    }),
    PreviewKeyOperationHandler: vi.fn((folder, operationText) => {
      log.push(['PreviewKeyOperationHandler', folder, JSON.parse(operationText)]);
      const found = keyOperation(folder, JSON.parse(operationText));
      if (found.refusal) return Promise.reject(found.refusal);
      previews += 1;
      lastPreview = { folder, operationText, previewed: `preview ${previews}` };
      const { question, files, fileCount, keyCount } = found;
      return Promise.resolve({ question, files, fileCount, keyCount, previewed: lastPreview.previewed });
    }),
    KeyOperationHandler: vi.fn((folder, operationText, previewed) => {
      log.push(['KeyOperationHandler', folder, JSON.parse(operationText), previewed]);
      if (writeAnswer !== null) return Promise.resolve(writeAnswer);
      const operation = JSON.parse(operationText);
      const found = keyOperation(folder, operation);
      if (found.refusal) return Promise.resolve(`Error changing keys: ${found.refusal}`);
      const seen = lastPreview !== null && lastPreview.folder === folder && lastPreview.operationText === operationText && lastPreview.previewed === previewed;
      if (!seen) return Promise.resolve('Error changing keys: the files changed since the preview');
      remember();
      doKeyOperation(folder, operation, found.rows);
      lastPreview = null;
      return Promise.resolve(found.done);
    }),
    UndoHandler: vi.fn(() => {
      log.push(['UndoHandler']);
      if (undoState === null) return Promise.resolve(NOTHING_TO_UNDO);
      for (const path of Object.keys(folders)) delete folders[path];
      Object.assign(folders, undoState.folders);
      for (const path of Object.keys(values)) delete values[path];
      Object.assign(values, undoState.values);
      for (const path of Object.keys(marks)) delete marks[path];
      Object.assign(marks, undoState.marks);
      undoState = null;
      return Promise.resolve(UNDONE);
    }),
    AddConfigurationHandler: vi.fn(() => Promise.resolve('')),
    DowloadConfigHandler: vi.fn(() => Promise.resolve('')),
  };
  window.keldrane = { App };
  return { App, log, checks, folders, values, marks, recentFolders, changeOnDisk, watched };
}

// A plain check of a translation against its English text, of the kinds the host reports: a
// placeholder of the English text left out, an empty text, spaces around the text, a text that
// reads as the English one.
export function checkText(english, text) {
  const problems = [];
  for (const [placeholder] of english.matchAll(/\{\{[^{}]*\}\}|\{[^{}\s]*\}/g)) {
    if (!text.includes(placeholder)) problems.push({ kind: 'placeholder', reason: `lacks ${placeholder}, which en_US has` });
  }
  if (text === '') problems.push({ kind: 'empty', reason: 'the text is empty' });
  else if (text.trim() !== text) problems.push({ kind: 'spaces', reason: 'starts or ends with spaces' });
  if (text !== '' && text === english) problems.push({ kind: 'identical', reason: 'reads the same as en_US' });
  return problems;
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

// The host's key table answer: `rows` the source file's [path text, text] pairs in row order;
// `files` one [name, keys it lacks, reason] per language file in the host's order, one that cannot
// be read when a reason is given (it has no missing rows then). The source is en_US.js when there
// is one, else the first file, unless `source` names another; `others` are the folder's entries
// that are no language files; `nested` says that the source file nests objects. `problems` maps a
// file name to its [key, kind, reason] problems, `meant` a file name to its keys meant as they are.
export function keyTable(rows, files, { source, nested = false, others = [], folder, problems = {}, meant = {} } = {}) {
  const keys = rows.map(([key]) => key);
  const names = files.map(([name]) => name);
  const answer = {
    source: source ?? (names.includes('en_US.js') ? 'en_US.js' : (names[0] ?? '')),
    nested,
    keys,
    texts: rows.map(([, text]) => text),
    files: files.map(([name, lacking = [], reason]) => {
      const code = name.replace(/\.[^.]*$/, '');
      if (reason !== undefined) return { name, code, read: 'error', reason };
      const missing = lacking.map((key) => {
        const row = keys.indexOf(key);
        if (row < 0) throw new Error(`no row for ${key}`);
        return row;
      });
      missing.sort((a, b) => a - b);
      const file = { name, code, read: 'object', missing };
      const rowOf = (key) => {
        const row = keys.indexOf(key);
        if (row < 0) throw new Error(`no row for ${key}`);
        return row;
      };
      if (problems[name]) {
        file.problems = problems[name].map(([key, kind, reason]) => ({ row: rowOf(key), kind, reason })).sort((a, b) => a.row - b.row);
      }
      if (meant[name]) file.meant = meant[name].map(rowOf).sort((a, b) => a - b);
      return file;
    }),
    languages: [...names].sort(),
    others,
  };
  if (folder !== undefined) answer.folder = folder;
  return answer;
}
