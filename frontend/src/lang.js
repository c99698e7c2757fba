import JSON5 from 'json5';
import { quickParseSteps } from './quickParse.js';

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

// The key object: JSON5's reading of the English text. The quick reader takes the usual
// shape of a language file and gives the same object; anything else goes to JSON5 itself.
export function parseKeys(englishText) {
  const steps = parseKeysSteps(englishText);
  for (;;) {
    const step = steps.next();
    if (step.done) return step.value;
  }
}

// The reading of `parseKeys`, pausing (yielding) now and then on a long file of the usual shape.
export function* parseKeysSteps(englishText) {
  const quick = yield* quickParseSteps(englishText);
  return quick !== undefined ? quick : JSON5.parse(englishText);
}

// The rows of the key table: the key object's members in its own order.
export function keyRows(keys) {
  return keys === null || keys === undefined ? [] : Object.entries(keys);
}

// The part of a path after its last "/", or the whole text without one.
export function lastSegment(path) {
  return path.slice(path.lastIndexOf('/') + 1);
}

// How an English value reads in the table and the dialog.
export function englishText(value) {
  return typeof value === 'string' ? value : JSON.stringify(value);
}
