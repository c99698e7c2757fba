// Keldrane on language folders taken from public projects (each folder here holds a project's
// language files in locale/, with its LICENSE and a SOURCE.txt that says where they came from).
//
// For every folder, copied to a temporary folder first:
//  1. `keldrane check --json` (once with the folder's own source, once with each readable
//     language file as --source) against node importing the same files: which entries are
//     language files, which of them read, the source's leaf count, and for every file the
//     missing paths, in order, as path texts and as segment lists. The plain report is checked
//     against the same answer.
//  2. Writes through the calls the window makes (real_projects_write: functions::AddMembers and
//     functions::ChangeValue): missing keys added (nested, in sections the file lacks, a new key
//     holding a dot), a text replaced by one full of characters that need escaping, and writes
//     that must be refused. Node reads every written file back: the intended text at the
//     intended path and every other value unchanged; and the bytes changed only in the lines
//     of the member (added lines in the indentation of their section, the file's line ends
//     kept, also in a copy turned to CRLF). A refused write leaves the file as it was.
//     Then, on fresh copies: every text of every file replaced, one write each (refused only
//     where one const stands for several members); and every text that the source, then the
//     largest file, has and a file lacks added in one write, after which the check and node
//     agree that no text is missing.
//  3. How long `keldrane check` takes on each folder (median of 7 runs, as a whole process).
//
// Node 20 runs no TypeScript: a .ts file is given to node with the type syntax these files use
// taken out (`import type …` lines, `: Type` after a const's name, `: type` after an arrow
// function's parameters). Imports of other modules (ant-design's `import Pagination from …`)
// cannot be resolved here; node gets an empty function in their place, a leaf that is no text,
// as the reader's unevaluated name is. Everything else node evaluates as written.
//
// Usage: node tests/real_projects/real_projects.mjs <keldrane> <real_projects_write> [--keep] [--verbose]
// (--keep leaves the temporary folders in place; --verbose tells every write.)
// Exits 0 when all agree, 1 on any disagreement, 2 on misuse.
import { spawnSync } from 'node:child_process'
import { createRequire } from 'node:module'
import {
  cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync
} from 'node:fs'
import { tmpdir } from 'node:os'
import path from 'node:path'
import { fileURLToPath, pathToFileURL } from 'node:url'

const here = path.dirname(fileURLToPath(import.meta.url))
const [keldrane, writer] = process.argv.slice(2)
const keep = process.argv.includes('--keep')
const verbose = process.argv.includes('--verbose')
const detail = (line) => { if (verbose) console.log(line) }
if (!keldrane || !writer || !existsSync(keldrane) || !existsSync(writer)) {
  console.error('usage: real_projects.mjs <keldrane> <real_projects_write> [--keep] [--verbose]')
  process.exit(2)
}

const work = mkdtempSync(path.join(tmpdir(), 'keldrane-real-'))
const require = createRequire(import.meta.url)
let passed = 0
let failed = 0
const failures = []

function pass () { passed++ }
function fail (where, what) {
  failed++
  failures.push(`${where}: ${what}`)
  console.log(`FAIL ${where}: ${what}`)
}
function expect (condition, where, what) {
  if (condition) pass()
  else fail(where, what)
  return condition
}
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b)
const show = (value) => JSON.stringify(value)

// ---- Which entries are language files, told by name as the README tells it: a language of
// 2 or 3 letters, optionally a script of 4 letters (or one written out, in lower or upper case),
// optionally a region of 2 letters or 3 digits, then variants of 5 to 8 letters or digits,
// joined by "_" or "-", each in the case BCP 47 writes it, all lower or all upper case; with
// an extension the reader reads.

const LANGUAGE = '(?:[a-z]{2,3}|[A-Z]{2,3})'
const SCRIPT = '(?:[A-Z][a-z]{3}|[a-z]{4}|[A-Z]{4}|[a-z]{5,8}|[A-Z]{5,8})'
const REGION = '(?:[A-Z]{2}|[a-z]{2}|[0-9]{3})'
const VARIANT = '(?:[a-z0-9]{5,8}|[A-Z0-9]{5,8})'
const NAME = new RegExp(`^(${LANGUAGE}(?:[-_]${SCRIPT})?(?:[-_]${REGION})?(?:[-_]${VARIANT})*)\\.(js|mjs|cjs|ts|mts|cts|json)$`)

