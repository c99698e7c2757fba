// The host's answer for a folder's key table, in the form the table draws from.
//
// The answer: { folder, source, nested, keys, texts, files, languages, others }. `keys` and `texts`
// are one per row: the path texts of the source file's leaves in its own member order (see
// keyPath.js) and their texts there; `nested` says whether that file nests objects. `files` are
// the language files in the host's order, each { name, code, read: 'object', missing: ascending row
// indexes } or, when the file cannot be read, { name, code, read: 'error', reason }. `languages`
// names every language file (the sources to choose from), `others` the folder's other entries.
// A file reached through a symbolic link out of the folder also has `link`, its real path; and
// `notes`, when present, are [{ name, reason, kind: 'unread' | 'leftover' }]: entries named like
// language files that hold none to read, and copies of old bytes a write left behind.
//
// A file read as an object may also have `problems`, what the host found wrong in the texts it
// holds, a row once per kind: { rows, found, distinct }, each problem's row and the index of its
// { kind, reason } among `distinct` (or, as the page's tests give them, [{ row, kind, reason }]);
// and `meant`, the rows whose text reads the same as the source's on purpose (the host leaves
// those out of `problems`).

function fault(what) {
  return new Error(`the host answered a key table that ${what}`);
}

const isText = (value) => typeof value === 'string';
const textsOr = (value, fallback) => (Array.isArray(value) && value.every(isText) ? value : fallback);

const isProblem = (entry) => entry !== null && typeof entry === 'object' && isText(entry.kind) && entry.kind !== '' && isText(entry.reason);

// A file's problems as [row, { kind, reason }] pairs in the host's order. The host writes them by
// columns: `rows`, each problem's row, and `found`, the index of its kind and reason among
// `distinct`, each of which is made once and shared by the rows that have it (nothing writes into
// a problem). A list of { row, kind, reason } says the same.
function* problemEntries(file) {
  const given = file.problems;
  if (given === undefined) return;
  if (Array.isArray(given)) {
    for (const entry of given) {
      if (!isProblem(entry)) throw fault(`has a problem of ${file.name} without its kind or reason`);
      yield [entry.row, { kind: entry.kind, reason: entry.reason }];
    }
    return;
  }
  const { rows, found, distinct } = given ?? {};
  if (!Array.isArray(rows) || !Array.isArray(found) || !Array.isArray(distinct) || found.length !== rows.length) {
    throw fault(`has problems of ${file.name} that are no list`);
  }
  if (!distinct.every(isProblem)) throw fault(`has a problem of ${file.name} without its kind or reason`);
  const shared = distinct.map(({ kind, reason }) => ({ kind, reason }));
  for (let i = 0; i < rows.length; i++) {
    const problem = shared[found[i]];
    if (problem === undefined) throw fault(`has a problem of ${file.name} without its kind or reason`);
    yield [rows[i], problem];
  }
}

// A file's checked texts: `flagged` 1 at each row with a problem, `problems` each such row's
// problems, `meant` 1 at each row marked as meant to read as the source does. `none` is a row
// array of zeros to share: files without problems are the rule, and nothing writes into them.
function checksOf(file, rows, none, lacks) {
  if (file.meant !== undefined && !Array.isArray(file.meant)) throw fault(`has rows of ${file.name} meant as they are that are no list`);
  const problems = new Map();
  let flagged = none;
  for (const [row, problem] of problemEntries(file)) {
    if (!Number.isInteger(row) || row < 0 || row >= rows) throw fault(`names a row ${row} it does not have`);
    if (lacks[row] === 1) throw fault(`has a problem of ${file.name} in row ${row}, which the file lacks`);
    if (flagged === none) flagged = new Uint8Array(rows);
    flagged[row] = 1;
    const found = problems.get(row);
    if (found) found.push(problem);
    else problems.set(row, [problem]);
  }
  let meant = none;
  for (const row of file.meant ?? []) {
    if (!Number.isInteger(row) || row < 0 || row >= rows) throw fault(`names a row ${row} it does not have`);
    if (meant === none) meant = new Uint8Array(rows);
    meant[row] = 1;
  }
  return { flagged, problems, problemCount: problems.size, meant };
}

