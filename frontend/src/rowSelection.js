// The rows of the key table the user selected, by key text, so that a selection survives
// filters, folds, scrolling and reloads: { keys, anchor, lead }. `anchor` is where a range starts
// (the row last clicked), `lead` the end a Shift+arrow moved last. Every change makes a new
// selection; nothing writes into one.

import { entryIndexOf } from './tableSections.js';

export const NO_SELECTION = Object.freeze({ keys: new Set(), anchor: null, lead: null });

// The keys of the rows among the lines drawn, in their order (a section's line is no row).
export function shownRowKeys(entries, keys) {
  const shown = [];
  for (let index = 0; index < entries.length; index++) if (entries[index] >= 0) shown.push(keys[entries[index]]);
  return shown;
}

// A plain click: that row alone.
export const selectOnly = (key) => ({ keys: new Set([key]), anchor: key, lead: key });

// A Ctrl+click: the row joins the selection, or leaves it; a range goes on from it.
export function toggled(selection, key) {
  const keys = new Set(selection.keys);
  if (keys.has(key)) keys.delete(key);
  else keys.add(key);
  return { keys, anchor: key, lead: key };
}

// The rows between `from` and `to` among those shown, both included; `to` alone when `from` is not
// shown (filtered out or gone).
export function ranged(shownKeys, from, to) {
  const start = from === null ? -1 : shownKeys.indexOf(from);
  const end = shownKeys.indexOf(to);
  if (start < 0 || end < 0) return selectOnly(to);
  const [low, high] = start <= end ? [start, end] : [end, start];
  return { keys: new Set(shownKeys.slice(low, high + 1)), anchor: from, lead: to };
}

// A Shift+click: the range from the anchor to the row.
export const extendedTo = (selection, shownKeys, key) => ranged(shownKeys, selection.anchor ?? key, key);

// A Shift+arrow from the row that has the keyboard (`from`) to the next one (`to`): the range
// grows or shrinks from the anchor while the keyboard goes on from the end it moved last, and
// starts at the keyboard's row when that is elsewhere.
export function steppedTo(selection, shownKeys, from, to) {
  const anchor = selection.lead === from && selection.anchor !== null && selection.keys.has(from) ? selection.anchor : from;
  return ranged(shownKeys, anchor, to);
}

// Ctrl+A: every row shown.
export const allShown = (shownKeys) => ({
  keys: new Set(shownKeys),
  anchor: shownKeys[0] ?? null,
  lead: shownKeys[shownKeys.length - 1] ?? null,
});

// The selection without the keys the table no longer has (`rowOf` maps the table's keys to rows);
// the same selection when it lost none.
export function kept(selection, rowOf) {
  let lost = false;
  for (const key of selection.keys) lost ||= !rowOf.has(key);
  const anchor = selection.anchor !== null && rowOf.has(selection.anchor) ? selection.anchor : null;
  const lead = selection.lead !== null && rowOf.has(selection.lead) ? selection.lead : null;
  if (!lost && anchor === selection.anchor && lead === selection.lead) return selection;
  return { keys: new Set([...selection.keys].filter((key) => rowOf.has(key))), anchor, lead };
}

// The keys an action on the row of `key` acts on: the selection in the table's order when the row
// is in it, else that row alone.
export function actedOn(selection, key, rowOf) {
  if (!selection.keys.has(key)) return [key];
  return [...selection.keys].filter((selected) => rowOf.has(selected)).sort((a, b) => rowOf.get(a) - rowOf.get(b));
}

// The line to go to from line `index` by one row up (`step` -1) or down (1), passing over the lines
// of sections; `index` itself when there is no row that way.
export function nextRowIndex(entries, index, step) {
  for (let at = index + step; at >= 0 && at < entries.length; at += step) if (entries[at] >= 0) return at;
  return index;
}

// The line that the keyboard goes to once the rows of `gone` are deleted: the first row after the
// one it was on that stays, else the last before it; -1 when none stays. `index` is the line it
// was on among the lines drawn (`entries`), `keys` the table's.
export function lineAfterDelete(entries, keys, index, gone) {
  const stays = (at) => entries[at] >= 0 && !gone.has(keys[entries[at]]);
  for (let at = index; at < entries.length; at++) if (stays(at)) return at;
  for (let at = index - 1; at >= 0; at--) if (stays(at)) return at;
  return -1;
}

// The line of the row of `key` among those drawn, or -1.
export const lineOfKey = (structure, entries, rowOf, key) => {
  const row = rowOf.get(key);
  return row === undefined ? -1 : entryIndexOf(structure, entries, row);
};

// The rows of a table's keys by key, as a map that is made on its first look-up: a table is drawn
// and reloaded without one, while a selection or the keyboard's place looks keys up.
export function rowIndex(keys) {
  let rows = null;
  const made = () => {
    if (rows === null) {
      rows = new Map();
      for (let row = 0; row < keys.length; row++) rows.set(keys[row], row);
    }
    return rows;
  };
  return { has: (key) => made().has(key), get: (key) => made().get(key) };
}
