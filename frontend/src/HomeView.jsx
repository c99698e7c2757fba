import { Link } from 'react-router-dom';
import { useRecoilState, useSetRecoilState } from 'recoil';
import {
  folderPath as folderPathAtom,
  langFile as langFileAtom,
  langKey as langKeyAtom,
  loadError as loadErrorAtom,
} from './atoms.js';
import { addFolderHandler, rejectionText } from './host.js';
import { ENGLISH_FILE, getEnglishContent, lastSegment, parseKeys } from './lang.js';
import KeyTable from './KeyTable.jsx';

export default function HomeView() {
  const [langFile, setLangFile] = useRecoilState(langFileAtom);
  const [langKey, setLangKey] = useRecoilState(langKeyAtom);
  const [folderPath, setFolderPath] = useRecoilState(folderPathAtom);
  const [loadError, setLoadError] = useRecoilState(loadErrorAtom);

  // Reads the folder in the input; a failed load keeps the table of the last
  // good one and says why it failed.
  const loadFolder = () => {
    const path = folderPath;
    return addFolderHandler(path).then(
      (records) => {
        let english;
        try {
          english = getEnglishContent(records);
        } catch (error) {
          setLoadError({ path, reason: error.message });
          return;
        }
        let keys;
        try {
          keys = parseKeys(english);
        } catch (error) {
          setLoadError({ path, reason: `${ENGLISH_FILE} could not be read: ${error.message}` });
          return;
        }
        setLangKey(keys);
        setLangFile(records);
        setLoadError(null);
      },
      (reason) => setLoadError({ path, reason: rejectionText(reason) }),
    );
  };

  return (
    <div id="App">
      <p>Home View</p>
      <div className="mt-10">
        <input
          type="text"
          placeholder="Type here the folder path"
          className="input input-bordered w-full max-w-xs mr-5"
          value={folderPath}
          onChange={(event) => setFolderPath(event.target.value)}
        />
        <button className="btn btn-outline btn-primary" onClick={loadFolder}>
          Add Folder
        </button>
      </div>
      {loadError && (
        <div className="mt-5 flex justify-center">
          <div role="alert" className="alert alert-error w-fit">
            <span>
              Could not load the folder &quot;{loadError.path}&quot;: {loadError.reason}
            </span>
          </div>
        </div>
      )}
      <div>
        {langFile.length > 1 && (
          <>
            <KeyTable lang={langFile} keys={langKey} onAdd={loadFolder} />
            <div className="add-translation-button flex absolute bottom-0 w-full p-2 justify-center">
              <Link to={`/add-translation/${lastSegment(folderPath)}`} className="underline cursor-pointer">
                Add new Translation
              </Link>
            </div>
          </>
        )}
      </div>
    </div>
  );
}
