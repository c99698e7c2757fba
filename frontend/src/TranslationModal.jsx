import { useEffect, useRef, useState } from 'react';
import { useRecoilValue } from 'recoil';
import { diskChange as diskChangeAtom } from './atoms.js';
import {
  addSingleTranslationHandler,
  editTranslationHandler,
  markMeantHandler,
  readTranslationHandler,
  rejectionText,
  translationProblemsHandler,
  unmarkMeantHandler,
} from './host.js';
import { placeholderMismatch } from './placeholders.js';
import { cellChecks, isHardProblem, problemText, sourceCode } from './tableModel.js';
import { useModalDialog } from './modalDialog.js';
import { useTableLoader } from './tableLoader.jsx';
import { DECLINED_TEXT, changedText, checkedAgainText, filledText, isWritten, meantText, useShowToast } from './toast.jsx';

// How long typing rests before the host checks the text in the field.
export const CHECK_DELAY_MS = 200;

// How many lines the field shows: enough for the text (or the English text it translates),
// counting a long line as the lines it wraps to, within bounds.
const WRAP_AT = 60;
function fieldRows(...texts) {
  let most = 0;
  for (const text of texts) {
    let rows = 0;
    for (const line of text.split('\n')) rows += Math.max(1, Math.ceil(line.length / WRAP_AT));
    most = Math.max(most, rows);
  }
  return Math.min(14, Math.max(3, most));
}

function PlaceholderWarning({ english, translation }) {
  const { missing, extra } = placeholderMismatch(english, translation);
  if (missing.length === 0 && extra.length === 0) return null;
  return (
    <div className="translation-warning" aria-live="polite">
      <p className="font-bold">Check the placeholders (saving is still possible):</p>
      {missing.length > 0 && <p>Missing from the translation: {missing.join(' ')}</p>}
      {extra.length > 0 && <p>Not in the English text: {extra.join(' ')}</p>}
    </div>
  );
}

// The host's checks of a text, as the page keeps them; an answer of another shape has no problem.
function checksOf(answer) {
  const problems = Array.isArray(answer?.problems)
    ? answer.problems
        .filter((problem) => problem !== null && typeof problem === 'object' && typeof problem.kind === 'string' && typeof problem.reason === 'string')
        .map(({ kind, reason }) => ({ kind, reason }))
    : [];
  return { problems, meant: answer?.meant === true };
}

// The host's checks of the text in the field, asked once typing rests: { text, problems, meant }
// for the last text asked, or null before its first answer. An answer to an older text than the
// one asked last is dropped, and a failed check leaves the last answer as it was.
function useLiveChecks({ filePath, source, key, text, asking }) {
  const [answer, setAnswer] = useState(null);
  const asked = useRef(0);
  useEffect(() => {
    const ticket = ++asked.current;
    if (!asking) return undefined;
    const timer = setTimeout(() => {
      translationProblemsHandler(filePath, source, key, text).then(
        (found) => {
          if (ticket === asked.current) setAnswer({ text, ...checksOf(found) });
        },
        () => {},
      );
    }, CHECK_DELAY_MS);
    return () => clearTimeout(timer);
  }, [filePath, source, key, text, asking]);
  // A box that closed takes no answer.
  useEffect(() => () => void ++asked.current, []);
  return answer;
}

