// The benchmark's table: medians of the measured runs per folder size, beside the targets.

export function median(values) {
  if (values.length === 0 || values.some((v) => v === null || v === undefined)) return null;
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const thousands = (n) => n.toLocaleString('en-US');
export const sizeLabel = ({ name, languages, keys }) => `${name ? `${name} ` : ''}${languages} x ${thousands(keys)}`;

export function ms(value) {
  if (value === null || value === undefined) return 'n/a';
  if (value >= 10000) return `${(value / 1000).toFixed(1)} s`;
  return value < 10 ? `${value.toFixed(1)} ms` : `${Math.round(value)} ms`;
}

const pad = (text, width, right) => (right ? text.padStart(width) : text.padEnd(width));

export function formatTable(header, rows) {
  const widths = header.map((h, i) => Math.max(h.length, ...rows.map((r) => r[i].length)));
  const line = (cells) => cells.map((c, i) => pad(c, widths[i], i > 0)).join(' | ');
  return [line(header), widths.map((w) => '-'.repeat(w)).join('-|-'), ...rows.map(line)].join('\n');
}

// One line per target: the figure measured, and whether it holds.
export function verdict(what, value, limit, { atLeast = false, show = String } = {}) {
  if (value === null || value === undefined) return `${what}: not measured`;
  const holds = atLeast ? value >= limit : value <= limit;
  const relation = atLeast ? '>=' : '<=';
  const by = atLeast ? `${(limit / value).toFixed(1)}x short` : `${show(value - limit)} over`;
  return `${what} ${relation} ${show(limit)}: ${show(value)}, ${holds ? 'met' : `NOT met (${by})`}`;
}
