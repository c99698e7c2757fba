// The benchmark's last table: every figure that has a target, from this one run, beside its
// target and the machine's floor for the same work, so that a regression shows as a changed
// verdict. A figure is { measure, value, target, floor, unit, note }; `floor` and `note` may be
// absent, `unit` is 'ms', 'MB' or 'x' (a ratio).
import { formatTable, ms } from './report.mjs';

const show = (value, unit) => {
  if (value === null || value === undefined || Number.isNaN(value)) return 'n/a';
  if (unit === 'MB') return `${value.toFixed(0)} MB`;
  if (unit === 'x') return `${value.toFixed(2)}x`;
  return ms(value);
};

export function verdictOf({ value, target, unit }) {
  if (value === null || value === undefined || Number.isNaN(value)) return 'not measured';
  if (value <= target) return 'met';
  return `missed by ${show(value - target, unit)}`;
}

export function formatSummary(figures) {
  const header = ['measure', 'this run', 'target', 'floor', ''];
  const rows = figures.map((f) => [f.measure, show(f.value, f.unit), show(f.target, f.unit),
    f.floor === undefined ? '-' : show(f.floor, f.floor_unit ?? f.unit), verdictOf(f)]);
  const lines = ['', 'Targets of this run, each beside the floor of the same work on this machine:', '', formatTable(header, rows)];
  const notes = figures.filter((f) => f.note).map((f) => `  ${f.measure}: ${f.note}`);
  if (notes.length) lines.push('', ...notes);
  return lines.join('\n');
}
