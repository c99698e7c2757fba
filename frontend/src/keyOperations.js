// Operations on keys in every language file of a folder at once: a rename, a move into another
// object, a delete. Each is an object the host takes as JSON text (see host.js):
// { op: 'rename', keys: [from], to }, { op: 'move', keys, to } (to '' for the top level) and
// { op: 'delete', keys }, the keys as the table's rows write them (or a section's path, whose
// rows a rename takes along).

import { pathText, splitPath } from './keyPath.js';

export const RENAME = 'rename';
export const MOVE = 'move';
export const DELETE = 'delete';

// The choice of the move's target field that stands for the top level of the files.
export const TOP_LEVEL = '(top level)';

const counted = (count, one, many) => `${count.toLocaleString('en-US')} ${count === 1 ? one : many}`;

// The operation a box asks the host about: `request` is what the box was opened for ({ op, keys }),
// `text` what its field holds (the new path, or the target section); null while that field
// cannot make one.
export function operationOf(request, text) {
  const { op, keys } = request;
  if (op === DELETE) return { op, keys };
  if (op === RENAME) return text === '' || text === keys[0] ? null : { op, keys, to: text };
  if (op === MOVE) {
    if (text === '') return null;
    return { op, keys, to: text === TOP_LEVEL ? '' : text };
  }
  return null;
}

// The host's answer to an operation that happened: "Renamed a to b in 36 files", "Moved 3 keys
// into settings in 2 files", "Deleted 1 key from 1 file". Any other text is a "NO" or a refusal.
const DONE = /^(Renamed|Moved|Deleted) [\s\S]* files?$/;
export const isOperationDone = (text) => typeof text === 'string' && DONE.test(text);

// "36 files · 1 key".
export const operationCountsText = (fileCount, keyCount) => `${counted(fileCount, 'file', 'files')} \u00B7 ${counted(keyCount, 'key', 'keys')}`;

// How the box names what it acts on: "home.title", "3 keys", or the section "el › upload".
export function targetText({ keys, section = null }) {
  if (section !== null) return `the section ${section}`;
  return keys.length === 1 ? keys[0] : counted(keys.length, 'key', 'keys');
}

// The box's title.
export function operationTitle(request) {
  const what = targetText(request);
  if (request.op === RENAME) return `Rename ${what}`;
  if (request.op === MOVE) return `Move ${what}`;
  return `Delete ${what}`;
}

// The key a row of `key` has once the operation is done: a rename's new path (and, for the path of
// a section, the same path under its new name), a move's key under its new object; null for a
// row the operation takes away or leaves as it is, or a key that is no path.
export function keyAfter(operation, key) {
  if (operation.op === RENAME) {
    const [from] = operation.keys;
    if (key === from) return operation.to;
    return key.startsWith(`${from}.`) ? operation.to + key.slice(from.length) : null;
  }
  if (operation.op !== MOVE || !operation.keys.includes(key)) return null;
  const into = operation.to === '' ? [] : splitPath(operation.to)?.segments;
  const names = splitPath(key)?.segments;
  return into && names ? pathText([...into, names[names.length - 1]]) : null;
}

// The keys of the operation's rows once it is done, in its keys' order.
export const keysAfter = (operation) => operation.keys.map((key) => keyAfter(operation, key)).filter((key) => key !== null);

const isText = (value) => typeof value === 'string';
const isCount = (value) => Number.isInteger(value) && value >= 0;

function fault(what) {
  return new Error(`the host answered a preview that ${what}`);
}

// The host's preview as the box shows it; an answer of another shape is a fault, said as one.
export function previewFromAnswer(answer) {
  if (answer === null || typeof answer !== 'object') throw fault('is not an object');
  if (!Array.isArray(answer.files)) throw fault('has no list of files');
  const files = answer.files.map((file) => {
    if (file === null || typeof file !== 'object' || !isText(file.name) || !Array.isArray(file.lines)) {
      throw fault('has a file without its name or lines');
    }
    const lines = file.lines.map((line) => {
      if (line === null || typeof line !== 'object' || (line.change !== '-' && line.change !== '+') || !isCount(line.line) || !isText(line.text)) {
        throw fault(`has a line of ${file.name} that is no change`);
      }
      return { change: line.change, line: line.line, text: line.text };
    });
    return { name: file.name, lines };
  });
  return {
    question: isText(answer.question) ? answer.question : '',
    files,
    fileCount: isCount(answer.fileCount) ? answer.fileCount : files.length,
    keyCount: isCount(answer.keyCount) ? answer.keyCount : 0,
    previewed: answer.previewed,
  };
}

// The sections a move can go into, as its field's choices: the top level, then each object's path.
export function moveTargets(sections) {
  return [TOP_LEVEL, ...new Set(sections.map((section) => section.prefix))];
}
