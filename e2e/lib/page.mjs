// The page, as a user meets it: the folder field, the key table, the translation dialog,
// the add-translation view, toasts and alerts. Only real input events reach the page.
import { By, until } from 'selenium-webdriver';
import { byButton, FOLDER_INPUT, typeInto, waitHome } from '../harness/home.mjs';

export const TICK = '\u2705';
export const CROSS = '\u274C';
// A text the file holds in which the host found a problem; its cell says the problems.
export const WARNING = '\u26A0';
// A cell of a file that cannot be read, and the sign beside that file's name.
export const NEUTRAL = '\u2014';
export const NO_ENTRY = '\u26D4';
// The host's answer to a write that happened; the toast says instead what was written.
export const SUCCESS_TEXT = 'Your translations have been added to all the files.';
const counted = (count, one, many) => `${count} ${count === 1 ? one : many}`;
export const filledText = (key, file) => `Added ${key} to ${file}`;
export const addedText = (key, files) => `Added ${key} to ${counted(files, 'file', 'files')}`;
export const pastedText = (keys, files) => `Added ${counted(keys, 'key', 'keys')} to ${counted(files, 'file', 'files')}`;
export const changedText = (key, file) => `Changed ${key} in ${file}`;
export const DECLINED_TEXT = 'Enter your translations here \u{1F447}';

const byPlaceholder = (text) => By.css(`input[placeholder="${text}"]`);

export { FOLDER_INPUT };
export const KEY_INPUT = byPlaceholder('Type here the new translation key');
export const CELLS_INPUT = byPlaceholder('Type here the translation from Excel');

