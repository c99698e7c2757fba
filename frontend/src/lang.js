// The part of a path after its last "/", or the whole text without one.
export function lastSegment(path) {
  return path.slice(path.lastIndexOf('/') + 1);
}
