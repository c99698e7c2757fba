// The part of a path after its last "/", or the whole text without one.
export function lastSegment(path) {
  return path.slice(path.lastIndexOf('/') + 1);
}

// The add-translation view's path for a folder: its last segment names it. Trailing slashes are
// not a segment of their own, and the segment is encoded, so "?" or "#" in a folder's name reach
// the view whole; a root folder names itself.
export function addViewPath(folder) {
  const trimmed = folder.replace(/\/+$/, '');
  const segment = lastSegment(trimmed) || folder;
  return `/add-translation/${encodeURIComponent(segment)}`;
}