export function page(driver) {
  const self = {
    driver,

    waitHome: (timeoutMs) => waitHome(driver, timeoutMs),

    typeInto,

    async button(text) {
      return driver.findElement(byButton(text));
    },

    async loadFolder(path) {
      await self.waitToastsGone();
      await self.typeInto(await driver.findElement(FOLDER_INPUT), path);
      await (await self.button('Add Folder')).click();
    },

    // The key table as shown: header texts (the file names), per file what its header says
    // beneath the name and the reason its sign gives when it cannot be read (`warning`), per
    // row its number, key, tooltip text, the mark of each file's cell and what that mark says
    // to a screen reader (`labels`); the header lines of a nested table's sections (label,
    // count, unfolded or not) in `sections`, and every line in its order in `lines`. The page draws only the cells in view, so the table's box is widened and
    // scrolled over the whole table (and put back) to read them all; with `rows: false` only
    // widened, for the header. Null while no table is drawn.
    async readTable({ rows = true } = {}) {
      const table = await driver.executeAsyncScript(inPage(readWholeTable), rows);
      if (table && table.error) throw new Error(`reading the table: ${table.error}`);
      return table;
    },

    // Waits for a table that satisfies `accept` and answers it.
    async waitTable(accept, what, timeoutMs = 60000) {
      let last = null;
      try {
        await driver.wait(async () => {
          last = await self.readTable();
          return last !== null && (await accept(last));
        }, timeoutMs);
      } catch (error) {
        const seen = last ? `headers ${JSON.stringify(last.headers)}, ${last.rows.length} rows` : 'no table';
        throw new Error(`${what}: not shown within ${timeoutMs} ms (${seen})`, { cause: error });
      }
      return last;
    },

    async waitColumns(columns, timeoutMs = 60000) {
      const wanted = JSON.stringify(['', 'KEY', ...columns]);
      const what = `a table with the columns ${columns.join(', ')}`;
      let last = null;
      try {
        await driver.wait(async () => {
          last = await self.readTable({ rows: false });
          return last !== null && JSON.stringify(last.headers) === wanted;
        }, timeoutMs);
      } catch (error) {
        throw new Error(`${what}: not shown within ${timeoutMs} ms (${last ? `headers ${JSON.stringify(last.headers)}` : 'no table'})`, {
          cause: error,
        });
      }
      return self.readTable();
    },

    // The paragraph of the cell in the row of `key` and the column of `fileName`, scrolled
    // into the middle of the table's box, as a user scrolls to a cell before clicking it.
    async cell(key, fileName) {
      const found = await driver.executeAsyncScript(inPage(scrollToCell), key, fileName);
      if (found && found.error) throw new Error(found.error);
      return found;
    },

    // The button of the header line of the section labelled `label` ("el › upload"), scrolled
    // into the middle of the table's box.
    async sectionButton(label) {
      const found = await driver.executeAsyncScript(inPage(scrollToSection), label);
      if (found && found.error) throw new Error(found.error);
      return found;
    },

    // The mark in the row of `key` and the column of `fileName`, read off the table.
    async mark(key, fileName) {
      return markIn(await self.readTable(), key, fileName);
    },

    async waitMark(key, fileName, mark, timeoutMs) {
      return self.waitTable((t) => markIn(t, key, fileName) === mark, `${mark} for ${key} in ${fileName}`, timeoutMs);
    },

    // Records every toast and alert the page shows from now on, with its class and text, so
    // that a short-lived toast is seen however briefly it stays.
    async recordNotices() {
      await driver.executeScript(() => {
        window.__e2eNotices = [];
        const seen = new WeakSet();
        const look = () => {
          for (const alert of document.querySelectorAll('.toast .alert, .alert')) {
            if (seen.has(alert)) continue;
            seen.add(alert);
            window.__e2eNotices.push({
              inToast: !!alert.closest('.toast'),
              className: alert.className,
              // The message alone, without the text of a button beside it ("Undo").
              text: (alert.querySelector('span') ?? alert).textContent,
            });
          }
        };
        look();
        if (window.__e2eObserver) window.__e2eObserver.disconnect();
        window.__e2eObserver = new MutationObserver(look);
        window.__e2eObserver.observe(document.body, { childList: true, subtree: true, characterData: true });
      });
    },

    async notices() {
      return driver.executeScript(() => window.__e2eNotices ?? []);
    },

    // Waits for a toast of the kind given (success, info, error) whose text satisfies `match`.
    async waitToast(kind, match, timeoutMs = 30000) {
      let seen = [];
      try {
        await driver.wait(async () => {
          seen = await self.notices();
          return seen.some((n) => n.inToast && n.className.split(/\s+/).includes(`alert-${kind}`) && match(n.text));
        }, timeoutMs);
      } catch (error) {
        throw new Error(`no ${kind} toast as expected within ${timeoutMs} ms; notices: ${JSON.stringify(seen)}`, { cause: error });
      }
      return seen;
    },

    // Toasts sit above the page for a few seconds and may cover a control; a user waits
    // for them to go before clicking there.
    async waitToastsGone(timeoutMs = 30000) {
      await driver.wait(
        // Counted in the page: a toast that leaves while a handle is made for it is stale.
        async () => (await driver.executeScript(() => document.querySelectorAll('.toast').length)) === 0,
        timeoutMs,
        'a toast stayed on the page',
      );
    },

    // The error alert below the folder field, once it shows a text that satisfies `match`.
    async waitLoadError(match, timeoutMs = 30000) {
      let text = null;
      try {
        // Read in one go: the page may draw the alert anew between two calls.
        await driver.wait(async () => {
          const texts = await driver.executeScript(() =>
            [...document.querySelectorAll('.alert.alert-error')].filter((a) => !a.closest('.toast')).map((a) => a.innerText),
          );
          const found = texts.find((shown) => match(shown));
          text = found ?? texts[0] ?? text;
          return found !== undefined;
        }, timeoutMs);
      } catch (error) {
        throw new Error(`no error alert as expected within ${timeoutMs} ms; last seen: ${JSON.stringify(text)}`, { cause: error });
      }
      return text;
    },

    async loadErrorShown() {
      return driver.executeScript(
        () => [...document.querySelectorAll('.alert.alert-error')].filter((a) => !a.closest('.toast')).map((a) => a.textContent),
      );
    },

    // The single-translation dialog of the page (an HTML dialog element).
    async pageDialog() {
      return driver.findElement(By.css('dialog#my_modal_1'));
    },

    async pageDialogOpen() {
      return driver.executeScript(() => !!document.querySelector('dialog#my_modal_1')?.open);
    },

    // The field of the open fill box (a multi-line field), once it can be typed in.
    async boxField(timeoutMs = 10000) {
      await driver.wait(() => self.pageDialogOpen(), timeoutMs, 'the fill box did not open');
      return driver.wait(until.elementLocated(By.css('dialog#my_modal_1 textarea')), timeoutMs, 'the fill box shows no field');
    },

    // Every element inside the page's box that could take the keyboard focus.
    async boxFocusables() {
      return driver.executeScript(
        () =>
          document.querySelectorAll(
            'dialog#my_modal_1 :is(button, input, textarea, select, a[href], [tabindex]:not([tabindex="-1"]))',
          ).length,
      );
    },

    // Puts `text` into a field the way a paste does: one insertion of the whole text, tabs
    // included, into the focused field (typing a tab would move the focus).
    async paste(element, text) {
      await element.click();
      const inserted = await driver.executeScript(
        (field, value) => {
          field.focus();
          field.select();
          return document.execCommand('insertText', false, value);
        },
        element,
        text,
      );
      if (!inserted) throw new Error('the browser refused the insertion');
      const value = await element.getAttribute('value');
      if (value !== text) throw new Error(`the field holds ${JSON.stringify(value)} after pasting ${JSON.stringify(text)}`);
    },

    // Real key presses to whatever has the keyboard focus, one after the other.
    async press(...keys) {
      for (const key of keys) await driver.actions({ async: true }).sendKeys(key).perform();
    },

    // What has the keyboard focus: a mark of the table ({ row, column, key, file }), or the
    // element's tag, id, text and whether it lies inside the fill box.
    async focused() {
      return driver.executeScript(() => {
        const element = document.activeElement;
        if (!element) return null;
        if (element.dataset && element.dataset.column !== undefined) {
          const table = element.closest('[role="table"]');
          const row = element.closest('[role="row"]');
          const column = element.closest('[role="cell"]').getAttribute('aria-colindex');
          const header = table.querySelector(`[role="row"][aria-rowindex="1"] [aria-colindex="${column}"] [data-file]`);
          return {
            row: Number(element.dataset.row),
            column: Number(element.dataset.column),
            key: row.querySelector('[role="rowheader"] .key-table-key-text')?.textContent ?? null,
            file: header?.textContent ?? null,
            mark: element.textContent,
          };
        }
        if (element.dataset && element.dataset.section !== undefined) {
          return {
            section: element.querySelector('.key-table-section-label')?.textContent ?? null,
            expanded: element.getAttribute('aria-expanded') === 'true',
          };
        }
        return {
          tag: element.tagName,
          id: element.id,
          text: (element.value ?? element.textContent ?? '').slice(0, 60),
          inBox: !!element.closest('dialog#my_modal_1'),
        };
      });
    },

    // The line under the table that names the folder's entries that are no language files,
    // or null when it shows none.
    async othersLine() {
      return driver.executeScript(() => document.querySelector('.folder-others')?.textContent ?? null);
    },

    // The entries named under the table instead of read, each "name: why", in the page's order.
    async entryNotes() {
      return driver.executeScript(() =>
        [...document.querySelectorAll('[aria-label="Entries that are not read"] li')].map((item) => item.textContent),
      );
    },

    // The filter above the table: its search field, "Show" select and the count of rows shown.
    async searchField() {
      return driver.findElement(By.css('input[placeholder="Search keys and English texts"]'));
    },

    async choose(label) {
      const select = await driver.findElement(By.xpath('//label[span[normalize-space(.)="Show"]]//select'));
      await select.click();
      await select.findElement(By.xpath(`.//option[normalize-space(.)="${label}"]`)).click();
      const chosen = await driver.executeScript((element) => element.selectedOptions[0]?.textContent, select);
      if (chosen !== label) throw new Error(`the "Show" select shows ${JSON.stringify(chosen)}, not ${JSON.stringify(label)}`);
    },

    async shownCount() {
      return driver.findElement(By.css('.table-filter-count')).getText();
    },

    // The keys of the rows the table shows now (filtered), read off the whole table.
    async shownKeys() {
      return (await self.readTable()).rows.map((row) => row.key);
    },
  };
  return self;
}

