import { describe, expect, it } from 'vitest';
import {
  NO_SELECTION,
  actedOn,
  allShown,
  extendedTo,
  kept,
  lineAfterDelete,
  nextRowIndex,
  ranged,
  selectOnly,
  shownRowKeys,
  steppedTo,
  toggled,
} from '../src/rowSelection.js';

const KEYS = ['a', 'b', 'c', 'd', 'e', 'f'];
const rowOf = new Map(KEYS.map((key, row) => [key, row]));
const keysOf = (selection) => [...selection.keys].sort();

describe('selecting rows', () => {
  it.each([
    ['a range down', ['b', 'c', 'd', 'e'], 'b', 'd', ['b', 'c', 'd']],
    ['a range up', ['b', 'c', 'd', 'e'], 'e', 'c', ['c', 'd', 'e']],
    ['a range of one', ['b', 'c'], 'c', 'c', ['c']],
    ['over the rows shown only', ['a', 'c', 'f'], 'a', 'f', ['a', 'c', 'f']],
    ['from an anchor no longer shown: the row alone', ['a', 'c', 'f'], 'b', 'f', ['f']],
    ['from no anchor: the row alone', ['a', 'c', 'f'], null, 'c', ['c']],
  ])('makes %s', (_, shown, from, to, expected) => {
    const selection = ranged(shown, from, to);
    expect(keysOf(selection)).toEqual(expected);
    expect(selection.lead).toBe(to);
  });

  it('toggles a row in and out, a range going on from the row toggled last', () => {
    let selection = toggled(selectOnly('b'), 'd');
    expect(keysOf(selection)).toEqual(['b', 'd']);
    expect(keysOf(extendedTo(selection, KEYS, 'f'))).toEqual(['d', 'e', 'f']);
    selection = toggled(selection, 'b');
    expect(keysOf(selection)).toEqual(['d']);
    expect(keysOf(extendedTo(selection, KEYS, 'a'))).toEqual(['a', 'b']);
  });

  it('extends with Shift+click from the first row clicked, whatever was clicked with Shift since', () => {
    let selection = selectOnly('c');
    selection = extendedTo(selection, KEYS, 'e');
    selection = extendedTo(selection, KEYS, 'a');
    expect(keysOf(selection)).toEqual(['a', 'b', 'c']);
    expect(keysOf(extendedTo(NO_SELECTION, KEYS, 'd'))).toEqual(['d']);
  });

  it('grows and shrinks by Shift+arrows from the anchor, and starts again from a row the keyboard moved to', () => {
    let selection = steppedTo(NO_SELECTION, KEYS, 'b', 'c');
    expect(keysOf(selection)).toEqual(['b', 'c']);
    selection = steppedTo(selection, KEYS, 'c', 'd');
    expect(keysOf(selection)).toEqual(['b', 'c', 'd']);
    selection = steppedTo(selection, KEYS, 'd', 'c');
    expect(keysOf(selection)).toEqual(['b', 'c']);
    selection = steppedTo(selection, KEYS, 'c', 'b');
    selection = steppedTo(selection, KEYS, 'b', 'a');
    expect(keysOf(selection)).toEqual(['a', 'b']);
    // The arrows alone took the keyboard to e: the next range starts there.
    selection = steppedTo(selection, KEYS, 'e', 'f');
    expect(keysOf(selection)).toEqual(['e', 'f']);
  });

  it('selects every row shown with Ctrl+A', () => {
    expect(keysOf(allShown(['b', 'e']))).toEqual(['b', 'e']);
    expect(keysOf(allShown([]))).toEqual([]);
  });

  it('keeps only the keys the table still has, and the same selection when it lost none', () => {
    const selection = toggled(toggled(selectOnly('a'), 'x'), 'c');
    const after = kept(selection, rowOf);
    expect(keysOf(after)).toEqual(['a', 'c']);
    expect(after.anchor).toBe('c');
    const lostAnchor = kept(toggled(selectOnly('a'), 'x'), rowOf);
    expect(lostAnchor.anchor).toBeNull();
    expect(keysOf(lostAnchor)).toEqual(['a']);
    const whole = selectOnly('d');
    expect(kept(whole, rowOf)).toBe(whole);
  });

  it.each([
    ['a row in the selection: the selection, in the table\'s order', ['e', 'b', 'x'], 'e', ['b', 'e']],
    ['a row outside it: that row alone', ['e', 'b'], 'c', ['c']],
    ['a row with nothing selected: that row', [], 'a', ['a']],
  ])('acts on %s', (_, selected, key, expected) => {
    const selection = { keys: new Set(selected), anchor: null, lead: null };
    expect(actedOn(selection, key, rowOf)).toEqual(expected);
  });
});

describe('the lines of rows', () => {
  // Two sections (-1, -2) between the rows.
  const entries = Int32Array.from([0, -1, 1, 2, -2, 3, 4]);

  it('lists the keys of the rows drawn, not the sections', () => {
    expect(shownRowKeys(entries, KEYS)).toEqual(['a', 'b', 'c', 'd', 'e']);
  });

  it.each([
    [0, 1, 2],
    [3, 1, 5],
    [2, -1, 0],
    [6, 1, 6],
    [0, -1, 0],
  ])('goes from line %i by %i row to line %i, over the sections', (index, step, expected) => {
    expect(nextRowIndex(entries, index, step)).toBe(expected);
  });

  it.each([
    ['the next row that stays', 2, ['b', 'c'], 5],
    ['the row before when none after stays', 5, ['d', 'e'], 3],
    ['the same line when its row stays', 3, ['a'], 3],
    ['nowhere when every row goes', 0, KEYS, -1],
  ])('puts the keyboard after a delete on %s', (_, index, gone, expected) => {
    expect(lineAfterDelete(entries, KEYS, index, new Set(gone))).toBe(expected);
  });
});
