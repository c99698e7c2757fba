// Every user journey of Keldrane in the real window, one test each, one after the other.
// Run with `npm test` (KELDRANE_BINARY names the app binary; default ../build/keldrane).
import { after, before } from 'node:test';
import { BINARY, OUTPUT } from './lib/journey.mjs';
import './journeys/table.mjs';
import './journeys/single.mjs';
import './journeys/all.mjs';
import './journeys/errors.mjs';
import './journeys/first-start.mjs';
import './journeys/concurrent.mjs';
import './journeys/quit.mjs';
import './journeys/folder-shown.mjs';
import './journeys/gaps.mjs';
import './journeys/desktop.mjs';
import './journeys/nested.mjs';
import './journeys/disk-changes.mjs';
import './journeys/undo-loop.mjs';
import './journeys/conflict.mjs';
import './journeys/checks.mjs';
import './journeys/keys.mjs';

const started = Date.now();
before(() => console.log(`end-to-end journeys of ${BINARY}; screenshots in ${OUTPUT}`));
after(() => console.log(`end-to-end suite took ${((Date.now() - started) / 1000).toFixed(1)} s`));
