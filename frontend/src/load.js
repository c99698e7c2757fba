// From the records the host answers to what the key table shows: the parsed English file and
// which file holds which key.
import { ENGLISH_FILE, getEnglishContent, keyRows, parseKeys } from './lang.js';
import { presenceSteps } from './presence.js';
import { measure, now } from './timing.js';

// Folders with more text than this (UTF-16 code units over all files) have their presence
// worked out in slices of a few milliseconds, each in a task of its own, so that the window
// keeps answering input; smaller ones are done at once, before the call's answer returns.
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

// Runs a generator to its end, pausing at its yields once a slice has taken its share when
// `sliced`, and stopping for good once `stale()` says the answer is no longer wanted.
function runSteps(steps, sliced, stale, finish) {
  const slice = () => {
    const start = now();
    for (;;) {
      if (stale()) return;
      const step = steps.next();
      if (step.done) {
        finish(step.value);
        return;
      }
      if (sliced && now() - start > SLICE_MS) {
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
  let units = 0;
  for (const record of records) {
    if (seen.has(record.FileName)) continue;
    seen.add(record.FileName);
    names.push(record.FileName);
    texts.push(record.FileContent);
    units += record.FileContent.length;
  }
  return { names, texts, units };
}

// Which keys each file holds, at once: { records, keys, byName } as `readRecords` gives it.
export function presenceNow(records, keys) {
  const { names, texts } = firstOfEachName(records);
  let answers;
  runSteps(presenceSteps(keyRows(keys).map(([key]) => key), texts), false, () => false, (value) => {
    answers = value;
  });
  return { records, keys, byName: new Map(names.map((name, index) => [name, answers[index]])) };
}

// Reads the host's records: calls `done` with { keys, presence } or with { reason } (the text
// the alert shows). `done` is called before this returns unless the folder is large.
export function readRecords(records, { done, stale = () => false, sliceAbove = SLICE_ABOVE }) {
  let english;
  try {
    english = getEnglishContent(records);
  } catch (error) {
    done({ reason: error.message });
    return;
  }
  let keys;
  const parseStart = now();
  try {
    keys = parseKeys(english);
  } catch (error) {
    done({ reason: `${ENGLISH_FILE} could not be read: ${error.message}` });
    return;
  }
  measure('keldrane:parse', parseStart);

  const { names, texts, units } = firstOfEachName(records);
  const presenceStart = now();
  const keyNames = keyRows(keys).map(([key]) => key);
  runSteps(presenceSteps(keyNames, texts), units > sliceAbove, stale, (answers) => {
    measure('keldrane:presence', presenceStart);
    const byName = new Map(names.map((name, index) => [name, answers[index]]));
    done({ keys, presence: { records, keys, byName } });
  });
}
