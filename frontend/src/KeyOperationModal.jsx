import { useEffect, useId, useRef, useState } from 'react';
import { keyOperationHandler, previewKeyOperationHandler, rejectionText } from './host.js';
import {
  DELETE,
  MOVE,
  RENAME,
  isOperationDone,
  moveTargets,
  operationCountsText,
  operationOf,
  operationTitle,
  previewFromAnswer,
} from './keyOperations.js';
import { useModalDialog } from './modalDialog.js';
import { useTableLoader } from './tableLoader.jsx';
import { DECLINED_TEXT, useShowToast } from './toast.jsx';

// Files whose changes show unfolded; the others are folded under their names, so that a preview
// of dozens of files stays short to read.
export const OPEN_FILES = 3;
// Keys named in the box above the preview; more are counted.
const LISTED_KEYS = 12;

const sameOperation = (a, b) => a !== null && b !== null && JSON.stringify(a) === JSON.stringify(b);

// One file's changes, as a short diff: each removed line with its number in the file as it is,
// each added line with its number in the file as it will be.
function FileChanges({ file, open }) {
  const removed = file.lines.filter((line) => line.change === '-').length;
  const added = file.lines.length - removed;
  return (
    <details className="key-op-file" open={open}>
      <summary>
        <span className="key-op-file-name">{file.name}</span>
        <span className="key-op-file-count">
          <span className="key-op-sign-removed">-{removed}</span> <span className="key-op-sign-added">+{added}</span>
        </span>
      </summary>
      <div role="list" aria-label={`Changes in ${file.name}`} className="key-op-diff">
        {file.lines.map((line, index) => {
          const isRemoved = line.change === '-';
          return (
            <div key={index} role="listitem" className={isRemoved ? 'key-op-line key-op-removed' : 'key-op-line key-op-added'}>
              <span className="key-op-number">{isRemoved ? line.line : ''}</span>
              <span className="key-op-number">{isRemoved ? '' : line.line}</span>
              <span className="key-op-change" aria-hidden="true">
                {line.change}
              </span>
              <span className="key-op-text">
                <span className="sr-only">{isRemoved ? `removed at line ${line.line}: ` : `added at line ${line.line}: `}</span>
                {line.text}
              </span>
            </div>
          );
        })}
      </div>
    </details>
  );
}

function Preview({ preview }) {
  return (
    <div className="key-op-preview">
      {preview.question !== '' && <p className="key-op-question">{preview.question}</p>}
      <p className="key-op-counts">{operationCountsText(preview.fileCount, preview.keyCount)}</p>
      <div className="key-op-files">
        {preview.files.map((file, index) => (
          <FileChanges key={file.name} file={file} open={index < OPEN_FILES} />
        ))}
      </div>
    </div>
  );
}

// What the box acts on when it is more than one key: their paths, the first few.
function KeyList({ keys }) {
  if (keys.length < 2) return null;
  const more = keys.length - LISTED_KEYS;
  return (
    <ul className="key-op-keys" aria-label="Keys">
      {keys.slice(0, LISTED_KEYS).map((key) => (
        <li key={key}>{key}</li>
      ))}
      {more > 0 && <li className="key-op-more">and {more.toLocaleString('en-US')} more</li>}
    </ul>
  );
}

