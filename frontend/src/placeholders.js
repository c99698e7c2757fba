// The parts of a text that a program fills in or that mark it up, which a translation must keep
// as they are: `{{name}}` and `{name}`, printf conversions (`%s`, `%d`, `%1$s`, `%.2f`), and tags
// (`<b>`, `</b>`, `<br/>`, `<0>` of the component libraries, `<a href="...">`).
//
// A percent sign followed by a space is a percentage, not a conversion ("50% sure"), so the
// space flag is left out; `%%` is a literal percent sign and is skipped. A brace pair holding
// white space (a plural or select form) is prose of its own kind, not one placeholder.
const TOKEN = new RegExp(
  [
    String.raw`\{\{[^{}]*\}\}`,
    String.raw`\{[^{}\s]*\}`,
    String.raw`%%`,
    String.raw`%(?:[1-9]\d*\$)?[-+0#]*(?:\d+|\*)?(?:\.(?:\d+|\*))?[sdifuxXoeEgGc@]`,
    String.raw`<\/?[A-Za-z0-9][\w.:-]*(?:\s[^<>]*)?\/?>`,
  ].join('|'),
  'g',
);

// The placeholders of a text, in the order they occur.
export function placeholders(text) {
  const found = [];
  for (const [token] of text.matchAll(TOKEN)) {
    if (token !== '%%') found.push(token);
  }
  return found;
}

function counts(tokens) {
  const counted = new Map();
  for (const token of tokens) counted.set(token, (counted.get(token) ?? 0) + 1);
  return counted;
}

// Tokens that `tokens` holds more often than `other` does, each once, in the order of `tokens`.
function beyond(tokens, other) {
  const theirs = counts(other);
  const left = new Map();
  const out = [];
  for (const token of tokens) {
    const spare = (left.get(token) ?? theirs.get(token) ?? 0) - 1;
    left.set(token, spare);
    if (spare < 0 && !out.includes(token)) out.push(token);
  }
  return out;
}

// How the translation's placeholders differ from the English text's: `missing` are those of
// the English text that the translation lacks (or holds fewer times), `extra` those that the
// translation holds and the English text does not (a misspelt or translated name shows as one
// of each). Both empty when they agree; order does not matter, as languages reorder them.
export function placeholderMismatch(english, translation) {
  const ours = placeholders(english);
  const theirs = placeholders(translation);
  return { missing: beyond(ours, theirs), extra: beyond(theirs, ours) };
}
