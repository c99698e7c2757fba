// Language folders for the journeys, and the key table computed independently of the app: each
// language file read as node reads it (imported as a module, or parsed as JSON), the rows the
// leaves of the source file by path, and a cell missing where the file has no value at that path.
import { chmodSync, cpSync, mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

export function writeFolder(folder, files) {
  mkdirSync(folder, { recursive: true });
  for (const [name, content] of Object.entries(files)) writeFileSync(join(folder, name), content);
  return folder;
}

// A copy the journey may write to: the shared corpus is read-only, and a read-only language file
// is one the app refuses to write.
export function copyFolder(from, to) {
  cpSync(from, to, { recursive: true });
  chmodSync(to, 0o755);
  for (const name of readdirSync(to)) {
    const path = join(to, name);
    chmodSync(path, statSync(path).isDirectory() ? 0o755 : 0o644);
  }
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

// A language file's name: a language code and an extension of a module or of JSON. The code is a
// language of 2 or 3 letters, then a script of 4 letters (or written out, of 5 to 8), then a
// region of 2 letters or 3 digits, then variants of 5 to 8 letters or digits ("de-DE-formal"),
// each part but the first optional, joined by "_" or "-"; each part's letters in one case, or a
// script's capitalised ("Hant").
const oneCase = (part) => /^[a-z]+$/.test(part) || /^[A-Z]+$/.test(part);
export function isLanguageName(name) {
  const match = /^([A-Za-z0-9_-]+)\.(?:js|mjs|cjs|ts|json)$/.exec(name);
  if (!match) return false;
  const parts = match[1].split(/[-_]/);
  let at = 0;
  if (!(/^[A-Za-z]{2,3}$/.test(parts[at]) && oneCase(parts[at]))) return false;
  at++;
  const script = parts[at] ?? '';
  if (/^[A-Za-z]{4}$/.test(script) && (oneCase(script) || /^[A-Z][a-z]{3}$/.test(script))) at++;
  else if (/^[A-Za-z]{5,8}$/.test(script) && oneCase(script)) at++;
  const region = parts[at] ?? '';
  if ((/^[A-Za-z]{2}$/.test(region) && oneCase(region)) || /^[0-9]{3}$/.test(region)) at++;
  const variant = (part) => /^[A-Za-z0-9]{5,8}$/.test(part) && (/^[0-9]+$/.test(part) || oneCase(part.replace(/[0-9]/g, '')));
  while (at < parts.length && variant(parts[at])) at++;
  return at === parts.length;
}

// What node gets from a file: its default export (or module.exports), or a failure. A TypeScript
// file node 20 cannot run; its object is given by the caller (`typescript`), written beside it.
export async function importedObject(path, text, typescript = {}) {
  const name = path.split('/').pop();
  if (name.endsWith('.ts')) {
    if (!(name in typescript)) throw new Error(`no JavaScript given for ${name}`);
    return typescript[name];
  }
  if (name.endsWith('.json')) return JSON.parse(text.replace(/^\uFEFF/, ''));
  const commonJs = name.endsWith('.cjs') || (name.endsWith('.js') && !/^\s*export\s/m.test(text));
  if (commonJs) {
    const module = { exports: {} };
    new Function('module', 'exports', text)(module, module.exports);
    const value = module.exports;
    return value && value.__esModule ? value.default : value;
  }
  const imported = await import(`data:text/javascript;base64,${Buffer.from(text).toString('base64')}`);
  return imported.default;
}

// The written form of a path: its names joined by ".", a name that is empty or holds ".", '"' or
// "\" as a JSON string.
export const pathText = (names) => names.map((n) => (n === '' || /[."\\]/.test(n) ? JSON.stringify(n) : n)).join('.');

const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);

// The leaves of an object, in its own member order: each value that is no object, and each empty
// object, by its names from the outside in.
export function leaves(object, above = []) {
  const found = [];
  for (const [name, value] of Object.entries(object)) {
    const names = [...above, name];
    if (isObject(value) && Object.keys(value).length > 0) found.push(...leaves(value, names));
    else found.push(names);
  }
  return found;
}

const hasPath = (object, names) => {
  let at = object;
  for (const name of names) {
    if (!isObject(at) || !Object.prototype.hasOwnProperty.call(at, name)) return false;
    at = at[name];
  }
  return true;
};

// What the table should show for a folder: its language files as columns (byte order), the
// others, the source (en_US, else en-US, else en, or `source`), the rows (the source's leaves
// by path text), per readable column the rows its file lacks, and the files node cannot read.
export async function expectedTable(folder, { source = null, typescript = {} } = {}) {
  const entries = byteOrder(readdirSync(folder));
  const columns = entries.filter((n) => isLanguageName(n) && statSync(join(folder, n)).isFile());
  const others = entries.filter((n) => !columns.includes(n));
  const objects = {};
  const unreadable = {};
  for (const name of columns) {
    try {
      const value = await importedObject(join(folder, name), readFileSync(join(folder, name), 'utf8'), typescript);
      if (!isObject(value)) throw new Error('no object');
      objects[name] = value;
    } catch (error) {
      unreadable[name] = error.message;
    }
  }
  const code = (n) => n.slice(0, n.lastIndexOf('.'));
  const sourceName = source ?? ['en_US', 'en-US', 'en'].map((c) => columns.find((n) => code(n) === c)).find(Boolean);
  if (!objects[sourceName]) throw new Error(`the source ${sourceName} of ${folder} reads as no object`);
  const paths = leaves(objects[sourceName]);
  const keys = paths.map(pathText);
  const missing = {};
  for (const name of columns) {
    if (objects[name]) missing[name] = paths.filter((names) => !hasPath(objects[name], names)).map(pathText);
  }
  return { columns, others, source: sourceName, keys, paths, english: objects[sourceName], objects, missing, unreadable };
}

// What a header cell says beneath its file's name: how many keys it lacks and how many of the
// texts it holds have a problem (`checkedKeys`, the keys of those texts), or that it has
// neither, or that the file cannot be read.
export function countText(missingKeys, checkedKeys = []) {
  if (missingKeys === undefined) return 'cannot be read';
  const parts = [];
  if (missingKeys.length > 0) parts.push(`${missingKeys.length} missing`);
  if (checkedKeys.length > 0) parts.push(`${checkedKeys.length} to check`);
  return parts.length === 0 ? 'complete' : parts.join(' \u00B7 ');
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
