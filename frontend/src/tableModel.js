// The host's answer for a folder's key table, in the form the table draws from.
//
// The answer: { keys, texts, files }, keys and texts one per row (the English file's keys in
// its own member order and their English texts), files one per folder entry in the host's
// order, each { name, read: 'object' | 'text', reason?, missing: ascending row indexes }.

function fault(what) {
  return new Error(`the host answered a key table that ${what}`);
}

const isText = (value) => typeof value === 'string';

// Each file gets `lacks`, 1 at each row its file lacks, so a cell is one look-up.
export function tableFromAnswer(answer) {
  if (answer === null || typeof answer !== 'object') throw fault('is not an object');
  const { keys, texts, files } = answer;
  if (!Array.isArray(keys) || !keys.every(isText)) throw fault('has no list of keys');
  if (!Array.isArray(texts) || texts.length !== keys.length || !texts.every(isText)) {
    throw fault('has no English text for each key');
  }
  if (!Array.isArray(files)) throw fault('has no list of files');
  const rows = keys.length;
  return {
    keys,
    texts,
    files: files.map((file) => {
      if (file === null || typeof file !== 'object' || !isText(file.name) || !Array.isArray(file.missing)) {
        throw fault('has a file without a name or without its missing rows');
      }
      const lacks = new Uint8Array(rows);
      let count = 0;
      for (const row of file.missing) {
        if (!Number.isInteger(row) || row < 0 || row >= rows) throw fault(`names a row ${row} it does not have`);
        if (lacks[row] === 0) count++;
        lacks[row] = 1;
      }
      const readAsText = file.read === 'text';
      return { name: file.name, readAsText, reason: readAsText ? String(file.reason ?? '') : '', lacks, missingCount: count };
    }),
  };
}

// What a header cell says beneath the file's name.
export function missingText(count) {
  return count === 0 ? 'complete' : `${count} missing`;
}

// The table after `fileName` gained `key`, as a load of the written file would show it: that
// file's cell turns present and its count drops. The same table when it has no such file, key or
// gap (a write into another folder, or one already shown).
export function withKeyWritten(table, fileName, key) {
  const column = table.files.findIndex((file) => file.name === fileName);
  const row = table.keys.indexOf(key);
  if (column < 0 || row < 0 || table.files[column].lacks[row] !== 1) return table;
  const files = table.files.slice();
  const lacks = files[column].lacks.slice();
  lacks[row] = 0;
  files[column] = { ...files[column], lacks, missingCount: files[column].missingCount - 1 };
  return { ...table, files };
}

// The table after the English text of `key` became `text`.
export function withEnglishText(table, key, text) {
  const row = table.keys.indexOf(key);
  if (row < 0 || table.texts[row] === text) return table;
  const texts = table.texts.slice();
  texts[row] = text;
  return { ...table, texts };
}
