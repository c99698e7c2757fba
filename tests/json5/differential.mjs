// The host's JSON5 reader against the page's json5 library: the same texts go to both, and both
// must accept or reject alike, give the same value with the same member order and number bits,
// the same display text, and on rejection the same reason at the same place.
//
// The reader's generated character tables are checked against the library first, in full.
// Texts: many thousands drawn from a seeded generator of JSON5 (with every kind of white space,
// comment, name, string escape and number form), near-misses made by mutating them, the JSON5
// project's own parse cases and every file of the real language corpus.
//
// Usage: node tests/json5/differential.mjs <json5_dump> [--seed N] [--texts N]
// Exits 0 when all agree, 1 on any disagreement, 77 when the page's modules are not installed.
import { spawnSync } from 'node:child_process'
import { createRequire } from 'node:module'
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs'
import { fileURLToPath } from 'node:url'
import path from 'node:path'

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..')
const shared = process.env.KELDRANE_SHARED || path.resolve(root, '..', 'shared')
const SKIP = 77

const args = process.argv.slice(2)
const option = (name, fallback) => {
  const at = args.indexOf(name)
  return at >= 0 ? Number(args[at + 1]) : fallback
}
const dump = args[0]
const seed = option('--seed', 20261215)
const textCount = option('--texts', 40000)
if (!dump || !existsSync(dump)) {
  console.error('usage: differential.mjs <json5_dump> [--seed N] [--texts N]')
  process.exit(2)
}

if (!existsSync(path.join(root, 'frontend', 'node_modules', 'json5', 'package.json'))) {
  console.log('json5 differential: frontend/node_modules/json5 is not installed (npm ci in frontend/); skipped')
  process.exit(SKIP)
}
const require = createRequire(path.join(root, 'frontend', 'package.json'))
const JSON5 = require('json5')
// The library warns about unescaped line separators in strings; the texts here hold many.
console.warn = () => {}

// ---- What the library makes of a text, in json5_dump's notation.

// Bytes to text as the host reads them: each byte outside a well-formed UTF-8 sequence is one
// U+FFFD (not the decoder's maximal-subpart rule).
function sequenceLength (bytes, at) {
  const lead = bytes[at]
  if (lead < 0x80) return 1
  let length = 0
  let low = 0x80
  let high = 0xBF
  if (lead >= 0xC2 && lead <= 0xDF) length = 2
  else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3
    if (lead === 0xE0) low = 0xA0
    if (lead === 0xED) high = 0x9F
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4
    if (lead === 0xF0) low = 0x90
    if (lead === 0xF4) high = 0x8F
  } else return 0
  if (at + length > bytes.length) return 0
  if (bytes[at + 1] < low || bytes[at + 1] > high) return 0
  for (let i = 2; i < length; i++) if ((bytes[at + i] & 0xC0) !== 0x80) return 0
  return length
}

function decode (bytes) {
  let text = ''
  let run = 0
  let at = 0
  while (at < bytes.length) {
    if (bytes[at] < 0x80) { at++; continue }
    const length = sequenceLength(bytes, at)
    if (length) { at += length; continue }
    text += bytes.toString('utf8', run, at) + '\uFFFD'
    run = ++at
  }
  return text + bytes.toString('utf8', run, at)
}

const hex4 = (unit) => unit.toString(16).padStart(4, '0')
const bitsView = new DataView(new ArrayBuffer(8))

function encodeString (text) {
  let units = ''
  for (let i = 0; i < text.length; i++) units += hex4(text.charCodeAt(i))
  return `s${text.length}:${units}`
}

function encode (value) {
  if (value === null) return 'n'
  if (value === true) return 't'
  if (value === false) return 'f'
  if (typeof value === 'number') {
    if (Number.isNaN(value)) return 'd7ff8000000000000'
    bitsView.setFloat64(0, value)
    return 'd' + bitsView.getBigUint64(0).toString(16).padStart(16, '0')
  }
  if (typeof value === 'string') return encodeString(value)
  if (Array.isArray(value)) return '[' + value.map(encode).join(',') + ']'
  return '{' + Object.keys(value).map((key) => encodeString(key) + ':' + encode(value[key])).join(',') + '}'
}

