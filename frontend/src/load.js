// From the records the host answers to what the key table shows: the parsed English file and
// which file holds which key.
import { ENGLISH_FILE, getEnglishContent, keyRows, parseKeysSteps } from './lang.js';
import { presenceSteps } from './presence.js';
import { measure, now } from './timing.js';

// Folders with more text than this (UTF-16 code units over all files) are read in slices of a
// few milliseconds, each in a task of its own, so that the window keeps answering input;
// smaller ones are read at once, before the call's answer returns.
export const SLICE_ABOVE = 1 << 21;
const SLICE_MS = 10;

// A task of its own soon, without the minimum delay of nested timers.
const channel = typeof MessageChannel === 'function' ? new MessageChannel() : null;
const waiting = [];
if (channel) {
  channel.port1.onmessage = () => waiting.shift()();
}
function later(run) {
  if (!channel) {
    setTimeout(run, 0);
    return;
  }
  waiting.push(run);
  channel.port2.postMessage(null);
}

// Runs a generator to its end, pausing at its yields once a slice has taken `sliceMs` when
// `sliced`, and stopping for good once `stale()` says the answer is no longer wanted.
function runSteps(steps, sliced, stale, finish, sliceMs = SLICE_MS) {
  const slice = () => {
    const start = now();
    for (;;) {
      if (stale()) return;
      const step = steps.next();
      if (step.done) {
        finish(step.value);
        return;
      }
      if (sliced && now() - start >= sliceMs) {
        later(slice);
        return;
      }
    }
  };
  slice();
}

// The presence test takes the first record of a name; later ones never show.
function firstOfEachName(records) {
  const names = [];
  const texts = [];
  const seen = new Set();
  for (const record of records) {
    if (seen.has(record.FileName)) continue;
    seen.add(record.FileName);
    names.push(record.FileName);
    texts.push(record.FileContent);
  }
  return { names, texts };
}

// Which keys each file holds, at once: { records, keys, rows, byName } as `readRecords` gives it.
export function presenceNow(records, keys) {
  const { names, texts } = firstOfEachName(records);
  const rows = keyRows(keys);
  let answers;
  runSteps(presenceSteps(rows.map(([key]) => key), texts), false, () => false, (value) => {
    answers = value;
  });
  return { records, keys, rows, byName: new Map(names.map((name, index) => [name, answers[index]])) };
}

// The whole reading, pausing (yielding) between pieces of work; answers { keys, presence } or
// { reason }.
function* readSteps(records) {
  let english;
  try {
    english = getEnglishContent(records);
  } catch (error) {
    return { reason: error.message };
  }
  let keys;
  const parseStart = now();
  try {
    keys = yield* parseKeysSteps(english);
  } catch (error) {
    return { reason: `${ENGLISH_FILE} could not be read: ${error.message}` };
  }
  measure('keldrane:parse', parseStart);

  const presenceStart = now();
  const { names, texts } = firstOfEachName(records);
  const rows = keyRows(keys);
  const answers = yield* presenceSteps(rows.map(([key]) => key), texts);
  measure('keldrane:presence', presenceStart);
  const byName = new Map(names.map((name, index) => [name, answers[index]]));
  return { keys, presence: { records, keys, rows, byName } };
}

// Reads the host's records: calls `done` with { keys, presence } or with { reason } (the text
// the alert shows). `done` is called before this returns unless the folder is large.
export function readRecords(records, { done, stale = () => false, sliceAbove = SLICE_ABOVE, sliceMs = SLICE_MS }) {
  let units = 0;
  if (Array.isArray(records)) for (const record of records) units += record.FileContent.length;
  runSteps(readSteps(records), units > sliceAbove, stale, done, sliceMs);
}
