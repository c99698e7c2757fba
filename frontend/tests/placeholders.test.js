import { describe, expect, it } from 'vitest';
import { placeholderMismatch, placeholders } from '../src/placeholders.js';

describe('placeholders', () => {
  it.each([
    ['plain prose', 'Hello there', []],
    ['a name in braces', 'Hello {name}!', ['{name}']],
    ['a name in double braces', 'Hello {{name}}, {{ count }} new', ['{{name}}', '{{ count }}']],
    ['a numbered brace', 'Row {0} of {1}', ['{0}', '{1}']],
    ['printf conversions', '%s has %d items (%.2f%%)', ['%s', '%d', '%.2f']],
    ['positional conversions', '%2$s before %1$s', ['%2$s', '%1$s']],
    ['a percentage', '50% sure, 100 %', []],
    ['a literal percent sign', '100%% done', []],
    ['bold tags', 'Press <b>Save</b> now', ['<b>', '</b>']],
    ['numbered component tags', 'un amont <0>pour des domaines</0> ;', ['<0>', '</0>']],
    ['a self-closing tag and one with attributes', 'Line<br/>See <a href="/help">help</a>', ['<br/>', '<a href="/help">', '</a>']],
    ['a comparison, not a tag', 'if a < b and c > d', []],
    ['a plural form, not a placeholder', '{count, plural, one {# item} other {# items}}', []],
    ['all kinds together', '<b>{user}</b> sent %d {{things}}', ['<b>', '{user}', '</b>', '%d', '{{things}}']],
  ])('finds those of %s', (_, text, expected) => {
    expect(placeholders(text)).toEqual(expected);
  });
});

describe('placeholderMismatch', () => {
  it.each([
    ['the same, in the same order', 'Hello {name}', 'Bonjour {name}', [], []],
    ['the same, reordered', '%1$s of %2$s', '%2$s de %1$s', [], []],
    ['none on either side', 'Save', 'Enregistrer', [], []],
    ['a name dropped', 'Hello {name}, you have %d messages', 'Bonjour, vous avez %d messages', ['{name}'], []],
    ['a name translated', 'Hello {name}', 'Bonjour {nom}', ['{name}'], ['{nom}']],
    ['double braces made single', 'Hi {{user}}', 'Salut {user}', ['{{user}}'], ['{user}']],
    ['a conversion changed', 'Took %d s', 'A pris %s s', ['%d'], ['%s']],
    ['a closing tag lost', 'Press <b>Save</b>', 'Appuyez sur <b>Enregistrer', ['</b>'], []],
    ['one of two equal placeholders dropped', '%s and %s', '%s et', ['%s'], []],
    ['one added that the English lacks', 'Next', 'Suivant <br/>', [], ['<br/>']],
    ['an empty translation', 'Hello <b>{name}</b>', '', ['<b>', '{name}', '</b>'], []],
  ])('%s', (_, english, translation, missing, extra) => {
    expect(placeholderMismatch(english, translation)).toEqual({ missing, extra });
  });
});
