import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { CHECK_DELAY_MS } from '../src/TranslationModal.jsx';
import { DECLINED, checkText, deferred, installFakeHost, keyTable } from './fakeHost.js';
import { boxButton, boxField, dialog, fileHeaders, loadFolder, markOf, renderPage, settle, shownKeys } from './page.jsx';

const TICK = '\u2705';
const CROSS = '\u274C';
const WARNING = '\u26A0';
const LOCALES = '/work/site/locales';
const DE = `${LOCALES}/de_DE.js`;
const FR = `${LOCALES}/fr_FR.js`;

// de_DE.js lacks save, drops the placeholder of title and reads OK as en_US does; fr_FR.js ends
// greeting with a space. The fake host finds these with checkText, as the host would.
const ROWS = [['title', 'Title {{title}}'], ['ok', 'OK'], ['greeting', 'Hello {name}'], ['save', 'Save']];
const VALUES = {
  [DE]: { title: 'Titel', ok: 'OK', greeting: 'Hallo {name}' },
  [`${LOCALES}/en_US.js`]: Object.fromEntries(ROWS),
  [FR]: { title: 'Titre {{title}}', ok: 'D’accord', greeting: 'Bonjour {name} ', save: 'Enregistrer' },
};
const PLACEHOLDER_TEXT = 'de_DE.js: lacks {{title}}, which en_US has';

async function loaded(options = {}) {
  const host = installFakeHost({
    folders: { [LOCALES]: keyTable(ROWS, [['de_DE.js', ['save']], ['en_US.js'], ['fr_FR.js']]) },
    values: structuredClone(VALUES),
    check: checkText,
    ...options,
  });
  const page = renderPage();
  await loadFolder(page.user, host.App, LOCALES);
  host.log.length = 0;
  return { ...host, ...page };
}

async function open(user, App, key, fileName) {
  await user.click(markOf(key, fileName));
  await settle(App);
}

const show = () => screen.getByRole('combobox', { name: 'Show' });
const checksBox = () => dialog().querySelector('.translation-checks');
const listed = () => Array.from(dialog().querySelectorAll('.translation-problems li'), (item) => item.textContent);
const marks = (key) => ['de_DE.js', 'en_US.js', 'fr_FR.js'].map((name) => markOf(key, name).textContent);

describe('a text with a problem in the table', () => {
  it('shows a warning sign that says the problems, on its tip and to a screen reader', async () => {
    const { user } = await loaded();
    expect(marks('title')).toEqual([WARNING, TICK, TICK]);
    expect(marks('ok')).toEqual([WARNING, TICK, TICK]);
    expect(marks('greeting')).toEqual([TICK, TICK, WARNING]);
    expect(marks('save')).toEqual([CROSS, TICK, TICK]);

    const mark = markOf('title', 'de_DE.js');
    expect(mark).toHaveAttribute('aria-label', PLACEHOLDER_TEXT);
    expect(mark).toHaveAttribute('data-tip', PLACEHOLDER_TEXT);
    expect(mark).toHaveAttribute('role', 'button');
    await user.hover(mark);
    expect(mark).toHaveClass('key-table-mark', 'key-table-mark-tip', 'tooltip');
    expect(markOf('greeting', 'fr_FR.js')).toHaveAttribute('aria-label', 'fr_FR.js: starts or ends with spaces');
    // Present texts without problems still say what pressing them does.
    expect(markOf('title', 'fr_FR.js')).toHaveAttribute('aria-label', 'Change the fr_FR.js text of title');
  });

  it('is a stop of the arrow keys like the other marks, and opens its box on Enter', async () => {
    const { user, App } = await loaded();
    markOf('title', 'en_US.js').focus();
    await user.keyboard('{ArrowLeft}');
    expect(document.activeElement).toBe(markOf('title', 'de_DE.js'));
    await user.keyboard('{Enter}');
    await settle(App);
    expect(dialog().querySelector('h3').textContent).toBe('title');
  });

  it('says how many texts each file has to check under its name', async () => {
    await loaded();
    expect(fileHeaders().map(({ count }) => count)).toEqual(['1 missing \u00B7 2 to check', 'complete', '1 to check']);
  });

  it('shows no warning for a text marked as meant to read as the source does', async () => {
    await loaded({ meant: { [DE]: ['ok'] } });
    expect(marks('ok')).toEqual([TICK, TICK, TICK]);
    expect(fileHeaders()[0].count).toBe('1 missing \u00B7 1 to check');
  });

  it('takes the problems a table answer gives as they are', async () => {
    const host = installFakeHost({
      folders: {
        [LOCALES]: keyTable(ROWS, [['de_DE.js'], ['en_US.js']], {
          problems: { 'de_DE.js': [['greeting', 'tag', '<b> is left open'], ['greeting', 'spaces', 'ends with a space']] },
        }),
      },
    });
    const { user } = renderPage();
    await loadFolder(user, host.App, LOCALES);
    expect(markOf('greeting', 'de_DE.js')).toHaveAttribute('aria-label', 'de_DE.js: <b> is left open; ends with a space');
    expect(fileHeaders()[0].count).toBe('1 to check');
  });
});

