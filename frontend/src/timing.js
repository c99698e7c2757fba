// User Timing entries that the benchmark reads back by name (the latest one wins).

export const now = () => performance.now();

export function measure(name, start, end = now()) {
  try {
    performance.measure(name, { start, end });
  } catch {
    // An engine without measures from times: the figures are only for the benchmark.
  }
}

// Calls `then` once the frame that shows the DOM committed just before has been painted:
// the first animation frame callback runs before that frame's paint, the second after it.
export function afterNextPaint(then) {
  if (typeof requestAnimationFrame !== 'function') {
    setTimeout(then, 0);
    return;
  }
  requestAnimationFrame(() => requestAnimationFrame(then));
}