// Above the field: what is wrong with the file's text (`saved`) or with the text typed, and the
// mark of a text meant to read as the source does.
function TextChecks({ checks, saved, sourceName, busy, onMark }) {
  if (checks === null) return null;
  const { problems, meant } = checks;
  const meantNote = saved && meant && (
    <div className="translation-checks translation-meant" aria-live="polite">
      <p>Marked as meant to read the same as {sourceName}</p>
      <button type="button" className="btn btn-sm" disabled={busy} onClick={() => onMark(false)}>
        Check again
      </button>
    </div>
  );
  if (problems.length === 0) {
    if (saved) return meantNote || null;
    return (
      <p className="translation-checks translation-checks-none" aria-live="polite">
        The text as typed has no problem.
      </p>
    );
  }
  return (
    <>
      <div className="translation-checks" aria-live="polite">
        <p className="font-bold">{saved ? 'This text has problems:' : 'The text as typed would have problems:'}</p>
        <ul className="translation-problems">
          {problems.map((problem, i) => (
            <li key={i} className={isHardProblem(problem) ? 'translation-problem-hard' : 'translation-problem-soft'}>
              {problemText(problem)}
            </li>
          ))}
        </ul>
        {saved && !meant && problems.some((problem) => problem.kind === 'identical') && (
          <button type="button" className="btn btn-sm" disabled={busy} onClick={() => onMark(true)}>
            Mark as meant
          </button>
        )}
      </div>
      {meantNote}
    </>
  );
}

// Whether a change on disk touched the file of a column: the file itself, or one in the
// column's folder of a folder per language.
const touches = (names, fileName) => names.some((name) => name === '' || name === fileName || name.startsWith(`${fileName}/`));

// What the box says when its key's value changed on disk while it was open.
export function changedOnDiskText(fileName, mode, value) {
  if (value === null) return `${fileName} changed on disk: it no longer holds this key as a text.`;
  return mode === 'add'
    ? `${fileName} changed on disk: it now holds this key, as "${value}".`
    : `${fileName} changed on disk: this text now reads "${value}".`;
}

// Looks again at the box's value when its file changes on disk, and answers what it now holds
// where that differs from what the box started from: { value } (null when it holds no text).
function useValueOnDisk({ folder, fileName, filePath, key, mode, current }) {
  const change = useRecoilValue(diskChangeAtom);
  const [onDisk, setOnDisk] = useState(null);
  const seen = useRef(change?.id ?? 0);
  useEffect(() => {
    if (!change || change.id === seen.current) return undefined;
    seen.current = change.id;
    if (change.folder !== folder || !touches(change.names, fileName) || current.state !== 'ready') return undefined;
    let live = true;
    const started = current.value;
    readTranslationHandler(filePath, key).then(
      (answer) => {
        if (!live) return;
        const value = answer && typeof answer.value === 'string' ? answer.value : null;
        const differs = mode === 'add' ? value !== null : value !== started;
        setOnDisk(differs ? { value } : null);
      },
      () => {},
    );
    return () => {
      live = false;
    };
  }, [change, folder, fileName, filePath, key, mode, current]);
  return [onDisk, () => setOnDisk(null)];
}

