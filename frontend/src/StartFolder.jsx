import { useEffect, useRef } from 'react';
import { useSetRecoilState } from 'recoil';
import { folderPath as folderPathAtom } from './atoms.js';
import { startFolderHandler } from './host.js';
import { useTableLoader } from './tableLoader.jsx';

// Loads the folder given on the command line, once, when the page starts: it shows in the
// folder field as if typed there, and loads as "Add Folder" would.
export default function StartFolder() {
  const setFolderPath = useSetRecoilState(folderPathAtom);
  const loader = useTableLoader();
  const asked = useRef(false);
  useEffect(() => {
    if (asked.current) return;
    asked.current = true;
    startFolderHandler().then(
      (folder) => {
        if (typeof folder !== 'string' || folder === '') return;
        setFolderPath(folder);
        loader.load(folder);
      },
      () => {}, // outside the shell there is no command line
    );
  }, [loader, setFolderPath]);
  return null;
}
