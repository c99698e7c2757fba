// Language folders for the journeys, and the key table computed independently of the app,
// with the page's own JSON5 library: each file's text, its first "export default" removed,
// holds a key when the key is a member of the object the text defines; a text that defines no
// object falls back to holding a key when it contains it as a plain substring.
import { cpSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import JSON5 from 'json5';

export function writeFolder(folder, files) {
  mkdirSync(folder, { recursive: true });
  for (const [name, content] of Object.entries(files)) writeFileSync(join(folder, name), content);
  return folder;
}

export function copyFolder(from, to) {
  cpSync(from, to, { recursive: true });
  return to;
}

// Every entry's bytes, by name: to show that a journey changed exactly what it should.
export function snapshot(folder) {
  const bytes = {};
  for (const name of readdirSync(folder)) bytes[name] = readFileSync(join(folder, name));
  return bytes;
}

export function stripFirstExport(text) {
  const at = text.indexOf('export default');
  return at < 0 ? text : text.slice(0, at) + text.slice(at + 'export default'.length);
}

// Names in byte order, as the host lists them.
export function byteOrder(names) {
  return [...names].sort((a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b)));
}

// How a file's text reads: as an object, or as plain text with the reason in the words the
// app uses ("line 3, column 2: invalid character ';'"; null where the library's words and the
// app's are not the same fault, as for a value that is no object).
export function readFile(text) {
  try {
    const value = JSON5.parse(text);
    if (value !== null && typeof value === 'object' && !Array.isArray(value)) return { read: 'object', object: value };
    return { read: 'text', reason: null };
  } catch (error) {
    const words = /^JSON5: (.*) at \d+:\d+$/s.exec(error.message)?.[1] ?? error.message;
    return { read: 'text', reason: `line ${error.lineNumber}, column ${error.columnNumber}: ${words}` };
  }
}

const holds = (file, text, key) =>
  file.read === 'object' ? Object.prototype.hasOwnProperty.call(file.object, key) : text.includes(key);

// What the table should show for a folder: columns, rows (keys of the English object in the
// object's own member order), per column the keys its file lacks and how the file was read.
export function expectedTable(folder) {
  const names = byteOrder(readdirSync(folder));
  const texts = Object.fromEntries(names.map((n) => [n, stripFirstExport(readFileSync(join(folder, n), 'utf8'))]));
  const files = Object.fromEntries(names.map((n) => [n, readFile(texts[n])]));
  const english = files['en_US.js'].object;
  if (!english) throw new Error(`en_US.js of ${folder} reads as no object`);
  const keys = Object.keys(english);
  const missing = Object.fromEntries(names.map((n) => [n, keys.filter((k) => !holds(files[n], texts[n], k))]));
  const reads = Object.fromEntries(names.map((n) => [n, { read: files[n].read, reason: files[n].reason ?? null }]));
  return { columns: names, keys, english, missing, reads };
}

// What a header cell says beneath its file's name.
export const countText = (missingKeys) => (missingKeys.length === 0 ? 'complete' : `${missingKeys.length} missing`);

export const FIVE_KEY_ENGLISH = [
  'export default {',
  "greeting:'Hello',",
  "farewell:'Goodbye',",
  "title:'Title',",
  "'home.title':'Home',",
  "save_button:'Save',",
  '}',
  '',
].join('\n');
