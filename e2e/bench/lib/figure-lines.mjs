// The figures a speed tool prints, one a line:
//   <measure> <value> ms   target <t> ms   floor <f> ms   met|missed by N ms   [note]
// read back as data for the summary: { measure, value, target, floor, unit: 'ms', note? }.
const LINE = /^(.+?)\s+(\d+(?:\.\d+)?) ms\s+target\s+(\d+(?:\.\d+)?) ms\s+floor\s+(\d+(?:\.\d+)?) ms\s+(?:met|missed by \d+ ms)(?:\s+(.*))?$/;

export function figuresOf(text) {
  const figures = [];
  for (const line of text.split('\n')) {
    const found = LINE.exec(line.trim());
    if (!found) continue;
    const [, measure, value, target, floor, note] = found;
    const figure = { measure, value: Number(value), target: Number(target), floor: Number(floor), unit: 'ms' };
    if (note) figure.note = note;
    figures.push(figure);
  }
  return figures;
}

// A tool's answer: its text as printed, which a template literal shows as it is, and its figures.
export function toolAnswer(text) {
  return { text, figures: figuresOf(text), toString() { return text; } };
}
