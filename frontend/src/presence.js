// Which keys each text contains, for many keys and many texts at once.
//
// Testing every key against every text with `includes` costs keys x texts x text length. A
// multi-pattern automaton (Aho-Corasick, built out into a full transition table) finds every
// key in one pass over each text: one table step per code unit. Matching works on UTF-16 code
// units, as `String.prototype.includes` does, so both answer the same for every key and text,
// lone surrogates and halves of astral characters included.

const NONE = -1;

// Grows a typed array to at least `size` elements, keeping its content.
function grown(array, size) {
  let length = array.length;
  while (length < size) length *= 2;
  if (length === array.length) return array;
  const bigger = new array.constructor(length);
  bigger.set(array);
  return bigger;
}

// The automaton for `keys` (a list of strings; repeats and empty keys allowed).
//
// The table is indexed by row offsets rather than node numbers (a node's row starts at
// node * width), so one step is a single load: `state = next[state + column[unit]]`. A step
// into a node where some key ends is stored negated (`~offset`), so the scan tests only the
// sign in its hot loop and leaves it only when a key may have been found.
export function buildMatcher(keys) {
  const keyCount = keys.length;

  // Code units that occur in some key get a column; every other unit is column 0, whose steps
  // always lead back to the root.
  const column = new Uint16Array(65536);
  let width = 1;
  for (let k = 0; k < keyCount; k++) {
    const key = keys[k];
    for (let i = 0; i < key.length; i++) {
      const unit = key.charCodeAt(i);
      if (column[unit] === 0) column[unit] = width++;
    }
  }

  // The trie, in node numbers for now: child[node * width + column], 0 for none yet.
  let child = new Int32Array(1024 * width);
  let terminal = new Int32Array(1024).fill(NONE); // the first key that ends at the node
  const repeats = []; // index, node, index, node, ...: keys that repeat an earlier key
  const empties = [];
  let nodes = 1;
  for (let k = 0; k < keyCount; k++) {
    const key = keys[k];
    if (key.length === 0) {
      empties.push(k);
      continue;
    }
    let node = 0;
    for (let i = 0; i < key.length; i++) {
      const at = node * width + column[key.charCodeAt(i)];
      let next = child[at];
      if (next === 0) {
        next = nodes++;
        if (nodes > terminal.length) {
          const before = terminal.length;
          terminal = grown(terminal, nodes);
          terminal.fill(NONE, before);
          child = grown(child, terminal.length * width);
        }
        child[at] = next;
      }
      node = next;
    }
    if (terminal[node] === NONE) terminal[node] = k;
    else repeats.push(k, node);
  }

  // Breadth first: failure links, then every missing step filled with the failure's step, so
  // the scan never follows a failure link. `output` is the nearest node on the failure chain
  // (itself included) where a key ends; `chain` the next such node further up.
  const table = new Int32Array(nodes * width);
  table.set(child.subarray(0, nodes * width));
  child = null;
  const fail = new Int32Array(nodes);
  const output = new Int32Array(nodes).fill(NONE);
  const queue = new Int32Array(nodes);
  let head = 0;
  let tail = 0;
  for (let c = 1; c < width; c++) if (table[c] !== 0) queue[tail++] = table[c];
  while (head < tail) {
    const node = queue[head++];
    const f = fail[node];
    output[node] = terminal[node] !== NONE ? node : output[f];
    const row = node * width;
    const failRow = f * width;
    for (let c = 1; c < width; c++) {
      const next = table[row + c];
      if (next !== 0) {
        fail[next] = table[failRow + c];
        queue[tail++] = next;
      } else {
        table[row + c] = table[failRow + c];
      }
    }
  }
  const chain = new Int32Array(nodes).fill(NONE);
  let accepting = 0; // nodes where a key ends: found them all, and a text holds every key
  for (let node = 1; node < nodes; node++) {
    if (output[node] !== NONE) chain[node] = output[fail[output[node]]];
    if (terminal[node] !== NONE) accepting++;
  }

  // Node numbers to row offsets, negated where a key may end.
  for (let at = 0; at < table.length; at++) {
    const node = table[at];
    table[at] = output[node] !== NONE ? ~(node * width) : node * width;
  }

  return {
    keyCount,
    nodes,
    width,
    accepting,
    column,
    table,
    terminal: terminal.subarray(0, nodes),
    output,
    chain,
    repeats,
    empties,
  };
}

// A scan of one text that can be done in pieces: `presenceScan(matcher)`, then
// `scanPart(scan, text, from, to)` over consecutive ranges, then `scanResult(scan)`.
export function presenceScan(matcher) {
  return {
    matcher,
    state: 0,
    left: matcher.accepting,
    seen: new Uint8Array(matcher.nodes),
    found: new Uint8Array(matcher.keyCount),
  };
}

// Scans text[from, to) and answers whether every key has been found (the rest need no scan).
export function scanPart(scan, text, from, to) {
  const { table, column, width, output, chain, terminal } = scan.matcher;
  const { seen, found } = scan;
  let state = scan.state;
  let left = scan.left;
  if (left === 0) return true;
  for (let i = from; i < to; i++) {
    state = table[state + column[text.charCodeAt(i)]];
    if (state < 0) {
      state = ~state;
      // Walk the keys ending here; a node seen before has had its chain walked already.
      for (let m = output[state / width]; m !== NONE && seen[m] === 0; m = chain[m]) {
        seen[m] = 1;
        found[terminal[m]] = 1;
        left--;
      }
      if (left === 0) break;
    }
  }
  scan.state = state;
  scan.left = left;
  return left === 0;
}

// A Uint8Array with 1 at index i when the scanned text contains keys[i].
export function scanResult(scan) {
  const { repeats, empties } = scan.matcher;
  const { seen, found } = scan;
  for (let r = 0; r < repeats.length; r += 2) found[repeats[r]] = seen[repeats[r + 1]];
  for (let e = 0; e < empties.length; e++) found[empties[e]] = 1;
  return found;
}

// A Uint8Array with 1 at index i when `text` contains keys[i], in one go.
export function presenceIn(matcher, text) {
  const scan = presenceScan(matcher);
  scanPart(scan, text, 0, text.length);
  return scanResult(scan);
}