// The box of one request ({ op, keys, section }): the field of a rename or a move, the host's
// preview of what every file would lose and gain, and Apply. It lives as long as its request.
function OperationBox({ request, table, sections, onClose, onDone, cancelRef }) {
  const { op, keys } = request;
  const { folder } = table;
  const showToast = useShowToast();
  const loader = useTableLoader();
  const fieldRef = useRef(null);
  const listId = useId();
  const [text, setText] = useState(op === RENAME ? keys[0] : '');
  // The last preview asked for: { operation, state: 'asking' | 'shown' | 'refused', preview, reason }.
  const [previewed, setPreviewed] = useState(null);
  // The operation is out: the host's confirmation dialog is open. Nothing can start another.
  const [applying, setApplying] = useState(false);
  const asked = useRef(0);

  const operation = operationOf(request, text);
  const current = previewed !== null && sameOperation(previewed.operation, operation) ? previewed : null;
  const canPreview = operation !== null && !applying && current?.state !== 'asking';
  const canApply = current?.state === 'shown' && !applying;

  const preview = () => {
    if (!canPreview) return;
    const ticket = ++asked.current;
    const asking = operation;
    setPreviewed({ operation: asking, state: 'asking' });
    previewKeyOperationHandler(folder, asking).then(
      (answer) => {
        if (ticket !== asked.current) return;
        try {
          setPreviewed({ operation: asking, state: 'shown', preview: previewFromAnswer(answer) });
        } catch (error) {
          setPreviewed({ operation: asking, state: 'refused', reason: error.message });
        }
      },
      (reason) => {
        if (ticket === asked.current) setPreviewed({ operation: asking, state: 'refused', reason: rejectionText(reason) });
      },
    );
  };

  // A delete asks nothing: its preview comes at once.
  useEffect(() => {
    if (op === DELETE) preview();
  }, []); // eslint-disable-line react-hooks/exhaustive-deps

  // A box that closed takes no answer.
  useEffect(() => () => void ++asked.current, []);

  // The field takes the keyboard with its text selected, to be typed over or changed; a delete's
  // box takes it itself, so that Escape closes it and Tab reaches its buttons.
  const boxRef = useRef(null);
  useEffect(() => {
    const field = fieldRef.current;
    if (!field) {
      boxRef.current?.focus();
      return;
    }
    field.focus();
    field.select();
  }, []);

  const apply = () => {
    if (!canApply) return;
    setApplying(true);
    const done = current.operation;
    keyOperationHandler(folder, done, current.preview.previewed).then(
      (message) => {
        if (isOperationDone(message)) {
          showToast(message, { undoFolder: folder, undoable: true, kind: 'success' });
          loader.refresh(folder);
          onDone(done);
          onClose();
          return;
        }
        if (message === DECLINED_TEXT) {
          showToast(message);
          onClose();
          return;
        }
        // A refusal may say that the files changed since the preview: the table is read again,
        // and the box stays for another preview.
        showToast(typeof message === 'string' && message !== '' ? message : 'Error: the host gave no answer', { kind: 'error' });
        loader.refresh(folder);
        setApplying(false);
        setPreviewed(null);
      },
      (reason) => {
        showToast(rejectionText(reason), { kind: 'error' });
        setApplying(false);
      },
    );
  };

  const cancel = () => {
    if (!applying) onClose();
  };
  cancelRef.current = cancel;

  const onFieldKeyDown = (event) => {
    if (event.key !== 'Enter' || event.nativeEvent.isComposing) return;
    event.preventDefault();
    if (canApply) apply();
    else preview();
  };

  const onBoxKeyDown = (event) => {
    if (event.key !== 'Escape') return;
    event.preventDefault();
    event.stopPropagation();
    cancel();
  };

  return (
    <div ref={boxRef} tabIndex={-1} className="modal-box key-op-box" onKeyDown={onBoxKeyDown}>
      <h3 className="font-bold text-lg">{operationTitle(request)}</h3>
      <KeyList keys={keys} />
      {op === RENAME && (
        <label className="key-op-field">
          <span>{request.section ? 'New path of the section' : 'New path'}</span>
          <input
            ref={fieldRef}
            type="text"
            className="input input-bordered input-sm w-full font-mono"
            value={text}
            readOnly={applying}
            spellCheck={false}
            onChange={(event) => setText(event.target.value)}
            onKeyDown={onFieldKeyDown}
          />
        </label>
      )}
      {op === MOVE && (
        <label className="key-op-field">
          <span>Into section</span>
          <input
            ref={fieldRef}
            type="text"
            list={listId}
            className="input input-bordered input-sm w-full font-mono"
            value={text}
            readOnly={applying}
            spellCheck={false}
            placeholder="A section's path, or (top level)"
            onChange={(event) => setText(event.target.value)}
            onKeyDown={onFieldKeyDown}
          />
          <datalist id={listId}>
            {moveTargets(sections).map((target) => (
              <option key={target} value={target} />
            ))}
          </datalist>
        </label>
      )}
      {current?.state === 'asking' && <p className="translation-note">Working out what changes in each file…</p>}
      {current?.state === 'refused' && (
        <p role="alert" className="key-op-refusal">
          {current.reason}
        </p>
      )}
      {current?.state === 'shown' && <Preview preview={current.preview} />}
      {applying && <p className="translation-note">Waiting for your answer in the confirmation window…</p>}
      <div className="modal-action justify-center">
        {(op !== DELETE || current === null || current.state === 'refused') && (
          <button type="button" className="btn" disabled={!canPreview} onClick={preview}>
            Preview
          </button>
        )}
        <button type="button" className={`btn ${op === DELETE ? 'btn-error' : 'btn-primary'}`} disabled={!canApply} onClick={apply}>
          Apply
        </button>
        <button type="button" className="btn" disabled={applying} onClick={cancel}>
          Cancel
        </button>
      </div>
    </div>
  );
}

// The box of a rename, move or delete of keys. Its controls exist only while it is open.
// `onDone(operation)` hears of an operation that happened.
export default function KeyOperationModal({ request, table, sections, onClose, onDone }) {
  const { dialogRef, cancelRef, onCancel } = useModalDialog(request);

  return (
    <dialog id="key_operation_modal" className="modal" ref={dialogRef} onCancel={onCancel} aria-label={request ? operationTitle(request) : undefined}>
      {request && (
        <OperationBox
          key={request.id}
          request={request}
          table={table}
          sections={sections}
          onClose={onClose}
          onDone={onDone}
          cancelRef={cancelRef}
        />
      )}
    </dialog>
  );
}