const codePoints = (text) => [...text].length

// The library counts a column in UTF-16 units after reading the offending character, and
// reports a line feed as column 0 of the next line; the host gives that character's own line
// and its column in characters.
function hostPosition (text, line, column) {
  const lines = text.split('\n')
  if (column === 0) return [line - 1, codePoints(lines[line - 2]) + 1]
  const current = lines[line - 1] ?? ''
  return [line, codePoints(current.slice(0, column)) + Math.max(0, column - current.length)]
}

function expected (bytes) {
  const text = decode(bytes)
  let value
  try {
    value = JSON5.parse(text)
  } catch (error) {
    const match = /^JSON5: (.*) at (\d+):(\d+)$/s.exec(error.message)
    if (!match) throw error
    const [line, column] = hostPosition(text, Number(match[2]), Number(match[3]))
    return `reject ${line}:${column} ${match[1]}`.replaceAll('\n', ' ')
  }
  const display = typeof value === 'string' ? value : JSON.stringify(value)
  return `accept ${encode(value)} ${Buffer.from(display, 'utf8').toString('hex')}`
}

// ---- The host's answers, many texts per run of the dump.

function hostAnswers (texts) {
  const answers = []
  const batch = 4000
  for (let start = 0; start < texts.length; start += batch) {
    const frames = []
    for (const bytes of texts.slice(start, start + batch)) frames.push(Buffer.from(`${bytes.length}\n`), bytes)
    const run = spawnSync(dump, ['--batch'], { input: Buffer.concat(frames), maxBuffer: 1 << 30 })
    if (run.status !== 0) throw new Error(`json5_dump failed: status ${run.status} ${run.signal ?? ''} ${run.stderr}`)
    const lines = run.stdout.toString('utf8').split('\n')
    lines.pop()
    answers.push(...lines)
  }
  return answers
}

// ---- A seeded generator of JSON5 texts.

function generator (start) {
  let state = start >>> 0 || 1
  return () => {
    state ^= state << 13
    state >>>= 0
    state ^= state >>> 17
    state ^= state << 5
    state >>>= 0
    return state / 4294967296
  }
}

const random = generator(seed)
const below = (n) => Math.floor(random() * n)
const chance = (p) => random() < p
const pick = (list) => list[below(list.length)]
const repeat = (count, make) => Array.from({ length: count }, make).join('')

const SPACES = ['\t', '\v', '\f', ' ', '\u00A0', '\uFEFF', '\n', '\r', '\r\n', '\u2028', '\u2029', '\u1680',
  '\u2000', '\u2005', '\u200A', '\u202F', '\u205F', '\u3000']
// Close to white space but not white space to the library.
const NOT_SPACES = ['\u0085', '\u180E', '\u200B', '\u2060', '\u00AD', '\u001C']
const LINE_BREAKS = ['\n', '\r', '\r\n', '\u2028', '\u2029']

// Any character, leaning to those that the grammar treats specially.
function anyCharacter () {
  switch (below(6)) {
    case 0: return pick([...'{}[]:,\'"\\/*+-.0123456789eExXabfnrtuvINnul_$ '])
    case 1: return pick(SPACES.concat(NOT_SPACES, LINE_BREAKS))
    case 2: return String.fromCharCode(below(0x80))
    case 3: return pick(['é', 'Ω', '中', 'ǅ', '\u0301', '\u0661', '\u200C', '\u200D', '\u203F', '\u00B7',
      '\u2E2F', '\u309B', '𝑥', '😀', '\uFFFD', '\u{10FFFF}'])
    case 4: return randomCodePoint()
    default: return String.fromCharCode(0x20 + below(0x5F))
  }
}

function randomCodePoint () {
  for (;;) {
    const cp = chance(0.6) ? 0x80 + below(0x3000) : below(0x110000)
    if (cp < 0xD800 || cp > 0xDFFF) return String.fromCodePoint(cp)
  }
}

