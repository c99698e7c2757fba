// The table's marks as a person sees them on the screen: a tick green, a cross red, the warning
// sign of a text with a problem amber, the dash of a file that cannot be read in none of these
// colours, and the sign beside such a file's name red.
// A picture of the whole screen is taken (lib/png.mjs reads it) and each mark is found by its
// place in the page, offset by the web view's place on the screen.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { MAIN_WINDOW } from './journey.mjs';
import { CROSS, NEUTRAL, NO_ENTRY, TICK, WARNING } from './page.mjs';
import { decodePng, huesIn, inkIn } from './png.mjs';

// Each mark's box and each sign's box, in the web view's pixels, with what it shows, and the
// view's size. Only what lies inside the table's box and shows there is seen: a mark scrolled
// (even a quarter of it) under the pinned header row or key column is hidden.
const markBoxes = (driver) =>
  driver.executeScript(() => {
    const table = document.querySelector('[role="table"]');
    const inside = table ? table.parentElement.getBoundingClientRect() : null;
    const at = (rect, x, y) => [rect.left + x * rect.width, rect.top + y * rect.height];
    const shows = (element, rect) =>
      [at(rect, 0.25, 0.25), at(rect, 0.75, 0.25), at(rect, 0.25, 0.75), at(rect, 0.75, 0.75), at(rect, 0.5, 0.5)].every(([x, y]) =>
        element.contains(document.elementFromPoint(x, y)),
      );
    const seen = (element, rect) =>
      inside && rect.top >= inside.top && rect.bottom <= inside.bottom && rect.left >= inside.left && rect.right <= inside.right && shows(element, rect);
    const boxOf = (element) => {
      const rect = element.getBoundingClientRect();
      return { mark: element.textContent, left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom, seen: seen(element, rect) };
    };
    return {
      view: { width: innerWidth, height: innerHeight, ratio: devicePixelRatio },
      boxes: [...document.querySelectorAll('[role="table"] [role="cell"] p')].map(boxOf).filter((b) => b.seen),
      signs: [...document.querySelectorAll('[role="table"] [role="columnheader"] [role="img"]')].map(boxOf).filter((b) => b.seen),
    };
  });

// Looks at the screen as a person would: inside each tick mostly green, inside each cross
// mostly red, inside each warning sign mostly amber, inside each dash none of these but
// something drawn, and inside each sign of a file that cannot be read mostly red. A mark drawn
// as an empty box or in black and white has no colour. The web view fills the window below its
// menu bar, so its place on the screen follows from the window's. `signs`: how many signs of
// files that cannot be read should be in view; `warnings`: whether a warning sign must be in
// view. Answers the picture.
export async function assertMarkColours(j, driver, { signs = 0, warnings = false, suffix = '-marks' } = {}) {
  const [window] = await j.x.waitWindows(MAIN_WINDOW);
  const frame = await j.x.geometry(window);
  const { view, boxes, signs: signBoxes } = await markBoxes(driver);
  const path = await j.screenshot(suffix);
  const image = decodePng(readFileSync(path));
  assert.equal(view.ratio, 1, 'one screen pixel per page pixel');
  const origin = { x: frame.x + frame.width - view.width, y: frame.y + frame.height - view.height };
  const onScreen = (box) => ({ left: origin.x + box.left, top: origin.y + box.top, right: origin.x + box.right, bottom: origin.y + box.bottom });
  assert.ok(boxes.some((b) => b.mark === TICK) && boxes.some((b) => b.mark === CROSS), 'ticks and crosses in view');
  if (warnings) assert.ok(boxes.some((b) => b.mark === WARNING), 'a warning sign in view');
  assert.equal(signBoxes.length, signs, 'signs of files that cannot be read in view');
  for (const box of [...boxes, ...signBoxes]) {
    const hues = huesIn(image, onScreen(box));
    const seen = `${box.mark} at ${Math.round(box.left)},${Math.round(box.top)} of the view at ${origin.x},${origin.y}: ${JSON.stringify(hues)} (picture ${path})`;
    if (box.mark === NEUTRAL) {
      const { ink } = inkIn(image, onScreen(box));
      assert.ok(ink >= 3, `nothing drawn for ${seen}`);
      assert.ok(hues.green + hues.red + hues.amber <= 0.02 * hues.pixels, `a coloured dash: ${seen}`);
      continue;
    }
    if (box.mark === WARNING) {
      assert.ok(hues.amber >= 0.1 * hues.pixels, `too little amber in ${seen}`);
      assert.ok(hues.amber >= 5 * (hues.green + hues.red), `not mostly amber in ${seen}`);
      continue;
    }
    assert.ok([TICK, CROSS, NO_ENTRY].includes(box.mark), `an unknown mark ${seen}`);
    const wanted = box.mark === TICK ? 'green' : 'red';
    const other = wanted === 'green' ? 'red' : 'green';
    assert.ok(hues[wanted] >= 0.1 * hues.pixels, `too little ${wanted} in ${seen}`);
    assert.ok(hues[wanted] >= 9 * hues[other], `not mostly ${wanted} in ${seen}`);
  }
  return path;
}
