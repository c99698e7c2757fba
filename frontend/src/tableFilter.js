// Which rows of the key table are shown: those whose key or English text contains the search
// text (ignoring case), among those that the "Show" choice keeps. Rows keep their place and
// number in the whole table; a filter only leaves rows out.

export const SHOW_ALL = 'all';
export const SHOW_GAPS = 'gaps';
export const SHOW_PROBLEMS = 'problems';
const MISSING_PREFIX = 'missing:';
const PROBLEMS_PREFIX = 'problems:';

export const showMissingIn = (fileName) => `${MISSING_PREFIX}${fileName}`;
export const showProblemsIn = (fileName) => `${PROBLEMS_PREFIX}${fileName}`;

// The choices of the "Show" select for a table: every key, those some file lacks, those each
// file lacks, then the same for the texts with a problem (a file that cannot be read has neither
// gaps nor problems anyone knows of, so it has no choice of its own).
export function showOptions(table) {
  const readable = table.files.filter((file) => !file.unreadable);
  return [
    { value: SHOW_ALL, label: 'All keys' },
    { value: SHOW_GAPS, label: 'Keys with a gap' },
    ...readable.map((file) => ({ value: showMissingIn(file.name), label: `Missing in ${file.name}` })),
    { value: SHOW_PROBLEMS, label: 'Keys with a problem' },
    ...readable.map((file) => ({ value: showProblemsIn(file.name), label: `Problems in ${file.name}` })),
  ];
}

// The file column a "Show" choice of one file names, and whether it shows the file's gaps or its
// problems; null for the other choices and for a file the table cannot read or has not.
function fileChoice(table, show) {
  const prefix = [MISSING_PREFIX, PROBLEMS_PREFIX].find((candidate) => show.startsWith(candidate));
  if (prefix === undefined) return null;
  const name = show.slice(prefix.length);
  const column = table.files.findIndex((file) => file.name === name && !file.unreadable);
  return column < 0 ? null : { column, problems: prefix === PROBLEMS_PREFIX };
}

// A choice that this table offers: one naming a file the table has not falls back to all keys.
export function shownChoice(table, show) {
  if (show === SHOW_ALL || show === SHOW_GAPS || show === SHOW_PROBLEMS) return show;
  return fileChoice(table, show) !== null ? show : SHOW_ALL;
}

// The rows a choice keeps, as flag arrays (1 at each row kept) of which any one keeps a row;
// null for every row.
function keptFlags(table, choice) {
  if (choice === SHOW_ALL) return null;
  const readable = table.files.filter((file) => !file.unreadable);
  if (choice === SHOW_GAPS) return readable.map((file) => file.lacks);
  if (choice === SHOW_PROBLEMS) return readable.filter((file) => file.problemCount > 0).map((file) => file.flagged);
  const { column, problems } = fileChoice(table, choice);
  return [problems ? table.files[column].flagged : table.files[column].lacks];
}

// The keys and English texts in lower case, made once per table so that each search is a plain
// substring test per row.
export function searchIndex(table) {
  return {
    keys: table.keys.map((key) => key.toLowerCase()),
    texts: table.texts.map((text) => text.toLowerCase()),
  };
}

// The table's row indexes that the filter keeps, ascending. `keep` names keys that stay shown
// whatever the "Show" choice (rows just filled, so the user sees their new mark); the search
// still applies to them.
export function filterRows(table, index, { search = '', show = SHOW_ALL } = {}, keep = null) {
  const rowCount = table.keys.length;
  const query = search.toLowerCase();
  const flags = keptFlags(table, shownChoice(table, show));
  const kept = keep && keep.size > 0 ? keep : null;

  const shown = new Int32Array(rowCount);
  let count = 0;
  for (let row = 0; row < rowCount; row++) {
    if (query !== '' && !index.keys[row].includes(query) && !index.texts[row].includes(query)) continue;
    if (flags !== null && !(kept && kept.has(table.keys[row]))) {
      let flagged = false;
      for (let c = 0; c < flags.length && !flagged; c++) flagged = flags[c][row] === 1;
      if (!flagged) continue;
    }
    shown[count++] = row;
  }
  return shown.subarray(0, count);
}

// The place of a table row among the shown rows (ascending), or -1 when it is not shown.
export function shownIndexOf(rows, row) {
  let low = 0;
  let high = rows.length - 1;
  while (low <= high) {
    const middle = (low + high) >> 1;
    if (rows[middle] === row) return middle;
    if (rows[middle] < row) low = middle + 1;
    else high = middle - 1;
  }
  return -1;
}

// "15 of 760 keys".
export function shownCountText(shown, total) {
  const number = (n) => n.toLocaleString('en-US');
  return `${number(shown)} of ${number(total)} ${total === 1 ? 'key' : 'keys'}`;
}

// The name of the file whose gaps a "Show" choice shows, or null for the other choices.
export function missingFileName(table, show) {
  const choice = fileChoice(table, show);
  return choice === null || choice.problems ? null : table.files[choice.column].name;
}

// The name of the file whose gaps or problems a "Show" choice shows, or null for the choices of
// no one file.
export function shownFileName(table, show) {
  const choice = fileChoice(table, show);
  return choice === null ? null : table.files[choice.column].name;
}