function comment () {
  let body = repeat(below(6), () => chance(0.8) ? pick(['a', ' ', '*', '/', '**', 'é', '{', "'"]) : anyCharacter())
  if (chance(0.5)) return '/*' + body.replaceAll('*/', '* /') + (chance(0.3) ? '*' : '') + '*/'
  body = body.replace(/[\n\r\u2028\u2029]/g, ' ')
  return '//' + body + pick(LINE_BREAKS)
}

function space () {
  if (chance(0.55)) return ''
  if (chance(0.5)) return pick([' ', '\n  ', '\n'])
  return repeat(1 + below(3), () => chance(0.3) ? comment() : pick(SPACES))
}

const unicodeEscape = (unit) => '\\u' + (chance(0.5) ? hex4(unit) : hex4(unit).toUpperCase())

const NAME_STARTS = [...'abcxyzABCXYZ$_', 'é', 'Ω', '中', 'ǅ', 'ª', '𝑥', 'ㄱ', 'ℵ', 'Ⅻ']
const NAME_CONTINUES = NAME_STARTS.concat([...'0189', '\u0301', '\u0661', '\u200C', '\u200D', '\u203F', '\u00B7',
  '\u0903'])

function identifier () {
  const part = (pool) => {
    const c = chance(0.1) ? randomCodePoint() : pick(pool)
    return chance(0.15) && c.length === 1 ? unicodeEscape(c.charCodeAt(0)) : c
  }
  let name = part(NAME_STARTS)
  for (let i = below(8); i > 0; i--) name += part(NAME_CONTINUES)
  return name
}

function stringBody (quote) {
  const pieces = []
  for (let i = below(10); i > 0; i--) {
    switch (below(12)) {
      case 0: pieces.push('\\' + pick([...'\'"\\bfnrtv'])); break
      case 1: pieces.push('\\0' + pick(['', 'a', ' ', '\\n'])); break
      case 2: pieces.push('\\x' + hex4(below(256)).slice(2)); break
      case 3: pieces.push(unicodeEscape(below(0x10000))); break
      case 4: pieces.push(unicodeEscape(0xD800 + below(0x400)) + (chance(0.7) ? unicodeEscape(0xDC00 + below(0x400)) : ''))
        break
      case 5: pieces.push('\\' + pick(LINE_BREAKS)); break
      case 6: pieces.push('\\' + pick(['a', 'q', 'é', '😀', '/', ' '])); break
      case 7: pieces.push(pick(['\u2028', '\u2029', '\t', '\u0001', quote === '"' ? "'" : '"'])); break
      case 8: pieces.push(randomCodePoint()); break
      default: pieces.push(pick(['hello', 'a b', 'Ünïcödé', '中文', '😀', '<0>x</0>', '%s', '{name}']))
    }
  }
  return pieces.join('')
}

const quoted = () => {
  const quote = chance(0.6) ? "'" : '"'
  return quote + stringBody(quote) + quote
}

function number () {
  const sign = pick(['', '', '', '-', '+'])
  const digits = (n) => repeat(n, () => String(below(10)))
  const integer = () => chance(0.2) ? '0' : String(1 + below(9)) + digits(below(chance(0.1) ? 30 : 4))
  const exponent = () => pick(['e', 'E']) + pick(['', '+', '-']) + digits(1 + below(chance(0.2) ? 3 : 2))
  switch (below(10)) {
    case 0: return sign + pick(['Infinity', 'NaN'])
    case 1: return sign + pick(['0x', '0X']) + repeat(1 + below(chance(0.2) ? 40 : 6), () => pick([...'0123456789abcdefABCDEF']))
    case 2: return sign + '.' + digits(1 + below(5)) + (chance(0.3) ? exponent() : '')
    case 3: return sign + integer() + '.' + (chance(0.3) ? exponent() : '')
    case 4: return sign + integer() + exponent()
    case 5: return sign + integer() + '.' + digits(1 + below(chance(0.1) ? 400 : 8)) + (chance(0.3) ? exponent() : '')
    case 6: return sign + pick(['1e308', '1.7976931348623157e308', '1.7976931348623158e308', '1e309', '5e-324',
      '2.4703282292062328e-324', '2.4703282292062327e-324', '9007199254740993', '0.1', '1e21', '1e-7', '123e-20'])
    case 7: {
      const value = (random() - 0.5) * 10 ** (below(60) - 30)
      return sign + pick([String(value), value.toExponential(below(17)), value.toPrecision(1 + below(21))])
        .replace(/^-/, '')
    }
    default: return sign + integer()
  }
}

