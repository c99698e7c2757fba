import { forwardRef, memo } from 'react';
import { showOptions, shownChoice, shownCountText } from './tableFilter.js';

// Above the key table: the source file whose leaves are the rows, the search field, the "Show"
// select and how many rows are shown. Drawn again only when one of these changes.
const TableFilterBar = memo(forwardRef(function TableFilterBar({ table, filter, shownCount, onChange, onSource }, searchRef) {
  const onSearchKeyDown = (event) => {
    if (event.key !== 'Escape' || filter.search === '') return;
    event.preventDefault();
    onChange({ ...filter, search: '' });
  };

  return (
    <div className="table-filter">
      {table.languages.length > 0 && (
        <label className="table-filter-field">
          <span>Source</span>
          <select
            className="select select-bordered select-sm"
            value={table.source}
            onChange={(event) => onSource(event.target.value)}
          >
            {table.languages.map((name) => (
              <option key={name} value={name}>
                {name}
              </option>
            ))}
          </select>
        </label>
      )}
      <label className="table-filter-field">
        <span>Search keys</span>
        <input
          ref={searchRef}
          type="search"
          placeholder="Search keys and English texts"
          className="input input-bordered input-sm w-72"
          value={filter.search}
          onChange={(event) => onChange({ ...filter, search: event.target.value })}
          onKeyDown={onSearchKeyDown}
        />
      </label>
      <label className="table-filter-field">
        <span>Show</span>
        <select
          className="select select-bordered select-sm"
          value={shownChoice(table, filter.show)}
          onChange={(event) => onChange({ ...filter, show: event.target.value })}
        >
          {showOptions(table).map(({ value, label }) => (
            <option key={value} value={value}>
              {label}
            </option>
          ))}
        </select>
      </label>
      <p className="table-filter-count" aria-live="polite">
        {shownCountText(shownCount, table.keys.length)}
      </p>
    </div>
  );
}));

export default TableFilterBar;