describe('the "Show" choices of the problems', () => {
  it.each([
    ['Keys with a problem', ['title', 'ok', 'greeting']],
    ['Problems in de_DE.js', ['title', 'ok']],
    ['Problems in fr_FR.js', ['greeting']],
    ['Problems in en_US.js', []],
  ])('%s', async (choice, keys) => {
    const { user } = await loaded();
    await user.selectOptions(show(), choice);
    expect(shownKeys()).toEqual(keys);
  });

  it('shows a file\'s problems when its count is pressed, and its gaps from the other count', async () => {
    const { user } = await loaded();
    await user.click(screen.getByRole('button', { name: '2 to check' }));
    expect(show().selectedOptions[0].textContent).toBe('Problems in de_DE.js');
    expect(shownKeys()).toEqual(['title', 'ok']);
    await user.click(screen.getByRole('button', { name: '1 missing' }));
    expect(show().selectedOptions[0].textContent).toBe('Missing in de_DE.js');
    expect(shownKeys()).toEqual(['save']);
  });

  it('scrolls the file\'s column to stand first beside the keys, as for its gaps', async () => {
    vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(600);
    vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(900);
    // 30 files, far wider than the box; the file of column c has a problem in key.c.
    const names = Array.from({ length: 30 }, (_, c) => `l${String(c).padStart(2, '0')}_XX.js`);
    const problems = Object.fromEntries(names.map((name, c) => [name, [[`key.${c}`, 'empty', 'the text is empty']]]));
    const rows = Array.from({ length: 40 }, (_, row) => [`key.${row}`, `Text ${row}`]);
    const host = installFakeHost({ folders: { [LOCALES]: keyTable(rows, names.map((name) => [name]), { problems }) } });
    const { user } = renderPage();
    await loadFolder(user, host.App, LOCALES);
    const box = screen.getByRole('table').parentElement;

    await user.selectOptions(show(), 'Problems in l20_XX.js');
    expect(shownKeys()).toEqual(['key.20']);
    const left = box.scrollLeft;
    expect(left).toBeGreaterThan(0);
    const stop = document.querySelector('[data-column][tabindex="0"]');
    expect(stop).toHaveAttribute('aria-label', 'l20_XX.js: the text is empty');
    // The gaps of the same file stand in the same place.
    await user.selectOptions(show(), 'Missing in l20_XX.js');
    expect(box.scrollLeft).toBe(left);
    box.scrollLeft = 0;
    fireEvent.scroll(box);
    await user.selectOptions(show(), 'Problems in l05_XX.js');
    expect(box.scrollLeft).toBeGreaterThan(0);
    expect(box.scrollLeft).toBeLessThan(left);
  });
});