function codeOf (name) {
  const match = NAME.exec(name)
  return match ? match[1] : null
}

function defaultSource (names) {
  for (const wanted of ['en_US', 'en-US', 'en']) {
    const found = names.find((name) => codeOf(name) === wanted)
    if (found) return found
  }
  return null
}

// ---- What node makes of a language file: { object } or { error }.

let copies = 0
function stripTypes (text) {
  return text
    .replace(/^import\s+type\s[^;]*;?[ \t]*$/gm, '')
    .replace(/^(\s*(?:export\s+)?const\s+[A-Za-z_$][\w$]*)\s*:\s*[^=\n]+=/gm, '$1 =')
    .replace(/\(([^()]*)\)(\s*=>)/g, (all, params, arrow) =>
      `(${params.replace(/\s*:\s*[A-Za-z_$][\w$.]*(?:\[\])?/g, '')})${arrow}`)
}
function standInImports (text) {
  return text.replace(/^import\s+([A-Za-z_$][\w$]*)\s+from\s+(['"])([^'"]*)\2;?/gm,
    (all, name) => `const ${name} = function ${name} () { /* imported */ };`)
}

async function nodeRead (file) {
  const name = path.basename(file)
  const bytes = readFileSync(file)
  let text = bytes.toString('utf8')
  if (name.endsWith('.json')) {
    try {
      const value = JSON.parse(text)
      return isPlainObject(value) ? { object: value } : { error: 'the JSON is no object' }
    } catch (error) {
      return { error: error.message }
    }
  }
  if (/\.[mc]?ts$/.test(name)) text = stripTypes(text)
  text = standInImports(text)
  const folder = path.join(work, 'node', String(copies++))
  mkdirSync(folder, { recursive: true })
  const asModule = async () => {
    const copy = path.join(folder, 'module.mjs')
    writeFileSync(copy, text)
    const module = await import(pathToFileURL(copy).href)
    return module.default
  }
  const asCommon = () => {
    const copy = path.join(folder, 'module.cjs')
    writeFileSync(copy, text)
    const exported = require(copy)
    return exported && exported.__esModule ? exported.default : exported
  }
  const tries = /\.c[jt]s$/.test(name) ? [asCommon] : /\.m[jt]s$/.test(name) ? [asModule] : [asModule, asCommon]
  const errors = []
  for (const attempt of tries) {
    try {
      const value = await attempt()
      if (isPlainObject(value)) return { object: value }
      errors.push('no object exported')
    } catch (error) {
      errors.push(error.message.split('\n')[0])
    }
  }
  return { error: errors.join('; ') }
}

function isPlainObject (value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value)
}

// Every value that is no object, and every empty object, by path, in the order the object
// lists its members.
function leaves (object, prefix = [], out = []) {
  for (const key of Object.keys(object)) {
    const value = object[key]
    const at = [...prefix, key]
    if (isPlainObject(value) && Object.keys(value).length > 0) leaves(value, at, out)
    else out.push({ path: at, value })
  }
  return out
}

function valueAt (object, segments) {
  let current = object
  for (const segment of segments) {
    if (!isPlainObject(current) || !Object.prototype.hasOwnProperty.call(current, segment)) return { held: false }
    current = current[segment]
  }
  return { held: true, value: current }
}

// A path as `keldrane check --json` writes it: segments joined by ".", a segment that is empty
// or holds ".", '"' or "\" as a JSON string.
function pathText (segments) {
  return segments.map((s) => (s === '' || /[."\\]/.test(s) ? JSON.stringify(s) : s)).join('.')
}
// The same path in the plain report, where a segment with a space at either end or a control
// character is quoted too.
function reportPathText (segments) {
  return segments.map((s) => (s === '' || /[."\\]/.test(s) || /^ | $|[\u0000-\u001f\u007f]/.test(s)
    ? JSON.stringify(s) : s)).join('.')
}

// The segments of a path text (pathText reversed).
function segmentsOf (text) {
  const segments = []
  for (let at = 0; at <= text.length;) {
    if (text[at] === '"') {
      let end = at + 1
      while (text[end] !== '"') end += text[end] === '\\' ? 2 : 1
      segments.push(JSON.parse(text.slice(at, end + 1)))
      at = end + 2
    } else {
      const dot = text.indexOf('.', at)
      const end = dot < 0 ? text.length : dot
      segments.push(text.slice(at, end))
      at = end + 1
    }
  }
  return segments
}

// The kinds of findings that fail a check unless told otherwise: they break a page.
const HARD_KINDS = new Set(['placeholder', 'icu', 'tag', 'empty'])

function comparable (value) {
  if (typeof value === 'function') return `function ${String(value)}`
  if (value === undefined) return 'undefined'
  return JSON.stringify(value)
}

// ---- Running the program.

function run (program, args) {
  const started = process.hrtime.bigint()
  const result = spawnSync(program, args, { encoding: 'utf8' })
  const ms = Number(process.hrtime.bigint() - started) / 1e6
  if (result.error) throw result.error
  return { status: result.status, stdout: result.stdout, stderr: result.stderr, ms }
}

function check (folder, source, json = true) {
  const args = ['check']
  if (json) args.push('--json')
  if (source) args.push('--source', source)
  args.push(folder)
  return run(keldrane, args)
}

// ---- 1. The check against node.

async function readFolder (folder) {
  const entries = readdirSync(folder).sort((a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b)))
  const languages = []
  const others = []
  for (const entry of entries) {
    if (statSync(path.join(folder, entry)).isFile() && codeOf(entry)) languages.push(entry)
    else others.push(entry)
  }
  const reads = new Map()
  for (const name of languages) reads.set(name, await nodeRead(path.join(folder, name)))
  return { languages, others, reads }
}

// What `check --json` must answer for `source`, as node sees the folder.
function expectedReport (seen, source) {
  const sourceLeaves = leaves(seen.reads.get(source).object)
  const files = seen.languages.map((name) => {
    const read = seen.reads.get(name)
    if (read.error) return { name, read: 'error' }
    const missing = sourceLeaves.filter((leaf) => !valueAt(read.object, leaf.path).held).map((leaf) => leaf.path)
    return { name, read: 'object', missing: missing.map(pathText), missingPaths: missing }
  })
  return { keys: sourceLeaves.length, source, files, others: seen.others }
}

function compareReport (where, report, expected, seen) {
  expect(report.source === expected.source, where, `source ${show(report.source)}, node ${show(expected.source)}`)
  expect(report.keys === expected.keys, where, `${report.keys} keys, node counts ${expected.keys} leaves`)
  expect(same(report.others, expected.others), where, `others ${show(report.others)}, by name ${show(expected.others)}`)
  expect(same(report.files.map((f) => f.name), expected.files.map((f) => f.name)), where,
    `language files ${show(report.files.map((f) => f.name))}, by name ${show(expected.files.map((f) => f.name))}`)
  for (const want of expected.files) {
    const got = report.files.find((f) => f.name === want.name)
    if (!got) continue
    const at = `${where} ${want.name}`
    if (!expect(got.read === want.read, at, `read ${got.read}${got.reason ? ` (${got.reason})` : ''}, node: ${
      want.read === 'error' ? seen.reads.get(want.name).error : 'an object'}`)) continue
    if (want.read === 'error') {
      expect(typeof got.reason === 'string' && got.reason.startsWith(`${want.name}, line `), at,
        `the reason names the file and the place: ${show(got.reason)}`)
      continue
    }
    expect(same(got.missing, want.missing), at, `missing ${show(got.missing)}, node ${show(want.missing)}`)
    expect(same(got.missingPaths, want.missingPaths), at,
      `missingPaths ${show(got.missingPaths)}, node ${show(want.missingPaths)}`)
  }
}

// The plain report for the same answer.
function expectedText (report, seen) {
  let out = ''
  for (const file of report.files) {
    if (file.read === 'error') {
      out += `${file.name}: cannot be read: ${file.reason}\n`
    } else if (file.missingPaths.length === 0 && file.findings.length === 0) {
      out += `${file.name}: complete\n`
    } else {
      const rows = file.findings.filter((f, i) => i === 0 || f.path !== file.findings[i - 1].path).length
      const counts = [file.missingPaths.length > 0 ? `${file.missingPaths.length} missing` : '', rows > 0 ? `${rows} to check` : '']
      out += `${file.name}: ${counts.filter((c) => c !== '').join(', ')}\n`
      for (const segments of file.missingPaths) out += `  ${reportPathText(segments)}\n`
      for (const finding of file.findings) {
        const reason = finding.reason.replaceAll('\r', '').replaceAll('\n', '\\n')
        out += `  ${reportPathText(segmentsOf(finding.path))} [${finding.kind}] ${reason}\n`
      }
    }
  }
  if (seen.others.length > 0) out += `not language files: ${seen.others.join(', ')}\n`
  return out
}

async function checkAgainstNode (project, folder) {
  const seen = await readFolder(folder)
  const readable = seen.languages.filter((name) => seen.reads.get(name).object)
  for (const name of seen.languages) {
    const read = seen.reads.get(name)
    detail(`  node ${name}: ${read.error ? `does not read: ${read.error}` : `${leaves(read.object).length} leaves`}`)
  }
  const source = defaultSource(seen.languages)
  const sources = [null, ...readable]
  const unreadable = seen.languages.filter((name) => seen.reads.get(name).error)
  console.log(`  ${seen.languages.length} language files, ${readable.length} read by node${
    unreadable.length ? ` (not ${unreadable.join(', ')})` : ''}; not language files: ${seen.others.join(', ')}; ` +
    `checked with ${source} and with each of them as --source`)
  for (const wanted of sources) {
    const where = `${project} check${wanted ? ` --source ${wanted}` : ''}`
    const result = check(folder, wanted)
    let report
    try {
      report = JSON.parse(result.stdout)
    } catch {
      fail(where, `no JSON on standard output (exit ${result.status}): ${result.stdout}${result.stderr}`)
      continue
    }
    const chosen = wanted ?? source
    if (!chosen || !seen.reads.get(chosen)?.object) {
      expect(result.status === 2 && typeof report.error === 'string', where, `no readable source, yet ${show(report)}`)
      continue
    }
    const expected = expectedReport(seen, chosen)
    compareReport(where, report, expected, seen)
    // What is wrong with the texts is the check's own finding, not node's; a hard one fails it too.
    const gaps = expected.files.some((f) => f.read === 'error' || f.missing.length > 0) ||
      report.files.some((f) => (f.findings ?? []).some((finding) => HARD_KINDS.has(finding.kind)))
    expect(result.status === (gaps ? 1 : 0), where, `exit status ${result.status}, expected ${gaps ? 1 : 0}`)
    if (wanted) {
      const byCode = check(folder, codeOf(wanted))
      expect(byCode.stdout === result.stdout, `${project} check --source ${codeOf(wanted)}`,
        `the report differs from that of --source ${wanted}`)
    }
    const text = check(folder, wanted, false)
    expect(text.stdout === expectedText(report, seen), where,
      `the plain report differs from the JSON one:\n${text.stdout}--- expected ---\n${expectedText(report, seen)}`)
  }
  return { seen, source }
}

// ---- 2. Writes.

const TEXT = 'Keldrane\'s "probe" \\ ${x} ü ✓ `tick`\n\tline two\u2028end'
const NEW_SEGMENT = 'keldrane.probe key'

function splitLines (text) {
  return text.match(/[^\n]*\n|[^\n]+$/g) ?? []
}

// The lines of `before` and `after` that differ, in hunks (a longest common subsequence of
// lines): what each hunk removes, what it adds, and the line that follows it in `after`.
function lineChanges (before, after) {
  const a = splitLines(before)
  const b = splitLines(after)
  const n = a.length
  const m = b.length
  const common = Array.from({ length: n + 1 }, () => new Uint32Array(m + 1))
  for (let i = n - 1; i >= 0; i--) {
    for (let j = m - 1; j >= 0; j--) {
      common[i][j] = a[i] === b[j] ? common[i + 1][j + 1] + 1 : Math.max(common[i + 1][j], common[i][j + 1])
    }
  }
  const hunks = []
  let hunk = null
  let i = 0
  let j = 0
  const close = () => {
    if (hunk) {
      hunk.next = b[j]
      hunks.push(hunk)
      hunk = null
    }
  }
  while (i < n || j < m) {
    if (i < n && j < m && a[i] === b[j]) {
      close()
      i++
      j++
    } else {
      hunk ??= { removed: [], added: [] }
      if (j < m && (i === n || common[i][j + 1] >= common[i + 1][j])) hunk.added.push(b[j++])
      else hunk.removed.push(a[i++])
    }
  }
  close()
  return hunks
}

function lineEndsOf (text) {
  const crlf = (text.match(/\r\n/g) ?? []).length
  const lf = (text.match(/\n/g) ?? []).length
  return crlf === lf && lf > 0 ? 'crlf' : crlf === 0 ? 'lf' : 'mixed'
}

function writeFile (verb, file, pairs) {
  const result = run(writer, [verb, file, ...pairs.flat()])
  return { status: result.status, said: (result.stdout + result.stderr).trim() }
}

// Node's leaves of a file before and after a write, each by path text.
function leafMap (object) {
  return new Map(leaves(object).map((leaf) => [pathText(leaf.path), comparable(leaf.value)]))
}

async function verifyWrite (where, file, before, intended) {
  const after = readFileSync(file, 'utf8')
  const read = await nodeRead(file)
  if (!expect(!read.error, where, `node cannot read the written file: ${read.error}\n${after}`)) return
  const old = leafMap((await nodeReadText(file, before)).object)
  const now = leafMap(read.object)
  for (const [segments, text] of intended) {
    const at = valueAt(read.object, segments)
    expect(at.held && at.value === text, where, `node reads ${at.held ? show(at.value) : 'nothing'} at ${pathText(segments)}, written ${show(text)}`)
  }
  const touched = new Set(intended.map(([segments]) => pathText(segments)))
  const changed = []
  // An empty object that a member went into is no leaf any more.
  const filled = (key) => intended.some(([segments]) => segments.slice(0, -1).some((_, n) =>
    pathText(segments.slice(0, n + 1)) === key))
  for (const [key, value] of old) {
    if (!touched.has(key) && now.get(key) !== value && !(value === '{}' && !now.has(key) && filled(key))) changed.push(key)
  }
  for (const key of now.keys()) if (!touched.has(key) && !old.has(key)) changed.push(key)
  expect(changed.length === 0, where, `other values changed: ${show(changed.slice(0, 5))}`)
  const ends = lineEndsOf(before)
  expect(ends === 'mixed' || lineEndsOf(after) === ends, where, `line ends were ${ends}, are ${lineEndsOf(after)}`)
  return after
}

// Node's reading of `text` as if it were `file`.
async function nodeReadText (file, text) {
  const folder = path.join(work, 'before', String(copies++))
  mkdirSync(folder, { recursive: true })
  const copy = path.join(folder, path.basename(file))
  writeFileSync(copy, text)
  return nodeRead(copy)
}

function indentOf (line) {
  return /^[ \t]*/.exec(line)[0]
}

async function addMembers (where, file, members) {
  const before = readFileSync(file, 'utf8')
  const result = writeFile('add', file, members.map(([segments, text]) => [pathText(segments), text]))
  if (!expect(result.status === 0, where, `refused (${result.status}): ${result.said}`)) return
  const after = await verifyWrite(where, file, before, members)
  if (after === undefined) return
  const hunks = lineChanges(before, after)
  const removed = hunks.flatMap((h) => h.removed)
  const added = hunks.flatMap((h) => h.added)
  expect(removed.length === 0, where,
    `an add changed existing lines:\n${hunks.map((h) => h.removed.map((l) => `-${l}`).join('') + h.added.map((l) => `+${l}`).join('')).join('...\n')}`)
  // A member added to a section the file has takes the indentation of the member after it.
  for (const { removed: gone, added: lines, next } of hunks) {
    if (gone.length > 0 || next === undefined || /^\s*[}\]]/.test(next) || lines.length !== 1) continue
    expect(indentOf(lines[0]) === indentOf(next), where,
      `added ${show(lines[0])} indented ${show(indentOf(lines[0]))}, the member after it ${show(indentOf(next))}`)
  }
  detail(`  ${where}: added ${members.map(([segments]) => pathText(segments)).join(', ')} (+${added.length} lines)`)
}

async function editValue (where, file, segments, text) {
  const before = readFileSync(file, 'utf8')
  const result = writeFile('edit', file, [[pathText(segments), text]])
  if (!expect(result.status === 0, where, `refused (${result.status}): ${result.said}`)) return
  const after = await verifyWrite(where, file, before, [[segments, text]])
  if (after === undefined) return
  const hunks = lineChanges(before, after)
  const removed = hunks.flatMap((h) => h.removed)
  const added = hunks.flatMap((h) => h.added)
  expect(hunks.length === 1 && removed.length === 1 && added.length === 1, where,
    `an edit changed ${removed.length} lines into ${added.length}:\n-${removed.join('-')}+${added.join('+')}`)
  detail(`  ${where}: replaced ${pathText(segments)}`)
}

function refuse (where, file, verb, pairs) {
  const before = readFileSync(file)
  const result = writeFile(verb, file, pairs)
  expect(result.status === 1, where, `not refused (${result.status}): ${result.said}`)
  expect(Buffer.compare(before, readFileSync(file)) === 0, where, 'a refused write changed the file')
  detail(`  ${where}: refused: ${result.said}`)
}

// The text leaf to edit in a file: one whose text no other leaf of the file holds (a text that a
// const gives several members would be shared), the longest of them.
function editableLeaf (object) {
  const all = leaves(object).filter((leaf) => typeof leaf.value === 'string')
  const counts = new Map()
  for (const leaf of all) counts.set(leaf.value, (counts.get(leaf.value) ?? 0) + 1)
  const unique = all.filter((leaf) => counts.get(leaf.value) === 1)
  unique.sort((a, b) => b.value.length - a.value.length)
  return unique[0]
}

// What to add to a file that lacks `missing` (paths of the source whose value is a text): the
// deepest of them, one in a section the file lacks altogether, and a new key holding a dot.
function membersToAdd (object, missing) {
  const chosen = []
  if (missing.length > 0) {
    const deepest = Math.max(...missing.map((segments) => segments.length))
    chosen.push(missing.find((segments) => segments.length === deepest))
    const sectionless = missing.find((segments) => segments.length > 1 && !chosen.includes(segments) &&
      !valueAt(object, segments.slice(0, -1)).held)
    if (sectionless) chosen.push(sectionless)
  }
  const parent = chosen.length > 0 ? chosen[0].slice(0, -1) : []
  chosen.push([...parent, NEW_SEGMENT])
  return chosen.map((segments, i) => [segments, i === 0 ? TEXT : `${TEXT} #${i}`])
}

async function writeRoundTrip (project, folder, seen, source) {
  const readable = seen.languages.filter((name) => seen.reads.get(name).object)
  const sourceLeaves = leaves(seen.reads.get(source).object)
  for (const name of readable) {
    const file = path.join(folder, name)
    const object = seen.reads.get(name).object
    const where = `${project} ${name}`
    if (name !== source) {
      const missing = sourceLeaves.filter((leaf) => typeof leaf.value === 'string' && !valueAt(object, leaf.path).held)
        .map((leaf) => leaf.path)
      await addMembers(`${where} add`, file, membersToAdd(object, missing))
    }
    const leaf = editableLeaf(object)
    if (leaf) await editValue(`${where} edit`, file, leaf.path, TEXT)
    // Refusals: a path the file holds, a path below a text, a path the file lacks.
    const held = leaves(object).find((l) => typeof l.value === 'string')
    if (held) {
      refuse(`${where} add held`, file, 'add', [[pathText(held.path), 'x']])
      refuse(`${where} add below a text`, file, 'add', [[pathText([...held.path, 'below']), 'x']])
    }
    refuse(`${where} edit absent`, file, 'edit', [[pathText(['keldrane absent', 'nowhere']), 'x']])
  }
  for (const name of seen.languages.filter((n) => seen.reads.get(n).error)) {
    refuse(`${project} ${name} add to an unreadable file`, path.join(folder, name), 'add', [['keldrane', 'x']])
  }
  // Values that are no text written in place: refused, whichever file holds them.
  for (const name of readable) {
    const object = seen.reads.get(name).object
    const notText = leaves(object).find((l) => typeof l.value !== 'string' && !(isPlainObject(l.value)))
    if (notText) refuse(`${project} ${name} edit a ${Array.isArray(notText.value) ? 'list' : typeof notText.value}`,
      path.join(folder, name), 'edit', [[pathText(notText.path), 'x']])
  }
}

// The same writes on a copy of one file with CRLF line ends.
async function crlfRoundTrip (project, folder, seen, source) {
  const name = seen.languages.find((n) => n !== source && seen.reads.get(n).object)
  if (!name) return
  const copyFolder = path.join(work, `${project}-crlf`)
  mkdirSync(copyFolder, { recursive: true })
  const file = path.join(copyFolder, name)
  writeFileSync(file, readFileSync(path.join(here, project, 'locale', name), 'utf8').replace(/\r?\n/g, '\r\n'))
  const read = await nodeRead(file)
  if (!expect(!read.error, `${project} ${name} crlf`, `node cannot read the CRLF copy: ${read.error}`)) return
  const sourceLeaves = leaves(seen.reads.get(source).object)
  const missing = sourceLeaves.filter((leaf) => typeof leaf.value === 'string' && !valueAt(read.object, leaf.path).held)
    .map((leaf) => leaf.path)
  await addMembers(`${project} ${name} (crlf) add`, file, membersToAdd(read.object, missing))
  const leaf = editableLeaf(read.object)
  if (leaf) await editValue(`${project} ${name} (crlf) edit`, file, leaf.path, TEXT)
}

// After the writes, the folder's check finds the added keys where node finds them.
async function checkAfterWrites (project, folder) {
  const seen = await readFolder(folder)
  const source = defaultSource(seen.languages)
  const report = JSON.parse(check(folder, null).stdout)
  compareReport(`${project} check after writes`, report, expectedReport(seen, source), seen)
}

// Every text of every file replaced, each by a write of its own, on a fresh copy of the folder.
// A text may be refused only where one literal stands for several members (a const that
// several values name), which node shows as the same text at several paths.
async function editEveryText (project, seen) {
  const folder = freshCopy(project, 'every-edit')
  let edited = 0
  let refused = 0
  for (const name of seen.languages.filter((n) => seen.reads.get(n).object)) {
    const where = `${project} ${name} every text edited`
    const file = path.join(folder, name)
    const before = readFileSync(file, 'utf8')
    const texts = leaves(seen.reads.get(name).object).filter((leaf) => typeof leaf.value === 'string')
    const counts = new Map()
    for (const leaf of texts) counts.set(leaf.value, (counts.get(leaf.value) ?? 0) + 1)
    const result = run(writer, ['edit', file, ...texts.flatMap((leaf, k) => [pathText(leaf.path), `${TEXT} #${k}`])])
    const lines = result.stdout.split('\n').slice(0, texts.length)
    const intended = []
    texts.forEach((leaf, k) => {
      if (lines[k] === 'ok') {
        intended.push([leaf.path, `${TEXT} #${k}`])
        edited++
      } else {
        refused++
        expect(counts.get(leaf.value) > 1 && /constant/.test(lines[k]), where,
          `${pathText(leaf.path)}: ${lines[k] ?? 'no answer'}${counts.get(leaf.value) > 1 ? '' : `, yet no other member holds ${show(leaf.value)}`}`)
      }
    })
    const after = await verifyWrite(where, file, before, intended)
    if (after === undefined) continue
    const hunks = lineChanges(before, after)
    expect(hunks.every((h) => h.removed.length === h.added.length), where,
      `lines were added or removed: ${show(hunks.filter((h) => h.removed.length !== h.added.length).slice(0, 2))}`)
  }
  console.log(`  ${project}: ${edited} texts edited one by one, ${refused} refused as shared`)
}

// Every text the source has and a file lacks added to it in one write, on a fresh copy of the
// folder; the check then finds no text missing, as node finds none.
async function addEveryMissing (project, seen, source) {
  const folder = freshCopy(project, `every-add-${source}`)
  const sourceLeaves = leaves(seen.reads.get(source).object)
  let added = 0
  for (const name of seen.languages.filter((n) => n !== source && seen.reads.get(n).object)) {
    const where = `${project} ${name} every missing text added`
    const file = path.join(folder, name)
    const object = seen.reads.get(name).object
    const members = sourceLeaves.filter((leaf) => typeof leaf.value === 'string' && !valueAt(object, leaf.path).held)
      .map((leaf, k) => [leaf.path, `${TEXT} #${k}`])
    if (members.length === 0) continue
    const before = readFileSync(file, 'utf8')
    const result = writeFile('add', file, members.map(([segments, text]) => [pathText(segments), text]))
    if (!expect(result.status === 0, where, `refused (${result.status}): ${result.said}`)) continue
    const after = await verifyWrite(where, file, before, members)
    if (after === undefined) continue
    added += members.length
    const removed = lineChanges(before, after).flatMap((h) => h.removed)
    expect(removed.length === 0, where, `existing lines changed: ${show(removed.slice(0, 3))}`)
  }
  const after = await readFolder(folder)
  const report = JSON.parse(check(folder, source).stdout)
  compareReport(`${project} check after every missing text was added`, report, expectedReport(after, source), after)
  for (const file of report.files.filter((f) => f.read === 'object')) {
    const texts = file.missingPaths.filter((segments) => typeof valueAt(seen.reads.get(source).object, segments).value === 'string')
    expect(texts.length === 0, `${project} ${file.name}`, `texts still missing after they were added: ${show(texts)}`)
  }
  console.log(`  ${project}: ${added} texts of ${source} added where missing`)
}

function freshCopy (project, label) {
  const folder = path.join(work, `${project}-${label}`)
  cpSync(path.join(here, project, 'locale'), folder, { recursive: true })
  return folder
}

// ---- 3. Timing.

function timeCheck (folder) {
  check(folder, null)
  const times = []
  for (let i = 0; i < 7; i++) times.push(check(folder, null).ms)
  times.sort((a, b) => a - b)
  return { median: times[3], min: times[0], max: times[6] }
}

// ---- The folders.

const projects = readdirSync(here).filter((entry) => existsSync(path.join(here, entry, 'locale'))).sort()
if (projects.length === 0) {
  console.error(`no language folders under ${here}`)
  process.exit(2)
}
const timings = []
for (const project of projects) {
  console.log(`${project}:`)
  // The language files, with the project's own LICENSE and SOURCE.txt and a folder beside them,
  // none of which is a language file.
  const folder = path.join(work, project)
  cpSync(path.join(here, project, 'locale'), folder, { recursive: true })
  for (const extra of ['LICENSE', 'SOURCE.txt']) {
    if (existsSync(path.join(here, project, extra))) cpSync(path.join(here, project, extra), path.join(folder, extra))
  }
  mkdirSync(path.join(folder, 'en'))
  const { seen, source } = await checkAgainstNode(project, folder)
  const timing = timeCheck(folder)
  timings.push({ project, files: seen.languages.length, timing })
  if (!source || !seen.reads.get(source)?.object) {
    fail(project, `no readable source among ${show(seen.languages)}`)
    continue
  }
  await writeRoundTrip(project, folder, seen, source)
  await crlfRoundTrip(project, folder, seen, source)
  await checkAfterWrites(project, folder)
  await editEveryText(project, seen)
  // From the folder's source, and from its largest file, whose keys the others lack the most.
  await addEveryMissing(project, seen, source)
  const largest = seen.languages.filter((n) => seen.reads.get(n).object)
    .sort((a, b) => leaves(seen.reads.get(b).object).length - leaves(seen.reads.get(a).object).length)[0]
  if (largest !== source) await addEveryMissing(project, seen, largest)
}

console.log('\n`keldrane check --json` as a whole process, median of 7 runs (fastest-slowest):')
for (const { project, files, timing } of timings) {
  console.log(`  ${project.padEnd(12)} ${String(files).padStart(2)} files  ${timing.median.toFixed(1)} ms (${timing.min.toFixed(1)}-${timing.max.toFixed(1)} ms)`)
}
if (failures.length > 0) {
  console.log(`\n${failures.length} failures:`)
  for (const line of failures) console.log(`  ${line}`)
}
if (keep) console.log(`kept ${work}`)
else rmSync(work, { recursive: true, force: true })
console.log(`${passed} passed, ${failed} failed`)
process.exit(failed > 0 ? 1 : 0)
