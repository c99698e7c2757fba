import JSON5 from 'json5';

export const ENGLISH_FILE = 'en_US.js';

// The text of the English file among the loaded records.
export function getEnglishContent(records) {
  const english = (records ?? []).find((record) => record.FileName === ENGLISH_FILE);
  if (!english) {
    throw new Error(`the folder holds no ${ENGLISH_FILE}`);
  }
  return english.FileContent;
}

// Whether the named file's text holds the key anywhere, as a plain substring.
export function fileHasKey(records, fileName, key) {
  const record = records.find((r) => r.FileName === fileName);
  return record !== undefined && record.FileContent.includes(key);
}

// The key object: JSON5's reading of the English text.
export function parseKeys(englishText) {
  return JSON5.parse(englishText);
}

// The part of a path after its last "/", or the whole text without one.
export function lastSegment(path) {
  return path.slice(path.lastIndexOf('/') + 1);
}

// How an English value reads in the table and the dialog.
export function englishText(value) {
  return typeof value === 'string' ? value : JSON.stringify(value);
}
