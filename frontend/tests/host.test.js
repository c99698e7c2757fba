import { describe, expect, it, vi } from 'vitest';
import {
  addSingleTranslationHandler,
  addTranslationHandler,
  addTranslationsHandler,
  editTranslationHandler,
  keyOperationHandler,
  markMeantHandler,
  placeKeyHandler,
  previewKeyOperationHandler,
  previewTranslationsHandler,
  readKeyTableHandler,
  readTranslationHandler,
  rejectionText,
  translationProblemsHandler,
  undoHandler,
  unmarkMeantHandler,
} from '../src/host.js';

describe('host calls', () => {
  it.each([
    ['ReadKeyTableHandler', readKeyTableHandler, [' /tmp/lang/ ', 'de-DE.ts']],
    ['ReadKeyTableHandler', readKeyTableHandler, [' /tmp/lang/ ', '']],
    ['PlaceKeyHandler', placeKeyHandler, ['el.upload.retry ', '/tmp/lang']],
    ['AddSingleTranslationHandler', addSingleTranslationHandler, ['Hallo\tWelt ', '/tmp/lang/de_DE.js', 'title']],
    ['AddTranslationHandler', addTranslationHandler, ['Hello\tHallo\tBonjour', '/tmp/lang', 'greeting']],
    ['ReadTranslationHandler', readTranslationHandler, ['/tmp/lang/de_DE.js', ' title']],
    ['EditTranslationHandler', editTranslationHandler, ['Titel\n', '/tmp/lang/de_DE.js', 'title', 'Titel']],
    ['PreviewTranslationsHandler', previewTranslationsHandler, ['key\tde_DE\r\nk\tv\n', '/tmp/lang ']],
    ['AddTranslationsHandler', addTranslationsHandler, ['k\tv', '/tmp/lang']],
    ['UndoHandler', undoHandler, []],
    ['TranslationProblemsHandler', translationProblemsHandler, ['/tmp/lang/de_DE.js', 'en_US.js', 'title', ' Titel {{x}}\n']],
    ['MarkMeantHandler', markMeantHandler, ['/tmp/lang/de_DE.js', 'OK']],
    ['UnmarkMeantHandler', unmarkMeantHandler, ['/tmp/lang/de_DE.js', ' OK']],
  ])('%s gets its arguments unchanged and its promise is returned as is', (method, call, args) => {
    const answer = Promise.resolve('answer');
    const App = { [method]: vi.fn(() => answer) };
    window.keldrane = { App };

    expect(call(...args)).toBe(answer);
    expect(App[method]).toHaveBeenCalledTimes(1);
    expect(App[method]).toHaveBeenCalledWith(...args);
  });

  it.each([
    ['PreviewKeyOperationHandler', (operation) => previewKeyOperationHandler(' /tmp/lang', operation), [' /tmp/lang']],
    ['KeyOperationHandler', (operation) => keyOperationHandler('/tmp/lang', operation, { at: 3 }), ['/tmp/lang']],
  ])('%s gets the operation as JSON text, its other arguments unchanged', (method, call, before) => {
    const answer = Promise.resolve('answer');
    const App = { [method]: vi.fn(() => answer) };
    window.keldrane = { App };
    const operation = { op: 'move', keys: ['a."b.c"', 'd'], to: '' };

    expect(call(operation)).toBe(answer);
    const [args] = App[method].mock.calls;
    expect(args.slice(0, before.length)).toEqual(before);
    expect(typeof args[before.length]).toBe('string');
    expect(JSON.parse(args[before.length])).toEqual(operation);
    if (method === 'KeyOperationHandler') expect(args[2]).toEqual({ at: 3 });
    expect(args).toHaveLength(method === 'KeyOperationHandler' ? 3 : 2);
  });

  it('asks for the source the host chooses when none is given, so the call always has both texts', () => {
    const App = { ReadKeyTableHandler: vi.fn(() => Promise.resolve(null)) };
    window.keldrane = { App };
    readKeyTableHandler('/tmp/lang');
    expect(App.ReadKeyTableHandler.mock.calls).toEqual([['/tmp/lang', '']]);
  });

  it('turns a missing binding into a rejected promise', async () => {
    await expect(readKeyTableHandler('/tmp/lang')).rejects.toBeInstanceOf(TypeError);
  });
});

describe('rejectionText', () => {
  it.each([
    ['a text', 'open /x: no such file or directory', 'open /x: no such file or directory'],
    ['an Error', new Error('read /x/sub: is a directory'), 'read /x/sub: is a directory'],
    ['an object with a message', { message: 'error parsing arguments: bad' }, 'error parsing arguments: bad'],
    ['anything else', 42, '42'],
  ])('reads %s', (_, reason, expected) => {
    expect(rejectionText(reason)).toBe(expected);
  });
});