export function markIn(table, key, fileName) {
  if (!table) return undefined;
  const column = table.headers.indexOf(fileName) - 2;
  const row = table.rows.find((r) => r.key === key);
  return column >= 0 && row ? row.marks[column] : undefined;
}

// A script for the page: `fn` with the helpers it uses beside it.
const inPage = (fn) => `${boxPositions}\n${scrollBox}\nreturn (${fn}).apply(null, arguments);`;

// In the page: scrolls the box and lets the page draw what comes into view at once, as its
// scroll handler does when the engine reports the scroll (in the next frame), so that a read of
// many places takes no frame each.
function scrollBox(box, top, left) {
  box.scrollTop = top;
  box.scrollLeft = left;
  box.dispatchEvent(new Event('scroll'));
}

// In the page: the scroll offsets that together show every part of the table's box, row by
// row; `tops` only the present one when the rows are not wanted.
function boxPositions(box, pinnedWidth, headerHeight, allRows) {
  const steps = (size, view, step) => {
    const offsets = [];
    for (let at = 0; at < size - view; at += step) offsets.push(at);
    offsets.push(Math.max(0, size - view));
    return offsets;
  };
  const tops = allRows ? steps(box.scrollHeight, box.clientHeight, Math.max(20, box.clientHeight - headerHeight - 20)) : [box.scrollTop];
  const lefts = steps(box.scrollWidth, box.clientWidth, Math.max(20, box.clientWidth - pinnedWidth - 20));
  return tops.flatMap((top) => lefts.map((left) => ({ top, left })));
}

