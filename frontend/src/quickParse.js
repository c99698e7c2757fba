// A quick reader for the common shape of a language file: one object of string members,
// names bare (ASCII identifiers) or quoted, values quoted with single or double quotes, the
// usual escapes, comments and a trailing comma. The general JSON5 reader takes about a
// microsecond per character, which for a file of a hundred thousand keys blocks the page for
// seconds; this one takes a few nanoseconds.
//
// It answers `undefined` for any text outside that shape (other escapes, other values, other
// white space, non-ASCII names, errors of any kind), and the caller then uses the general
// reader, which gives the same object for every text this one accepts and the error texts for
// the rest.

const SPACE = 32;
const TAB = 9;
const LF = 10;
const CR = 13;
const SLASH = 47;
const STAR = 42;
const BACKSLASH = 92;
const QUOTE = 39;
const DOUBLE_QUOTE = 34;
const COLON = 58;
const COMMA = 44;
const OPEN = 123;
const CLOSE = 125;

const SIMPLE_ESCAPES = new Map([
  [QUOTE, "'"],
  [DOUBLE_QUOTE, '"'],
  [BACKSLASH, '\\'],
  [SLASH, '/'],
  [98, '\b'],
  [102, '\f'],
  [110, '\n'],
  [114, '\r'],
  [116, '\t'],
  [118, '\v'],
]);

const isIdentifierStart = (c) => (c >= 97 && c <= 122) || (c >= 65 && c <= 90) || c === 95 || c === 36;
const isIdentifierPart = (c) => isIdentifierStart(c) || (c >= 48 && c <= 57);

// Members read between two pauses of the stepwise reading.
const MEMBERS_PER_STEP = 2048;

// The parsed object, or undefined when the general reader has to decide.
export function quickParse(text) {
  const steps = quickParseSteps(text);
  for (;;) {
    const step = steps.next();
    if (step.done) return step.value;
  }
}

// The reading of `quickParse`, pausing (yielding) every few thousand members; the answer is the
// generator's return value.
export function* quickParseSteps(text) {
  const n = text.length;
  let i = 0;

  // Skips white space and comments; -1 for an unclosed comment or unusual white space.
  const skip = (at) => {
    for (;;) {
      const c = text.charCodeAt(at);
      if (c === SPACE || c === LF || c === CR || c === TAB) {
        at++;
      } else if (c === SLASH) {
        const d = text.charCodeAt(at + 1);
        if (d === SLASH) {
          at += 2;
          while (at < n) {
            const e = text.charCodeAt(at);
            if (e === LF || e === CR || e === 0x2028 || e === 0x2029) break;
            at++;
          }
        } else if (d === STAR) {
          const end = text.indexOf('*/', at + 2);
          if (end < 0) return -1;
          at = end + 2;
        } else {
          return -1;
        }
      } else if (c > 127 && at < n) {
        return -1; // other white space or a stray character: the general reader decides
      } else {
        return at;
      }
    }
  };

  // Reads a quoted string starting at `at`; sets `end` past it, or answers undefined.
  let end = 0;
  const string = (at) => {
    const quote = text.charCodeAt(at);
    let start = at + 1;
    let value = '';
    for (let j = start; j < n; j++) {
      const c = text.charCodeAt(j);
      if (c === quote) {
        end = j + 1;
        return value + text.slice(start, j);
      }
      if (c === BACKSLASH) {
        const escaped = SIMPLE_ESCAPES.get(text.charCodeAt(j + 1));
        if (escaped === undefined) return undefined;
        value += text.slice(start, j) + escaped;
        j++;
        start = j + 1;
      } else if (c === LF || c === CR || c === 0x2028 || c === 0x2029) {
        return undefined;
      }
    }
    return undefined;
  };

  i = skip(i);
  if (i < 0 || text.charCodeAt(i) !== OPEN) return undefined;
  const result = {};
  i = skip(i + 1);
  if (i < 0) return undefined;
  let members = 0;
  while (text.charCodeAt(i) !== CLOSE) {
    if (++members % MEMBERS_PER_STEP === 0) yield;
    let name;
    const c = text.charCodeAt(i);
    if (c === QUOTE || c === DOUBLE_QUOTE) {
      name = string(i);
      if (name === undefined) return undefined;
      i = end;
    } else if (isIdentifierStart(c)) {
      let j = i + 1;
      while (j < n && isIdentifierPart(text.charCodeAt(j))) j++;
      name = text.slice(i, j);
      i = j;
    } else {
      return undefined;
    }
    i = skip(i);
    if (i < 0 || text.charCodeAt(i) !== COLON) return undefined;
    i = skip(i + 1);
    if (i < 0) return undefined;
    const q = text.charCodeAt(i);
    if (q !== QUOTE && q !== DOUBLE_QUOTE) return undefined;
    const value = string(i);
    if (value === undefined) return undefined;
    i = skip(end);
    if (i < 0) return undefined;
    // As the general reader does: a member named __proto__ is an own member like any other.
    if (name === '__proto__') {
      Object.defineProperty(result, name, { value, writable: true, enumerable: true, configurable: true });
    } else {
      result[name] = value;
    }
    const after = text.charCodeAt(i);
    if (after === COMMA) {
      i = skip(i + 1);
      if (i < 0) return undefined;
    } else if (after !== CLOSE) {
      return undefined;
    }
  }
  i = skip(i + 1);
  if (i !== n) return undefined;
  return result;
}