const KEYS = ['a', 'b', 'title', 'subtitle', '0', '1', '2', '10', '4294967294', '4294967295', '01', '-0', '1.0',
  '__proto__', 'constructor', 'toString', 'hasOwnProperty', 'ключ', '']

function key () {
  if (chance(0.35)) {
    const name = pick(KEYS)
    if (/^[A-Za-z_$][A-Za-z0-9_$]*$/.test(name) && chance(0.5)) return name
    const quote = pick(["'", '"'])
    return quote + name + quote
  }
  return chance(0.5) ? identifier() : quoted()
}

function value (depth) {
  const roll = below(depth > 4 ? 6 : 10)
  if (roll < 2) return quoted()
  if (roll < 4) return number()
  if (roll < 5) return pick(['null', 'true', 'false'])
  if (roll < 6) return chance(0.5) ? '{}' : '[]'
  const items = []
  const count = below(6)
  const object = roll < 8
  for (let i = 0; i < count; i++) {
    const item = value(depth + 1)
    items.push(space() + (object ? key() + space() + ':' + space() : '') + item + space())
  }
  const trailing = count > 0 && chance(0.3) ? ',' + space() : ''
  return (object ? '{' : '[') + items.join(',') + trailing + (object ? '}' : ']')
}

function languageFile () {
  const lines = []
  for (let i = below(30); i > 0; i--) lines.push(`  ${key()}:${space()}${quoted()},`)
  return `${pick(['', ' '])}{\n${lines.join('\n')}\n}${pick(['', '\n', ';\n', '\n// end\n'])}`
}

function nested (depth) {
  const open = repeat(depth, () => pick(['[', '{a:']))
  let close = ''
  for (let i = open.length - 1; i >= 0; i--) if (open[i] === '[' || open[i] === '{') close += open[i] === '[' ? ']' : '}'
  return open + '0' + close
}

function validText () {
  const roll = below(20)
  const body = roll === 0 ? languageFile() : roll === 1 ? nested(1 + below(chance(0.1) ? 1010 : 40)) : value(0)
  return space() + body + space()
}

// A near-miss: a valid text with one small change, often at a place that matters.
function mutate (text) {
  const chars = [...text]
  const at = below(chars.length + 1)
  switch (below(7)) {
    case 0: chars.splice(at, 1); break
    case 1: chars.splice(at, 0, anyCharacter()); break
    case 2: chars.splice(at, 1, anyCharacter()); break
    case 3: return chars.slice(0, at).join('')
    case 4: {
      const from = below(chars.length + 1)
      chars.splice(at, 0, ...chars.slice(from, from + 1 + below(8)))
      break
    }
    case 5: chars.splice(at, 0, pick(['\\', '\\u', '\\x4', '\\1', '\\08', '/', '/*', '*/', '//', '0x', '.', 'e', '-',
      ',', ',,', ':', '"', "'", '\n', '\r', '\u2028']))
      break
    default: chars.splice(at, 1 + below(4)); break
  }
  return chars.join('')
}

// Bytes that are no UTF-8, put into a text: each must read as U+FFFD wherever it stands.
function withStrayBytes (text) {
  const bytes = [...Buffer.from(text, 'utf8')]
  for (let i = 1 + below(3); i > 0; i--) {
    bytes.splice(below(bytes.length + 1), 0, ...pick([[0x80], [0xBF], [0xC0], [0xC3], [0xFF], [0xE2, 0x82],
      [0xED, 0xA0, 0x80], [0xF0, 0x9F, 0x98], [0xF4, 0x90, 0x80, 0x80], [0xE0, 0x80, 0xAF]]))
  }
  return Buffer.from(bytes)
}

// ---- The collected cases.

function filesBelow (folder) {
  const found = []
  for (const name of readdirSync(folder).sort()) {
    const full = path.join(folder, name)
    if (statSync(full).isDirectory()) found.push(...filesBelow(full))
    else found.push(full)
  }
  return found
}