const NO_PROBLEMS = new Map();

// Each file gets `lacks`, 1 at each row its file lacks, so a cell is one look-up, and the checks
// of its texts (see checksOf). A file that cannot be read lacks nothing and is complete in
// nothing: `unreadable` keeps it out of every count and filter, and its cells show no mark.
export function tableFromAnswer(answer) {
  if (answer === null || typeof answer !== 'object') throw fault('is not an object');
  const { keys, texts, files } = answer;
  if (!Array.isArray(keys) || !keys.every(isText)) throw fault('has no list of keys');
  if (!Array.isArray(texts) || texts.length !== keys.length || !texts.every(isText)) {
    throw fault('has no English text for each key');
  }
  if (!Array.isArray(files)) throw fault('has no list of files');
  const rows = keys.length;
  // Shared by every file that cannot be read, and as the checks of files without any; nothing
  // writes into a table's arrays.
  const none = new Uint8Array(rows);
  const tableFiles = files.map((file) => {
    if (file === null || typeof file !== 'object' || !isText(file.name)) throw fault('has a file without a name or without its missing rows');
    const code = isText(file.code) ? file.code : file.name.replace(/\.[^.]*$/, '');
    const link = isText(file.link) ? file.link : '';
    if (file.read === 'error') {
      return {
        name: file.name,
        code,
        link,
        unreadable: true,
        reason: String(file.reason ?? ''),
        lacks: none,
        missingCount: 0,
        flagged: none,
        problems: NO_PROBLEMS,
        problemCount: 0,
        meant: none,
      };
    }
    if (file.read !== 'object') throw fault(`has a file, ${file.name}, read neither as an object nor with an error`);
    if (!Array.isArray(file.missing)) throw fault('has a file without a name or without its missing rows');
    const lacks = new Uint8Array(rows);
    let count = 0;
    for (const row of file.missing) {
      if (!Number.isInteger(row) || row < 0 || row >= rows) throw fault(`names a row ${row} it does not have`);
      if (lacks[row] === 0) count++;
      lacks[row] = 1;
    }
    return { name: file.name, code, link, unreadable: false, reason: '', lacks, missingCount: count, ...checksOf(file, rows, none, lacks) };
  });
  const source = isText(answer.source) ? answer.source : '';
  const languages = textsOr(answer.languages, tableFiles.map((file) => file.name));
  return {
    keys,
    texts,
    files: tableFiles,
    source,
    nested: answer.nested === true,
    // The source is always among the choices, whatever the host listed.
    languages: source === '' || languages.includes(source) ? languages : [...languages, source],
    others: textsOr(answer.others, []),
    notes: notesOf(answer.notes),
  };
}

// The notes the host gave; one that is not a named reason is left out rather than shown wrong.
function notesOf(notes) {
  if (!Array.isArray(notes)) return [];
  return notes
    .filter((note) => note !== null && typeof note === 'object' && isText(note.name) && isText(note.reason))
    .map((note) => ({ name: note.name, reason: note.reason, leftover: note.kind === 'leftover' }));
}

// What a column's header says of a file a link takes out of the folder.
export const linkText = (link) => `links to ${link}`;

// A note under the table: the entry and why it is not read.
export const noteText = (note) => `${note.name}: ${note.reason}`;

// What a section's header line says of the gaps under it.
export function missingText(count) {
  return count === 0 ? 'complete' : `${count} missing`;
}

export const problemsText = (count) => `${count} to check`;

// What a header cell says beneath the file's name: its gaps and the texts to check, or that it
// has neither.
export function checkedText(missing, problems) {
  if (missing === 0 && problems === 0) return 'complete';
  if (problems === 0) return missingText(missing);
  if (missing === 0) return problemsText(problems);
  return `${missingText(missing)} · ${problemsText(problems)}`;
}

export const UNREADABLE_TEXT = 'cannot be read';

export const fileCountText = (file) => (file.unreadable ? UNREADABLE_TEXT : checkedText(file.missingCount, file.problemCount));

