// Language folders for the journeys, and the presence test computed independently of the
// app: on each file's text with its first "export default" removed (as the host hands it
// to the page), a key counts as present when the text contains it as a plain substring.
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

// What the table should show for a folder: columns, rows (keys of the English object in the
// object's own member order) and, per column, the keys that the substring test misses.
export function expectedTable(folder) {
  const names = byteOrder(readdirSync(folder));
  const texts = Object.fromEntries(names.map((n) => [n, stripFirstExport(readFileSync(join(folder, n), 'utf8'))]));
  const english = JSON5.parse(texts['en_US.js']);
  const keys = Object.keys(english);
  const missing = Object.fromEntries(names.map((n) => [n, keys.filter((k) => !texts[n].includes(k))]));
  return { columns: names, keys, english, missing };
}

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