// The box of one request. It lives as long as its request, so its field starts empty for each
// new key (or with the file's current text, to change it).
function TranslationBox({ request, table, onClose, onWritten, cancelRef }) {
  const { mode, fileName, key, english } = request;
  const { folder, source } = table;
  const filePath = `${folder}/${fileName}`;
  const showToast = useShowToast();
  const loader = useTableLoader();
  const fieldRef = useRef(null);
  const [text, setText] = useState('');
  // The file's text for the key: 'ready' (with `value`, what a change starts from), 'reading',
  // 'fixed' (shown, not editable: `text` and `reason`) or 'failed' (`reason`).
  const [current, setCurrent] = useState(mode === 'add' ? { state: 'ready', value: '' } : { state: 'reading' });
  // A write is out: the host's confirmation dialog is open. Nothing can start another.
  const [pending, setPending] = useState(false);
  const [onDisk, clearOnDisk] = useValueOnDisk({ folder, fileName, filePath, key, mode, current });
  // The text on disk becomes what the change starts from: the host then writes over it.
  const takeOnDisk = () => {
    setCurrent({ state: 'ready', value: onDisk.value });
    setText(onDisk.value);
    clearOnDisk();
  };

  useEffect(() => {
    if (mode !== 'edit') return undefined;
    let live = true;
    readTranslationHandler(filePath, key).then(
      (answer) => {
        if (!live) return;
        if (answer && typeof answer.value === 'string') {
          setCurrent({ state: 'ready', value: answer.value });
          setText(answer.value);
        } else if (answer && typeof answer.reason === 'string') {
          setCurrent({ state: 'fixed', text: String(answer.text ?? ''), reason: answer.reason });
        } else {
          setCurrent({ state: 'failed', reason: 'the host answered no value' });
        }
      },
      (reason) => live && setCurrent({ state: 'failed', reason: rejectionText(reason) }),
    );
    return () => {
      live = false;
    };
  }, [mode, filePath, key]);

  // The field takes the keyboard as soon as it can be typed in, the cursor after its text.
  useEffect(() => {
    const field = fieldRef.current;
    if (current.state !== 'ready' || !field) return;
    field.focus();
    field.setSelectionRange(field.value.length, field.value.length);
  }, [current.state]);

  const canSave = current.state === 'ready' && !pending && text !== '' && (mode === 'add' || text !== current.value);

  // The file's own text is checked in the table already; a text typed is checked as it is typed.
  const saved = mode === 'edit' && current.state === 'ready' && text === current.value;
  const live = useLiveChecks({ filePath, source, key, text, asking: current.state === 'ready' && !saved && text !== '' });
  let checks = null;
  if (saved) checks = cellChecks(table, fileName, key);
  else if (live !== null && text !== '') checks = live;
  // The page's own look at the placeholders answers at once, until the host has checked this
  // very text: its list says all of it.
  const hostChecked = saved || (live !== null && live.text === text);
  // The checks of a written text: those already asked for when typing rested on it.
  const writtenChecks = (written) => {
    const asked = live !== null && live.text === written ? Promise.resolve(live) : translationProblemsHandler(filePath, source, key, written).then(checksOf);
    // Meant reads the same as the source, on purpose: another text is no longer that.
    return asked.then(({ problems, meant }) => ({ problems, meant: meant && written === english }));
  };

  // `next`: once written, the box goes on to the column's next gap.
  const save = ({ next = false } = {}) => {
    if (!canSave) return;
    setPending(true);
    // A change carries the text it changes, so that one made elsewhere meanwhile is not overwritten.
    const write =
      mode === 'add' ? addSingleTranslationHandler(text, filePath, key) : editTranslationHandler(text, filePath, key, current.value);
    write.then(
      (message) => {
        showToast(message, {
          undoFolder: folder,
          written: mode === 'add' ? filledText(key, fileName) : changedText(key, fileName),
        });
        if (isWritten(message)) {
          onWritten({ fileName, key });
          loader.applyWrite(folder, { fileName, key, value: mode === 'edit' ? text : null, checks: writtenChecks(text) });
          onClose({ next });
          return;
        }
        if (message !== DECLINED_TEXT) {
          // A refusal may say that the table is out of date (another window wrote the key).
          loader.refresh(folder);
        }
        onClose();
      },
      (reason) => {
        setPending(false);
        showToast(rejectionText(reason), { kind: 'error' });
      },
    );
  };

  // Marks the file's text as meant to read as the source does (`meant`), or takes the mark off;
  // the host asks first, and writes the mark into the folder.
  const mark = (meant) => {
    if (pending) return;
    setPending(true);
    const done = meant ? meantText(key, fileName) : checkedAgainText(key, fileName);
    (meant ? markMeantHandler(filePath, key) : unmarkMeantHandler(filePath, key)).then(
      (message) => {
        if (message === done) {
          showToast(message, { undoFolder: folder, undoable: true, kind: 'success' });
          onWritten({ fileName, key });
        } else {
          showToast(message, message === DECLINED_TEXT ? {} : { kind: 'error' });
        }
        if (message !== DECLINED_TEXT) loader.refresh(folder);
        onClose();
      },
      (reason) => {
        setPending(false);
        showToast(rejectionText(reason), { kind: 'error' });
      },
    );
  };

  const cancel = () => {
    if (!pending) onClose();
  };
  cancelRef.current = cancel;

  const onFieldKeyDown = (event) => {
    if (event.key !== 'Enter' || event.shiftKey || event.altKey || event.nativeEvent.isComposing) return;
    event.preventDefault();
    save({ next: event.ctrlKey || event.metaKey });
  };

  const onBoxKeyDown = (event) => {
    if (event.key !== 'Escape') return;
    event.preventDefault();
    event.stopPropagation();
    cancel();
  };

  let body;
  if (current.state === 'reading') {
    body = <p className="translation-note">Reading the current text of {fileName}…</p>;
  } else if (current.state === 'fixed') {
    body = (
      <>
        <p className="translation-note">This value cannot be changed here: {current.reason}</p>
        {current.text !== '' && <pre className="translation-current">{current.text}</pre>}
      </>
    );
  } else if (current.state === 'failed') {
    body = <p className="translation-note text-error">The current text could not be read: {current.reason}</p>;
  } else {
    body = (
      <>
        <TextChecks checks={checks} saved={saved} sourceName={sourceCode(table)} busy={pending} onMark={mark} />
        <textarea
          ref={fieldRef}
          aria-label="Translation"
          className="textarea textarea-bordered w-full translation-field"
          rows={fieldRows(text, english)}
          value={text}
          readOnly={pending}
          onChange={(event) => setText(event.target.value)}
          onKeyDown={onFieldKeyDown}
        />
        <p className="translation-hint">
          Enter saves, Ctrl+Enter saves and goes on to the next gap of the column, Shift+Enter starts a new line, Escape closes.
        </p>
        {text !== '' && !hostChecked && <PlaceholderWarning english={english} translation={text} />}
        {onDisk && (
          <div className="translation-warning disk-changed" aria-live="polite">
            <p>{changedOnDiskText(fileName, mode, onDisk.value)}</p>
            {mode === 'edit' && onDisk.value !== null && (
              <button type="button" className="btn btn-sm" onClick={takeOnDisk}>
                Use the new text
              </button>
            )}
          </div>
        )}
      </>
    );
  }

  const editable = current.state === 'ready' || current.state === 'reading';
  return (
    <div className="modal-box translation-box" onKeyDown={onBoxKeyDown}>
      <h3 className="font-bold text-lg">{key}</h3>
      <p>
        {mode === 'add'
          ? `Would you like to provide a translation for this key in the ${fileName} file ?`
          : `Would you like to change the translation of this key in the ${fileName} file ?`}
      </p>
      <p className="py-4">
        English Translation is: <span className="font-bold translation-english">{english}</span>
      </p>
      {body}
      {pending && <p className="translation-note">Waiting for your answer in the confirmation window…</p>}
      <div className="modal-action justify-center">
        {editable && (
          <button type="button" className="btn mr-5" disabled={!canSave} onClick={() => save()}>
            {mode === 'add' ? 'Add' : 'Save'}
          </button>
        )}
        <button type="button" className="btn" disabled={pending} onClick={cancel}>
          Cancel
        </button>
      </div>
    </div>
  );
}

// The fill and change box of a cell. Its controls exist only while it is open, so nothing of a
// closed box can be reached with Tab or pressed.
export default function TranslationModal({ request, table, onClose, onWritten }) {
  const { dialogRef, cancelRef, onCancel } = useModalDialog(request);

  return (
    <div className="overflow-x-auto">
      <dialog id="my_modal_1" className="modal" ref={dialogRef} onCancel={onCancel}>
        {request && (
          <TranslationBox
            key={request.id}
            request={request}
            table={table}
            onClose={onClose}
            onWritten={onWritten}
            cancelRef={cancelRef}
          />
        )}
      </dialog>
    </div>
  );
}
