import { useState } from 'react';
import { useRecoilValue } from 'recoil';
import { langFile } from './atoms.js';
import { englishText, fileHasKey } from './lang.js';
import TranslationModal from './TranslationModal.jsx';

const closedDialog = { isOpen: false, fileLang: 'en_US', key: { keyValue: '', value: '' } };

export default function KeyTable({ lang, keys, onAdd }) {
  const records = useRecoilValue(langFile);
  const [modalInfo, setModalInfo] = useState(closedDialog);

  const openDialog = (fileName, keyValue, value) => {
    setModalInfo({ isOpen: true, fileLang: fileName, key: { keyValue, value } });
  };

  const closeDialog = () => {
    setModalInfo((current) => ({ ...current, isOpen: false, key: { keyValue: '', value: '' } }));
  };

  return (
    <div className="overflow-x-auto dy-table">
      <table className="table table-pin-rows table-pin-cols">
        <thead>
          <tr>
            <th></th>
            <th>KEY</th>
            {lang.map((record, column) => (
              <th key={column} className="whitespace-nowrap">
                {record.FileName}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {Object.entries(keys).map(([key, value], row) => (
            <tr key={key}>
              <th>{row + 1}</th>
              <td>
                <div className="lg:tooltip cursor-pointer" data-tip={englishText(value)}>
                  {key}
                </div>
              </td>
              {lang.map((record, column) => (
                <td key={column} className="whitespace-nowrap">
                  {fileHasKey(records, record.FileName, key) ? (
                    <p className="cursor-default w-fit">{'\u2705'}</p>
                  ) : (
                    <p
                      className="cursor-pointer w-fit"
                      onClick={() => openDialog(record.FileName, key, value)}
                    >
                      {'\u274C'}
                    </p>
                  )}
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
      <TranslationModal modalInfoProp={modalInfo} onClose={closeDialog} onAdd={onAdd} />
    </div>
  );
}