describe('the box of a text with problems', () => {
  it('lists them above the field, in words', async () => {
    const { user, App } = await loaded();
    await open(user, App, 'title', 'de_DE.js');
    expect(listed()).toEqual(['Placeholder: lacks {{title}}, which en_US has']);
    expect(checksBox()).toHaveTextContent('This text has problems:');
    expect(checksBox().compareDocumentPosition(boxField()) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
    // Only a text that reads as the source can be meant so.
    expect(boxButton('Mark as meant')).toBeNull();
  });

  it('lists nothing for a text without problems', async () => {
    const { user, App, checks } = await loaded();
    await open(user, App, 'title', 'fr_FR.js');
    expect(checksBox()).toBeNull();
    expect(checks).toEqual([]);
  });

  it('checks the text as it is typed, once typing rests, and shows what it would have', async () => {
    const { user, App, checks } = await loaded();
    await open(user, App, 'title', 'de_DE.js');
    await user.type(boxField(), ' neu');
    await waitFor(() => expect(checksBox()).toHaveTextContent('The text as typed would have problems:'));
    // One check for the text as it rested, not one per key pressed.
    expect(checks).toEqual([[DE, 'en_US.js', 'title', 'Titel neu']]);
    expect(listed()).toEqual(['Placeholder: lacks {{title}}, which en_US has']);

    await user.type(boxField(), ' {{{{title}}');
    await waitFor(() => expect(checksBox()).toHaveTextContent('The text as typed has no problem.'));
    expect(listed()).toEqual([]);
    expect(checks.at(-1)).toEqual([DE, 'en_US.js', 'title', 'Titel neu {{title}}']);

    // Back to the file's own text: its problems as the table has them.
    await user.clear(boxField());
    await user.type(boxField(), 'Titel');
    expect(checksBox()).toHaveTextContent('This text has problems:');
    await act(() => new Promise((resolve) => setTimeout(resolve, CHECK_DELAY_MS * 2)));
    expect(checks.at(-1)).toEqual([DE, 'en_US.js', 'title', 'Titel neu {{title}}']);
  });

  it('checks a gap\'s text as it is typed', async () => {
    const { user, App, checks } = await loaded();
    await open(user, App, 'save', 'de_DE.js');
    expect(checksBox()).toBeNull();
    await user.type(boxField(), 'Save');
    await waitFor(() => expect(listed()).toEqual(['Same as the source: reads the same as en_US']));
    expect(checks).toEqual([[DE, 'en_US.js', 'save', 'Save']]);
    // Nothing is marked as meant before the file holds the text.
    expect(boxButton('Mark as meant')).toBeNull();
  });

  it('leaves the placeholders to the host\'s list once the host has checked the text', async () => {
    const { user, App } = await loaded();
    const localWarning = () => dialog().querySelector('.translation-warning');
    await open(user, App, 'title', 'de_DE.js');
    expect(listed()).toEqual(['Placeholder: lacks {{title}}, which en_US has']);
    expect(localWarning()).toBeNull();

    // Typed, the page's own look answers at once; the host's list replaces it.
    await user.type(boxField(), '!');
    expect(localWarning()).toHaveTextContent('Missing from the translation: {{title}}');
    await waitFor(() => expect(checksBox()).toHaveTextContent('The text as typed would have problems:'));
    expect(localWarning()).toBeNull();

    // Without the host's checks, the page's own look stays.
    App.TranslationProblemsHandler.mockImplementation(() => Promise.reject('no checks'));
    await user.type(boxField(), '?');
    await act(() => new Promise((resolve) => setTimeout(resolve, CHECK_DELAY_MS * 2)));
    expect(localWarning()).toHaveTextContent('Missing from the translation: {{title}}');
  });

  it('shows the answer to the text typed last, whatever order the answers come in', async () => {
    const { user, App } = await loaded();
    await open(user, App, 'title', 'de_DE.js');
    const answers = [];
    App.TranslationProblemsHandler.mockImplementation(() => {
      const answer = deferred();
      answers.push(answer);
      return answer.promise;
    });
    await user.type(boxField(), 'x');
    await waitFor(() => expect(answers).toHaveLength(1));
    await user.type(boxField(), 'y');
    await waitFor(() => expect(answers).toHaveLength(2));
    await act(async () => answers[1].resolve({ problems: [], meant: false }));
    await act(async () => answers[0].resolve({ problems: [{ kind: 'tag', reason: '<b> is left open' }], meant: false }));
    expect(checksBox()).toHaveTextContent('The text as typed has no problem.');
    expect(listed()).toEqual([]);
  });

  it('says nothing of a check that failed, and the box works on', async () => {
    const { user, App, log } = await loaded();
    await open(user, App, 'title', 'de_DE.js');
    App.TranslationProblemsHandler.mockImplementation(() => Promise.reject('the folder went away'));
    await user.type(boxField(), ' {{{{title}}');
    await waitFor(() => expect(App.TranslationProblemsHandler).toHaveBeenCalled());
    await settle(App);
    expect(screen.queryByRole('status')).toBeNull();
    expect(checksBox()).toBeNull();
    await user.click(boxButton('Save'));
    await settle(App);
    expect(log.filter(([method]) => method === 'EditTranslationHandler')).toEqual([['EditTranslationHandler', 'Titel {{title}}', DE, 'title']]);
  });
});

describe('a write checks its text at once', () => {
  // The table reads again after each write; held here, so what the table shows before it answers
  // comes from the write alone.
  function holdReloads(App) {
    const held = [];
    const real = App.ReadKeyTableHandler.getMockImplementation();
    App.ReadKeyTableHandler.mockImplementation((...args) => {
      const answer = deferred();
      held.push(() => answer.resolve(real(...args)));
      return answer.promise;
    });
    return held;
  }

  it.each([
    ['a fix clears the warning', 'title', 'de_DE.js', '{Control>}a{/Control}Titel {{{{title}}', WARNING, TICK, '1 missing \u00B7 1 to check'],
    ['a change with a problem shows one', 'title', 'fr_FR.js', '{Control>}a{/Control}Titre', TICK, WARNING, '2 to check'],
    ['a fill with a problem shows one', 'save', 'de_DE.js', 'Save', CROSS, WARNING, '3 to check'],
    ['a clean fill shows a tick', 'save', 'de_DE.js', 'Speichern', CROSS, TICK, '2 to check'],
  ])('%s, before the table is read again', async (_, key, fileName, typed, before, after, count) => {
    const { user, App, checks } = await loaded();
    const held = holdReloads(App);
    expect(markOf(key, fileName).textContent).toBe(before);
    await open(user, App, key, fileName);
    await user.click(boxField());
    // Saved at once, before a check of the text typed could answer.
    await user.keyboard(`${typed}{Enter}`);
    await waitFor(() => expect(markOf(key, fileName).textContent).toBe(after));
    expect(fileHeaders().find(({ name }) => name === fileName).count).toBe(count);
    expect(held).toHaveLength(1);
    const written = App.EditTranslationHandler.mock.calls[0]?.[0] ?? App.AddSingleTranslationHandler.mock.calls[0][0];
    expect(checks.at(-1)).toEqual([`${LOCALES}/${fileName}`, 'en_US.js', key, written]);

    // The table read after the write agrees.
    await act(async () => held[0]());
    await settle(App);
    expect(markOf(key, fileName).textContent).toBe(after);
  });

  it('uses the check of the text typed when it already answered', async () => {
    const { user, App, checks } = await loaded();
    holdReloads(App);
    await open(user, App, 'title', 'de_DE.js');
    await user.type(boxField(), ' {{{{title}}');
    await waitFor(() => expect(checksBox()).toHaveTextContent('The text as typed has no problem.'));
    const asked = checks.length;
    await user.click(boxButton('Save'));
    await waitFor(() => expect(markOf('title', 'de_DE.js').textContent).toBe(TICK));
    expect(checks).toHaveLength(asked);
  });

  it('leaves the mark to the reload when the check fails', async () => {
    const { user, App } = await loaded();
    App.TranslationProblemsHandler.mockImplementation(() => Promise.reject('no checks'));
    await open(user, App, 'title', 'de_DE.js');
    await user.click(boxField());
    await user.keyboard('{Control>}a{/Control}Titel {{{{title}}{Enter}');
    await settle(App);
    await settle(App);
    expect(markOf('title', 'de_DE.js').textContent).toBe(TICK);
    expect(screen.getByRole('status')).toHaveTextContent('Changed title in de_DE.js');
  });
});

describe('a text meant to read as the source does', () => {
  it('is marked from its box: the host asks, the toast offers Undo, and the warning goes', async () => {
    const { user, App, log, marks: meant } = await loaded();
    await open(user, App, 'ok', 'de_DE.js');
    expect(listed()).toEqual(['Same as the source: reads the same as en_US']);
    log.length = 0;
    await user.click(boxButton('Mark as meant'));
    await settle(App);
    await settle(App);

    expect(log).toEqual([
      ['MarkMeantHandler', DE, 'ok'],
      ['ReadKeyTableHandler', LOCALES, ''],
    ]);
    expect(meant[DE].has('ok')).toBe(true);
    const toast = screen.getByRole('status');
    expect(toast).toHaveTextContent('Marked ok in de_DE.js as meant');
    expect(toast).toHaveClass('alert-success');
    expect(within(toast).getByRole('button', { name: 'Undo' })).toBeInTheDocument();
    expect(dialog().open).toBe(false);
    expect(markOf('ok', 'de_DE.js').textContent).toBe(TICK);
    expect(fileHeaders()[0].count).toBe('1 missing \u00B7 1 to check');

    // Its box says so, and checks it again on request.
    await open(user, App, 'ok', 'de_DE.js');
    expect(checksBox()).toHaveTextContent('Marked as meant to read the same as en_US');
    expect(listed()).toEqual([]);
    log.length = 0;
    await user.click(boxButton('Check again'));
    await settle(App);
    await settle(App);
    expect(log).toEqual([
      ['UnmarkMeantHandler', DE, 'ok'],
      ['ReadKeyTableHandler', LOCALES, ''],
    ]);
    expect(screen.getByRole('status')).toHaveTextContent('ok in de_DE.js is checked again');
    expect(screen.getByRole('button', { name: 'Undo' })).toBeInTheDocument();
    expect(markOf('ok', 'de_DE.js').textContent).toBe(WARNING);
  });

  it('says it is meant beside the problems it has besides', async () => {
    const host = installFakeHost({
      folders: {
        [LOCALES]: keyTable(ROWS, [['de_DE.js'], ['en_US.js']], {
          problems: { 'de_DE.js': [['ok', 'spaces', 'ends with a space']] },
          meant: { 'de_DE.js': ['ok'] },
        }),
      },
      values: { [DE]: { ok: 'OK ' } },
    });
    const { user } = renderPage();
    await loadFolder(user, host.App, LOCALES);
    await open(user, host.App, 'ok', 'de_DE.js');
    expect(listed()).toEqual(['Spaces: ends with a space']);
    expect(dialog().querySelector('.translation-meant')).toHaveTextContent('Marked as meant to read the same as en_US');
    expect(boxButton('Check again')).toBeEnabled();
    expect(boxButton('Mark as meant')).toBeNull();
  });

  it('stays shown among the problems once marked, until the filter changes', async () => {
    const { user, App } = await loaded();
    await user.selectOptions(show(), 'Problems in de_DE.js');
    await open(user, App, 'ok', 'de_DE.js');
    await user.click(boxButton('Mark as meant'));
    await settle(App);
    await settle(App);
    expect(shownKeys()).toEqual(['title', 'ok']);
    expect(markOf('ok', 'de_DE.js').textContent).toBe(TICK);
    await user.selectOptions(show(), 'All keys');
    await user.selectOptions(show(), 'Problems in de_DE.js');
    expect(shownKeys()).toEqual(['title']);
  });

  it('waits for the answer in the host\'s dialog, with nothing else to press', async () => {
    const { user, App } = await loaded();
    const answer = deferred();
    App.MarkMeantHandler.mockImplementation(() => answer.promise);
    await open(user, App, 'ok', 'de_DE.js');
    await user.click(boxButton('Mark as meant'));
    expect(dialog()).toHaveTextContent('Waiting for your answer in the confirmation window…');
    expect(boxButton('Mark as meant')).toBeDisabled();
    expect(boxButton('Cancel')).toBeDisabled();
    await act(async () => answer.resolve(DECLINED));
  });

  it.each([
    ['a NO in the dialog', DECLINED, 'alert-info', 0],
    ['a refusal', 'Error marking ok in de_DE.js: keldrane.json is not an object', 'alert-error', 1],
  ])('is left unmarked after %s, and says so without Undo', async (_, answer, kind, reloads) => {
    const { user, App, log, marks: meant } = await loaded({ markAnswer: answer });
    await open(user, App, 'ok', 'de_DE.js');
    await user.click(boxButton('Mark as meant'));
    await settle(App);
    expect(screen.getByRole('status')).toHaveTextContent(answer);
    expect(screen.getByRole('status')).toHaveClass(kind);
    expect(screen.queryByRole('button', { name: 'Undo' })).toBeNull();
    expect(meant[DE]).toBeUndefined();
    expect(log.filter(([method]) => method === 'ReadKeyTableHandler')).toHaveLength(reloads);
    expect(markOf('ok', 'de_DE.js').textContent).toBe(WARNING);
  });

  it('keeps its box open when the call itself fails, and says why', async () => {
    const { user, App } = await loaded();
    App.MarkMeantHandler.mockImplementation(() => Promise.reject('error parsing arguments'));
    await open(user, App, 'ok', 'de_DE.js');
    await user.click(boxButton('Mark as meant'));
    await settle(App);
    expect(screen.getByRole('status')).toHaveTextContent('error parsing arguments');
    expect(screen.getByRole('status')).toHaveClass('alert-error');
    expect(dialog().open).toBe(true);
    expect(boxButton('Mark as meant')).toBeEnabled();
  });

  it('is undone from the toast: the mark goes and the warning is back', async () => {
    const { user, App, marks: meant } = await loaded();
    await open(user, App, 'ok', 'de_DE.js');
    await user.click(boxButton('Mark as meant'));
    await settle(App);
    await settle(App);
    await user.click(screen.getByRole('button', { name: 'Undo' }));
    await settle(App);
    await settle(App);
    expect(meant[DE]).toBeUndefined();
    expect(markOf('ok', 'de_DE.js').textContent).toBe(WARNING);
  });
});