// In the page (an async script): reads every drawn cell at each scroll position and puts the
// box back where it was.
function readWholeTable(allRows, done) {
  const table = document.querySelector('[role="table"]');
  if (!table) {
    done(null);
    return;
  }
  const box = table.parentElement;
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  const index = (element, name) => Number(element.getAttribute(name));
  const files = new Map();
  const rows = new Map();
  const sections = new Map();
  const collect = () => {
    for (const row of table.querySelectorAll('[role="row"]')) {
      const rowIndex = index(row, 'aria-rowindex');
      for (const cell of row.querySelectorAll('[role="columnheader"], [role="rowheader"], [role="cell"]')) {
        const column = index(cell, 'aria-colindex');
        if (rowIndex === 1) {
          if (column < 3) continue;
          files.set(column, {
            name: cell.querySelector('[data-file]')?.textContent ?? cell.textContent,
            count: cell.querySelector('.key-table-count')?.textContent ?? null,
            warning: cell.querySelector('[role="img"]')?.getAttribute('data-tip') ?? null,
          });
          continue;
        }
        const fold = row.querySelector('[data-section]');
        if (fold) {
          // A section's header line: its name, its count and whether its rows show.
          sections.set(rowIndex, {
            label: fold.querySelector('.key-table-section-label')?.textContent ?? null,
            count: fold.querySelector('.key-table-count')?.textContent ?? null,
            expanded: fold.getAttribute('aria-expanded') === 'true',
            sign: fold.querySelector('.key-table-fold-sign')?.textContent ?? null,
          });
          continue;
        }
        if (!rows.has(rowIndex)) rows.set(rowIndex, { number: null, key: null, tip: null, marks: new Map(), labels: new Map() });
        const entry = rows.get(rowIndex);
        if (column === 1) entry.number = cell.textContent;
        else if (column === 2) {
          const tip = cell.querySelector('[data-tip]');
          entry.key = tip ? tip.textContent : null;
          entry.tip = tip ? tip.getAttribute('data-tip') : null;
        } else {
          const mark = cell.querySelector('p');
          entry.marks.set(column, mark?.textContent ?? cell.textContent);
          entry.labels.set(column, mark?.getAttribute('aria-label') ?? null);
        }
      }
    }
  };
  (async () => {
    const start = { top: box.scrollTop, left: box.scrollLeft, width: box.style.width, height: box.style.height };
    const pinned = table.querySelector('[role="row"][aria-rowindex="1"] [aria-colindex="2"]');
    const pinnedWidth = pinned ? pinned.getBoundingClientRect().right - table.getBoundingClientRect().left : 0;
    const header = table.querySelector('[role="row"][aria-rowindex="1"]');
    const headerHeight = header ? header.getBoundingClientRect().height : 0;
    collect();
    // The box is made as wide as the table, and taller, while it is read, as on a large
    // screen: the page draws what is in view, and fewer, larger views are read faster.
    box.style.width = `${box.scrollWidth + box.offsetWidth - box.clientWidth}px`;
    if (allRows) box.style.height = `${Math.min(box.scrollHeight + box.offsetHeight - box.clientHeight, 2400)}px`;
    for (const { top, left } of boxPositions(box, pinnedWidth, headerHeight, allRows)) {
      scrollBox(box, top, left);
      collect();
    }
    box.style.width = start.width;
    box.style.height = start.height;
    scrollBox(box, start.top, start.left);
    await frame();
    const columns = [...files.keys()].sort((a, b) => a - b);
    const keyRows = new Map(
      [...rows.entries()].map(([rowIndex, { marks, labels, ...row }]) => [
        rowIndex,
        { ...row, marks: columns.map((column) => marks.get(column)), labels: columns.map((column) => labels.get(column)) },
      ]),
    );
    const byLine = (map) => [...map.keys()].sort((a, b) => a - b).map((rowIndex) => map.get(rowIndex));
    return {
      headers: ['', 'KEY', ...columns.map((column) => files.get(column).name)],
      files: columns.map((column) => files.get(column)),
      rows: byLine(keyRows),
      sections: byLine(sections),
      // Every line drawn, in order: a section's header ({ section: label }) or a row ({ key }).
      lines: [...new Set([...keyRows.keys(), ...sections.keys()])]
        .sort((a, b) => a - b)
        .map((rowIndex) => (sections.has(rowIndex) ? { section: sections.get(rowIndex).label } : { key: keyRows.get(rowIndex).key })),
    };
  })().then(done, (error) => done({ error: String(error) }));
}