// The words for each kind of problem the host finds; the first four break the page that shows
// the text, the others only read wrong.
const KIND_WORDS = {
  placeholder: 'Placeholder',
  icu: 'Plural or select form',
  tag: 'Tag',
  empty: 'Empty text',
  spaces: 'Spaces',
  identical: 'Same as the source',
};
const HARD_KINDS = new Set(['placeholder', 'icu', 'tag', 'empty']);

export const isHardProblem = (problem) => HARD_KINDS.has(problem.kind);

// "Placeholder: lacks {{title}}, which en_US has"; a kind the page has no words for is named as
// the host names it.
export const problemText = (problem) => `${KIND_WORDS[problem.kind] ?? problem.kind}: ${problem.reason}`;

// What a cell with problems says on its tip and to a screen reader.
export const cellProblemsText = (fileName, problems) => `${fileName}: ${problems.map((problem) => problem.reason).join('; ')}`;

const NO_CELL_PROBLEMS = [];

// The checks of one cell: its problems and whether its text is meant to read as the source does.
export function cellChecks(table, fileName, key) {
  const file = table.files.find((candidate) => candidate.name === fileName);
  const row = table.keys.indexOf(key);
  if (!file || row < 0) return { problems: NO_CELL_PROBLEMS, meant: false };
  return { problems: file.problems.get(row) ?? NO_CELL_PROBLEMS, meant: file.meant[row] === 1 };
}

// The language code of the table's source file ("en_US" of en_US.js).
export function sourceCode(table) {
  const file = table.files.find((candidate) => candidate.name === table.source);
  return file ? file.code : table.source.replace(/\.[^.]*$/, '');
}

// What the error sign of a file that cannot be read says (the host's reason names the place).
export const unreadableText = (reason) => `Cannot be read: ${reason}`;

// The table after `fileName` gained `key`, as a load of the written file would show it: that
// file's cell turns present and its count drops. The same table when it has no such file, key or
// gap (a write into another folder, or one already shown). `checks` ({ problems, meant }), when
// known, are those of the written text (see withCellChecked).
export function withKeyWritten(table, fileName, key, checks = null) {
  const column = table.files.findIndex((file) => file.name === fileName);
  const row = table.keys.indexOf(key);
  let next = table;
  if (column >= 0 && row >= 0 && table.files[column].lacks[row] === 1) {
    const files = table.files.slice();
    const lacks = files[column].lacks.slice();
    lacks[row] = 0;
    files[column] = { ...files[column], lacks, missingCount: files[column].missingCount - 1 };
    next = { ...table, files };
  }
  return checks === null ? next : withCellChecked(next, fileName, key, checks);
}

const sameProblems = (a, b) => a.length === b.length && a.every((problem, i) => problem.kind === b[i].kind && problem.reason === b[i].reason);

// The table after the text of `key` in `fileName` was checked again: its cell has `problems`
// ([{ kind, reason }]) and is `meant` or not, and the file's count follows. The same table when
// nothing changes, or for a cell the table does not show as present.
export function withCellChecked(table, fileName, key, { problems, meant = false }) {
  const column = table.files.findIndex((file) => file.name === fileName);
  const row = table.keys.indexOf(key);
  if (column < 0 || row < 0) return table;
  const file = table.files[column];
  if (file.unreadable || file.lacks[row] === 1) return table;
  const kept = problems.map(({ kind, reason }) => ({ kind, reason }));
  const before = file.problems.get(row) ?? NO_CELL_PROBLEMS;
  if (sameProblems(before, kept) && (file.meant[row] === 1) === meant) return table;
  const flagged = file.flagged.slice();
  flagged[row] = kept.length > 0 ? 1 : 0;
  const found = new Map(file.problems);
  if (kept.length > 0) found.set(row, kept);
  else found.delete(row);
  const marked = file.meant.slice();
  marked[row] = meant ? 1 : 0;
  const files = table.files.slice();
  files[column] = { ...file, flagged, problems: found, problemCount: found.size, meant: marked };
  return { ...table, files };
}

// The table after the English text of `key` became `text`.
export function withEnglishText(table, key, text) {
  const row = table.keys.indexOf(key);
  if (row < 0 || table.texts[row] === text) return table;
  const texts = table.texts.slice();
  texts[row] = text;
  return { ...table, texts };
}
