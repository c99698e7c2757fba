// A folder read again mostly answers what it answered before: after a write, an undo or a change
// on disk, one cell or none differs. The table drawn from the new answer keeps the parts of the
// table shown that it equals, by identity, so that everything the page made of them (the search
// index, the sections, the layout, the rows drawn) is kept too; an answer equal in everything is
// the table shown itself, and nothing is drawn again.
//
// Comparing costs one pass over what the answer holds, without making anything: far less than
// building what the page makes of a table, and less than the answer's own decoding.

// Arrays or typed arrays of the same items, in order.
const sameItems = (a, b) => {
  if (a === b) return true;
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
};

const sameProblemList = (a, b) =>
  a.length === b.length && a.every((problem, i) => problem.kind === b[i].kind && problem.reason === b[i].reason);

function sameProblems(a, b) {
  if (a === b) return true;
  if (a.size !== b.size) return false;
  for (const [row, problems] of a) {
    const other = b.get(row);
    if (other === undefined || !sameProblemList(problems, other)) return false;
  }
  return true;
}

// Files of tables with the same rows: equal in all the page shows of them.
const sameFile = (a, b) =>
  a.name === b.name &&
  a.code === b.code &&
  a.link === b.link &&
  a.unreadable === b.unreadable &&
  a.reason === b.reason &&
  a.missingCount === b.missingCount &&
  a.problemCount === b.problemCount &&
  sameItems(a.lacks, b.lacks) &&
  sameItems(a.flagged, b.flagged) &&
  sameItems(a.meant, b.meant) &&
  sameProblems(a.problems, b.problems);

const sameNotes = (a, b) =>
  a.length === b.length && a.every((note, i) => note.name === b[i].name && note.reason === b[i].reason && note.leftover === b[i].leftover);

// `next`, a table just built from an answer, with the parts equal to those of `shown` (the table on
// screen, or null) taken from `shown`; `shown` itself when every part is equal. Rows are compared
// by place: files of other rows keep nothing, their arrays being indexed by row.
export function keptFrom(shown, next) {
  if (shown === null || shown === next || shown.folder !== next.folder) return next;
  const keys = sameItems(shown.keys, next.keys) ? shown.keys : next.keys;
  const texts = sameItems(shown.texts, next.texts) ? shown.texts : next.texts;
  let files = next.files;
  if (keys === shown.keys) {
    files = next.files.map((file, column) => {
      const before = shown.files[column];
      return before !== undefined && sameFile(before, file) ? before : file;
    });
    if (files.length === shown.files.length && files.every((file, column) => file === shown.files[column])) files = shown.files;
  }
  const languages = sameItems(shown.languages, next.languages) ? shown.languages : next.languages;
  const others = sameItems(shown.others, next.others) ? shown.others : next.others;
  const notes = sameNotes(shown.notes, next.notes) ? shown.notes : next.notes;
  const kept = { ...next, keys, texts, files, languages, others, notes };
  const unchanged = Object.keys(kept).length === Object.keys(shown).length && Object.entries(kept).every(([name, value]) => shown[name] === value);
  return unchanged ? shown : kept;
}