// In the page (an async script): scrolls the table's box until the cell of `key` and `fileName`
// is drawn, then brings it to the middle of the box, and answers its paragraph.
function scrollToCell(key, fileName, done) {
  const table = document.querySelector('[role="table"]');
  if (!table) {
    done({ error: 'no table' });
    return;
  }
  const box = table.parentElement;
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  const find = () => {
    let column = null;
    for (const name of table.querySelectorAll('[role="columnheader"] [data-file]')) {
      if (name.textContent === fileName) column = name.closest('[role="columnheader"]').getAttribute('aria-colindex');
    }
    if (column === null) return null;
    for (const row of table.querySelectorAll('[role="row"]')) {
      const tip = row.querySelector('[role="rowheader"] [data-tip]');
      if (tip && tip.textContent === key) return row.querySelector(`[aria-colindex="${column}"] p`);
    }
    return null;
  };
  (async () => {
    const pinned = table.querySelector('[role="row"][aria-rowindex="1"] [aria-colindex="2"]');
    const pinnedWidth = pinned ? pinned.getBoundingClientRect().right - table.getBoundingClientRect().left : 0;
    const headerHeight = table.querySelector('[role="row"][aria-rowindex="1"]')?.getBoundingClientRect().height ?? 0;
    let cell = find();
    for (const { top, left } of boxPositions(box, pinnedWidth, headerHeight, true)) {
      if (cell) break;
      scrollBox(box, top, left);
      cell = find();
    }
    if (!cell) return { error: `no cell for ${key} in ${fileName}` };
    const column = cell.closest('[role="cell"]').getAttribute('aria-colindex');
    const row = cell.closest('[role="row"]').getAttribute('aria-rowindex');
    cell.scrollIntoView({ block: 'center', inline: 'center' });
    box.dispatchEvent(new Event('scroll'));
    await frame();
    return table.querySelector(`[role="row"][aria-rowindex="${row}"] [aria-colindex="${column}"] p`) ?? { error: 'the cell went' };
  })().then(done, (error) => done({ error: String(error) }));
}

// In the page (an async script): scrolls the table's box until the header line of the section
// labelled `label` is drawn, then brings it to the middle of the box, and answers its button.
function scrollToSection(label, done) {
  const table = document.querySelector('[role="table"]');
  if (!table) {
    done({ error: 'no table' });
    return;
  }
  const box = table.parentElement;
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  const find = () =>
    [...table.querySelectorAll('[data-section]')].find((button) => button.querySelector('.key-table-section-label')?.textContent === label) ?? null;
  (async () => {
    const headerHeight = table.querySelector('[role="row"][aria-rowindex="1"]')?.getBoundingClientRect().height ?? 0;
    let button = find();
    for (const { top, left } of boxPositions(box, 0, headerHeight, true)) {
      if (button) break;
      scrollBox(box, top, left);
      button = find();
    }
    if (!button) return { error: `no section line ${label}` };
    const row = button.closest('[role="row"]').getAttribute('aria-rowindex');
    button.scrollIntoView({ block: 'center', inline: 'nearest' });
    box.dispatchEvent(new Event('scroll'));
    await frame();
    return table.querySelector(`[role="row"][aria-rowindex="${row}"] [data-section]`) ?? { error: 'the section line went' };
  })().then(done, (error) => done({ error: String(error) }));
}
