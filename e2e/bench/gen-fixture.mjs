#!/usr/bin/env node
// Writes a language folder of L languages and K keys in the format the tool writes:
//   node e2e/bench/gen-fixture.mjs <folder> <languages> <keys> [seed]
// Keys are dotted and plain, some contained in others (title / subtitle); values carry
// apostrophes and non-ASCII text; a few files, en_US.js among them, lack some keys.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [folder, languagesArg, keysArg, seedArg] = process.argv.slice(2);
if (!folder || !languagesArg || !keysArg) {
  console.error('usage: gen-fixture.mjs <folder> <languages> <keys> [seed]');
  process.exit(2);
}
const languageCount = Number(languagesArg);
const keyCount = Number(keysArg);

// A small deterministic generator, so every run writes the same bytes.
let state = Number(seedArg ?? 1) >>> 0 || 1;
function random() {
  state ^= state << 13;
  state >>>= 0;
  state ^= state >>> 17;
  state ^= state << 5;
  state >>>= 0;
  return state / 4294967296;
}
const pick = (list) => list[Math.floor(random() * list.length)];

const sections = ['home', 'settings', 'dns', 'clients', 'filters', 'stats', 'login', 'dhcp', 'query_log', 'encryption'];
const words = ['title', 'subtitle', 'label', 'hint', 'desc', 'button', 'error', 'placeholder', 'name', 'count'];
const phrases = [
  "Don't save", "It's done", 'Schließen', 'Réglages avancés', 'Настройки', '設定を保存', 'إعدادات',
  'Add a new client', 'Upstream servers', "Couldn't reach the server", 'Enabled', 'Čeština',
];

function makeKeys(count) {
  const keys = [];
  const seen = new Set();
  for (let i = 0; keys.length < count; i++) {
    let key;
    const shape = i % 4;
    if (shape === 0) key = `${pick(sections)}.${pick(words)}_${i}`;
    else if (shape === 1) key = `${pick(words)}_${i}`;
    else if (shape === 2) key = `sub${keys[keys.length - 1]}`; // contains the plain key before it
    else key = `${pick(sections)}_${pick(words)}`;
    if (seen.has(key)) key = `${key}_${i}`;
    seen.add(key);
    keys.push(key);
  }
  return keys;
}

const escape = (text) => text.replace(/\\/g, '\\\\').replace(/'/g, "\\'");
const identifier = /^[A-Za-z_$][A-Za-z0-9_$]*$/;
const member = (key, value) => `${identifier.test(key) ? key : `'${escape(key)}'`}:'${escape(value)}',`;

const codes = ['en_US'];
const base = ['de_DE', 'fr_FR', 'es_ES', 'it_IT', 'nl_NL', 'pt_BR', 'ru_RU', 'ja_JP', 'zh_CN', 'ar_SA',
  'pl_PL', 'sv_SE', 'da_DK', 'fi_FI', 'cs_CZ', 'tr_TR', 'ko_KR', 'uk_UA', 'he_IL', 'el_GR'];
for (let i = 0; codes.length < languageCount; i++) {
  codes.push(i < base.length ? base[i] : `x${String(i).padStart(2, '0')}_XX`);
}

const keys = makeKeys(keyCount);
mkdirSync(folder, { recursive: true });
codes.forEach((code, index) => {
  // Every fourth file lacks about one key in fifty; the English file lacks a few too.
  const gappy = index % 4 === 0;
  const lines = ['export default {'];
  keys.forEach((key, k) => {
    if (gappy && random() < (code === 'en_US' ? 0.002 : 0.02)) return;
    // Real texts run from a word to a sentence; about 500 KB a file at 10,000 keys.
    const extra = random() < 0.6 ? ` ${pick(phrases)}` : '';
    lines.push(member(key, `${pick(phrases)} ${k}${extra}`));
  });
  lines.push('}');
  writeFileSync(join(folder, `${code}.js`), lines.join('\n') + '\n');
});
console.log(`${folder}: ${codes.length} languages x ${keys.length} keys`);