function suiteCases () {
  const folder = path.join(shared, 'json5-tests')
  if (!existsSync(folder)) return []
  const cases = []
  for (const file of filesBelow(folder)) {
    const relative = path.relative(folder, file)
    if (relative.split(path.sep)[0] === 'todo') continue
    const extension = path.extname(file)
    const must = { '.json': 'accept', '.json5': 'accept', '.js': 'reject', '.txt': 'reject' }[extension]
    if (must) cases.push({ label: `json5-tests/${relative}`, bytes: readFileSync(file), must })
  }
  return cases
}

function corpusCases () {
  const folder = path.join(shared, 'corpus', 'real-drift')
  if (!existsSync(folder)) return []
  const marker = Buffer.from('export default')
  return readdirSync(folder).sort().map((name) => {
    const bytes = readFileSync(path.join(folder, name))
    const at = bytes.indexOf(marker)
    const text = at < 0 ? bytes : Buffer.concat([bytes.subarray(0, at), bytes.subarray(at + marker.length)])
    return { label: `real-drift/${name}`, bytes: text }
  })
}

// ---- Run.

const started = Date.now()
// The reader's character tables must be the ones this library gives, every code point of them.
const tables = spawnSync(process.execPath, [path.join(root, 'tools', 'gen-json5-unicode.mjs'), '--check'],
  { encoding: 'utf8' })
process.stdout.write(tables.stdout + tables.stderr)
if (tables.status !== 0) process.exit(1)

const cases = [...suiteCases(), ...corpusCases()]
for (let i = 0; i < textCount; i++) {
  const valid = validText()
  const roll = below(10)
  const text = roll < 4 ? valid : roll < 9 ? mutate(chance(0.3) ? mutate(valid) : valid) : null
  cases.push({ label: `generated #${i}`, bytes: text === null ? withStrayBytes(valid) : Buffer.from(text, 'utf8') })
}

// The library keeps no limit on nesting; the host stops past 1000 levels. A near-miss can nest
// deeper than that: the host's fault then stands if the library reads on to that place.
const positionOf = (answer) => answer.split(' ')[1].split(':').map(Number)
function depthLimited (library, host) {
  if (!host.endsWith(' nesting deeper than 1000 levels')) return false
  if (library.startsWith('accept')) return true
  const [hostLine, hostColumn] = positionOf(host)
  const [line, column] = positionOf(library)
  return line > hostLine || (line === hostLine && column > hostColumn)
}

const answers = hostAnswers(cases.map((c) => c.bytes))
const disagreements = []
let accepted = 0
cases.forEach((c, i) => {
  const library = expected(c.bytes)
  const host = answers[i]
  const verdict = library.split(' ', 1)[0]
  if (verdict === 'accept') accepted++
  if (host !== library && !depthLimited(library, host)) disagreements.push({ ...c, library, host })
  else if (c.must && verdict !== c.must) disagreements.push({ ...c, library: `${library} (the case must ${c.must})`, host })
})

const suite = cases.filter((c) => c.label.startsWith('json5-tests/')).length
const corpus = cases.filter((c) => c.label.startsWith('real-drift/')).length
const seconds = ((Date.now() - started) / 1000).toFixed(1)
console.log(`json5 differential (seed ${seed}): ${textCount} generated texts, ${suite} json5-tests cases, ` +
  `${corpus} corpus files; ${accepted} accepted, ${cases.length - accepted} rejected; ${seconds} s`)
if (suite === 0 || corpus === 0) console.log(`note: ${shared} lacks json5-tests or corpus/real-drift; those were not compared`)

if (disagreements.length) {
  const shorten = (line) => (line.length > 400 ? line.slice(0, 400) + '…' : line)
  for (const d of disagreements.slice(0, 10)) {
    console.log(`\n${d.label}: ${JSON.stringify(decode(d.bytes)).slice(0, 600)}`)
    console.log(`  library: ${shorten(d.library)}`)
    console.log(`  host:    ${shorten(d.host)}`)
  }
  console.log(`\n${disagreements.length} of ${cases.length} texts disagree`)
  process.exit(1)
}
console.log('all agree')
