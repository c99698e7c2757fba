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
export function buildMatcher(keys) {
  const steps = matcherSteps(keys);
  for (;;) {
    const step = steps.next();
    if (step.done) return step.value;
  }
}

// Work between two pauses of the stepwise build and scan: small enough that a caller which
// yields to the event loop at every pause keeps the page answering input.
const KEYS_PER_STEP = 4096;
const BLOCK_BITS = 12;
const BLOCK = 1 << BLOCK_BITS;
const BLOCK_MASK = BLOCK - 1;
const CELLS_PER_STEP = 1 << 18;
const UNITS_PER_STEP = 1 << 18;

// The build of `buildMatcher`, pausing (yielding) between pieces of work; the matcher is the
// generator's return value.
//
// The table is indexed by row offsets rather than node numbers (a node's row starts at
// node * width), so one step of the scan is a single load: `state = next[state + column[unit]]`.
// A step into a node where some key ends is stored negated (`~offset`), so the scan tests only
// the sign in its hot loop and leaves it only when a key may have been found.
export function* matcherSteps(keys) {
  const keyCount = keys.length;

  // Code units that occur in some key get a column; every other unit is column 0, whose steps
  // always lead back to the root.
  const column = new Uint16Array(65536);
  let width = 1;
  for (let k = 0; k < keyCount; k += KEYS_PER_STEP) {
    width = assignColumns(keys, k, Math.min(keyCount, k + KEYS_PER_STEP), column, width);
    yield;
  }

  // The trie, in node numbers for now, in blocks of BLOCK nodes so that it grows without
  // copying: blocks[node >> BLOCK_BITS][(node & BLOCK_MASK) * width + column], 0 for none yet.
  const trie = {
    width,
    column,
    nodes: 1,
    blocks: [new Int32Array(BLOCK * width)],
    terminal: new Int32Array(BLOCK).fill(NONE), // the first key that ends at the node
    repeats: [], // index, node, index, node, ...: keys that repeat an earlier key
    empties: [],
  };
  for (let k = 0; k < keyCount; k += KEYS_PER_STEP) {
    insertKeys(trie, keys, k, Math.min(keyCount, k + KEYS_PER_STEP));
    yield;
  }
  const { nodes, repeats, empties } = trie;
  const terminal = trie.terminal.subarray(0, nodes);

  // Breadth first: failure links, then every missing step filled with the failure's step, so
  // the scan never follows a failure link. `output` is the nearest node on the failure chain
  // (itself included) where a key ends; `chain` the next such node further up.
  const table = new Int32Array(nodes * width);
  for (let b = 0; b < trie.blocks.length; b++) {
    const cells = Math.min(BLOCK, nodes - b * BLOCK) * width;
    table.set(cells === BLOCK * width ? trie.blocks[b] : trie.blocks[b].subarray(0, cells), b * BLOCK * width);
    trie.blocks[b] = null;
    yield;
  }
  const links = {
    table,
    width,
    terminal,
    fail: new Int32Array(nodes),
    output: new Int32Array(nodes).fill(NONE),
    queue: new Int32Array(nodes),
    head: 0,
    tail: 0,
  };
  for (let c = 1; c < width; c++) if (table[c] !== 0) links.queue[links.tail++] = table[c];
  const nodesPerStep = Math.max(1, Math.floor(CELLS_PER_STEP / width));
  while (linkNodes(links, nodesPerStep)) yield;
  const { fail, output } = links;

  const chain = new Int32Array(nodes).fill(NONE);
  let accepting = 0; // nodes where a key ends: a text holds every key once all are seen
  for (let node = 1; node < nodes; node++) {
    if (output[node] !== NONE) chain[node] = output[fail[output[node]]];
    if (terminal[node] !== NONE) accepting++;
  }

  // Node numbers to row offsets, negated where a key may end.
  for (let at = 0; at < table.length; at += CELLS_PER_STEP) {
    toOffsets(table, output, width, at, Math.min(table.length, at + CELLS_PER_STEP));
    yield;
  }

  return { keyCount, nodes, width, accepting, column, table, terminal, output, chain, repeats, empties };
}

function assignColumns(keys, from, to, column, width) {
  for (let k = from; k < to; k++) {
    const key = keys[k];
    for (let i = 0; i < key.length; i++) {
      const unit = key.charCodeAt(i);
      if (column[unit] === 0) column[unit] = width++;
    }
  }
  return width;
}

function insertKeys(trie, keys, from, to) {
  const { width, column, blocks } = trie;
  let { terminal, nodes } = trie;
  for (let k = from; k < to; k++) {
    const key = keys[k];
    if (key.length === 0) {
      trie.empties.push(k);
      continue;
    }
    let node = 0;
    for (let i = 0; i < key.length; i++) {
      const block = blocks[node >> BLOCK_BITS];
      const at = (node & BLOCK_MASK) * width + column[key.charCodeAt(i)];
      let next = block[at];
      if (next === 0) {
        next = nodes++;
        if ((next & BLOCK_MASK) === 0) blocks.push(new Int32Array(BLOCK * width));
        if (nodes > terminal.length) {
          const before = terminal.length;
          terminal = grown(terminal, nodes);
          terminal.fill(NONE, before);
        }
        block[at] = next;
      }
      node = next;
    }
    if (terminal[node] === NONE) terminal[node] = k;
    else trie.repeats.push(k, node);
  }
  trie.terminal = terminal;
  trie.nodes = nodes;
}

// Links up to `count` nodes off the queue; answers whether any are left.
function linkNodes(links, count) {
  const { table, width, terminal, fail, output, queue } = links;
  let { head, tail } = links;
  const stop = Math.min(links.tail, head + count);
  // Children join the queue behind the nodes of this step, so `stop` is fixed up front.
  while (head < stop) {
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
  links.head = head;
  links.tail = tail;
  return head < tail;
}

function toOffsets(table, output, width, from, to) {
  for (let at = from; at < to; at++) {
    const node = table[at];
    table[at] = output[node] !== NONE ? ~(node * width) : node * width;
  }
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

// Presence of `keys` in each of `texts`, pausing (yielding) between pieces of work: the return
// value holds one Uint8Array per text, 1 at index i when that text contains keys[i].
export function* presenceSteps(keys, texts) {
  const matcher = yield* matcherSteps(keys);
  const answers = [];
  for (const text of texts) {
    const scan = presenceScan(matcher);
    for (let from = 0; from < text.length; from += UNITS_PER_STEP) {
      const done = scanPart(scan, text, from, Math.min(text.length, from + UNITS_PER_STEP));
      yield;
      if (done) break;
    }
    answers.push(scanResult(scan));
  }
  return answers;
}
