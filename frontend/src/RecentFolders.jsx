// The folders that loaded lately, under the folder field: a click loads one again, the cross
// beside it takes it off the list.
export default function RecentFolders({ folders, onOpen, onForget }) {
  if (!folders || folders.length === 0) return null;
  return (
    <nav aria-label="Recent folders" className="recent-folders">
      <span className="recent-folders-label">Recent folders:</span>
      <ul className="recent-folders-list">
        {folders.map((folder) => (
          <li key={folder} className="recent-folder">
            <button
              type="button"
              className="link link-hover recent-folder-open"
              title={folder}
              aria-label={folder}
              onClick={() => onOpen(folder)}
            >
              {/* Marks of left-to-right text keep the path's slashes in place inside the cut. */}
              {`\u200E${folder}\u200E`}
            </button>
            <button
              type="button"
              className="btn btn-ghost btn-xs recent-folder-forget"
              aria-label={`Remove ${folder} from the recent folders`}
              title="Remove from the recent folders"
              onClick={() => onForget(folder)}
            >
              ✕
            </button>
          </li>
        ))}
      </ul>
    </nav>
  );
}
