// Prints how long the key table's filter takes on 40 files of 10,000 keys: the model made from the
// host's answer and the lower-case index, once per load, and one filter pass per keystroke or
// "Show" choice (median of many runs).
// Run: node bench/filterSpeed.mjs [files] [keys]
import { performance } from 'node:perf_hooks';
import { tableFromAnswer } from '../src/tableModel.js';
import { SHOW_ALL, SHOW_GAPS, SHOW_PROBLEMS, filterRows, searchIndex, showMissingIn, showProblemsIn } from '../src/tableFilter.js';

const files = Number(process.argv[2] ?? 40);
const keys = Number(process.argv[3] ?? 10000);
const RUNS = 51;

// Keys and texts of realistic length; each file lacks a different spread of rows, and has a
// problem in about one present text of fifty, two in some.
const rowKeys = Array.from({ length: keys }, (_, row) => `section_${row % 97}.setting_${row}_label`);
const answer = {
  keys: rowKeys,
  texts: rowKeys.map((_, row) => `The text of setting number ${row}, shown beside its switch`),
  files: Array.from({ length: files }, (_, column) => ({
    name: `l${String(column).padStart(2, '0')}_XX.js`,
    read: 'object',
    missing: rowKeys.flatMap((_, row) => (column % 5 !== 0 && (row * 7 + column * 13) % (column + 40) === 0 ? [row] : [])),
  })),
};
for (const file of answer.files) {
  const lacking = new Set(file.missing);
  file.problems = rowKeys.flatMap((_, row) => {
    if (lacking.has(row) || (row * 11 + file.name.length * 3 + Number(file.name.slice(1, 3))) % 50 !== 0) return [];
    const placeholder = { row, kind: 'placeholder', reason: 'lacks {{count}}, which en_US has' };
    return row % 3 === 0 ? [placeholder, { row, kind: 'spaces', reason: 'ends with a space' }] : [placeholder];
  });
}
const plain = { ...answer, files: answer.files.map(({ problems, ...file }) => file) };

function median(run) {
  const times = [];
  let result;
  for (let i = 0; i < RUNS; i++) {
    const start = performance.now();
    result = run();
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  return { ms: times[RUNS >> 1], worst: times[RUNS - 1], result };
}

const { ms: plainMs } = median(() => tableFromAnswer(plain));
const { ms: modelMs, result: table } = median(() => tableFromAnswer(answer));
const problemCount = table.files.reduce((sum, file) => sum + file.problemCount, 0);
const { ms: indexMs } = median(() => searchIndex(table));
const index = searchIndex(table);
console.log(`key table filter on ${files} files x ${keys.toLocaleString('en-US')} keys (median of ${RUNS} runs)`);
console.log(`  model from the answer, without problems: ${plainMs.toFixed(2)} ms`);
console.log(`  model from the answer, ${problemCount.toLocaleString('en-US')} cells with problems: ${modelMs.toFixed(2)} ms`);
console.log(`  lower-case index, once per load: ${indexMs.toFixed(2)} ms`);
const cases = [
  ['all keys, no search', { show: SHOW_ALL, search: '' }],
  ['search "setting_9" (many rows)', { show: SHOW_ALL, search: 'setting_9' }],
  ['search "SWITCH" (every row, by text)', { show: SHOW_ALL, search: 'SWITCH' }],
  ['search "zzz" (no row)', { show: SHOW_ALL, search: 'zzz' }],
  ['keys with a gap', { show: SHOW_GAPS, search: '' }],
  [`missing in ${table.files[files - 1].name}`, { show: showMissingIn(table.files[files - 1].name), search: '' }],
  ['keys with a gap + search "label"', { show: SHOW_GAPS, search: 'label' }],
  ['keys with a problem', { show: SHOW_PROBLEMS, search: '' }],
  [`problems in ${table.files[files - 1].name}`, { show: showProblemsIn(table.files[files - 1].name), search: '' }],
];
for (const [what, filter] of cases) {
  const { ms, worst, result } = median(() => filterRows(table, index, filter));
  console.log(`  ${what.padEnd(40)} ${ms.toFixed(2).padStart(6)} ms (worst ${worst.toFixed(2)} ms), ${result.length} rows`);
}
