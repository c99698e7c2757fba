// The page, as a user meets it: the folder field, the key table, the translation dialog,
// the add-translation view, toasts and alerts. Only real input events reach the page.
import { By, Key, until } from 'selenium-webdriver';

export const TICK = '\u2705';
export const CROSS = '\u274C';
export const SUCCESS_TEXT = 'Your translations have been added to all the files.';
export const DECLINED_TEXT = 'Enter your translations here \u{1F447}';

const byPlaceholder = (text) => By.css(`input[placeholder="${text}"]`);
const byButton = (text) => By.xpath(`//button[normalize-space(.)="${text}"]`);

export const FOLDER_INPUT = byPlaceholder('Type here the folder path');
export const KEY_INPUT = byPlaceholder('Type here the new translation key');
export const CELLS_INPUT = byPlaceholder('Type here the translation from Excel');

export function page(driver) {
  const self = {
    driver,

    async waitHome(timeoutMs = 60000) {
      return driver.wait(until.elementLocated(FOLDER_INPUT), timeoutMs, 'the home view did not show its folder field');
    },

    // Replaces a text field's content by typing, as a user would, and checks it took.
    async typeInto(element, text) {
      await element.click();
      await element.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
      if (text !== '') await element.sendKeys(text);
      const value = await element.getAttribute('value');
      if (value !== text) throw new Error(`the field holds ${JSON.stringify(value)} after typing ${JSON.stringify(text)}`);
    },

    async button(text) {
      return driver.findElement(byButton(text));
    },

    async loadFolder(path) {
      await self.waitToastsGone();
      await self.typeInto(await driver.findElement(FOLDER_INPUT), path);
      await (await self.button('Add Folder')).click();
    },

    // The key table as shown: header texts, and per body row its number, key, tooltip text
    // and the mark of each file's cell. Null while no table is drawn.
    async readTable() {
      return driver.executeScript(() => {
        const table = document.querySelector('table');
        if (!table) return null;
        const headers = [...table.querySelectorAll('thead tr th')].map((th) => th.textContent);
        const rows = [...table.querySelectorAll('tbody tr')].map((tr) => {
          const cells = [...tr.children];
          const tip = cells[1]?.querySelector('div[data-tip]');
          return {
            number: cells[0]?.tagName === 'TH' ? cells[0].textContent : null,
            key: tip ? tip.textContent : null,
            tip: tip ? tip.getAttribute('data-tip') : null,
            marks: cells.slice(2).map((td) => {
              const p = td.querySelector('p');
              return p ? p.textContent : td.textContent;
            }),
          };
        });
        return { headers, rows };
      });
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

    async waitColumns(columns, timeoutMs) {
      return self.waitTable(
        (t) => JSON.stringify(t.headers) === JSON.stringify(['', 'KEY', ...columns]),
        `a table with the columns ${columns.join(', ')}`,
        timeoutMs,
      );
    },

    // The paragraph of the cell in the row of `key` and the column of `fileName`.
    async cell(key, fileName) {
      const headers = await driver.findElements(By.css('table thead tr th'));
      let column = -1;
      for (let i = 0; i < headers.length; i++) if ((await headers[i].getText()) === fileName) column = i;
      if (column < 0) throw new Error(`no column ${fileName}`);
      const row = await driver.findElement(
        By.xpath(`//table/tbody/tr[td/div[@data-tip and normalize-space(.)=${xpathString(key)}]]`),
      );
      return row.findElement(By.xpath(`./*[${column + 1}]/p`));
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
              text: alert.textContent,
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
        async () => (await driver.findElements(By.css('.toast'))).length === 0,
        timeoutMs,
        'a toast stayed on the page',
      );
    },

    // The error alert below the folder field, once it shows a text that satisfies `match`.
    async waitLoadError(match, timeoutMs = 30000) {
      let text = null;
      try {
        await driver.wait(async () => {
          const alerts = await driver.findElements(By.css('.alert.alert-error'));
          for (const alert of alerts) {
            const inToast = await driver.executeScript((a) => !!a.closest('.toast'), alert);
            if (inToast) continue;
            text = await alert.getText();
            if (match(text)) return true;
          }
          return false;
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
  };
  return self;
}

export function markIn(table, key, fileName) {
  if (!table) return undefined;
  const column = table.headers.indexOf(fileName) - 2;
  const row = table.rows.find((r) => r.key === key);
  return column >= 0 && row ? row.marks[column] : undefined;
}

// An XPath string literal for any text, apostrophes and quotes included.
export function xpathString(text) {
  if (!text.includes("'")) return `'${text}'`;
  if (!text.includes('"')) return `"${text}"`;
  return `concat(${text.split("'").map((part) => `'${part}'`).join(`, "'", `)})`;
}
