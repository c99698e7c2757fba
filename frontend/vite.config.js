import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

// The regular Latin face of Nunito, shipped by the font package; the style sheet
// refers to it through this alias and the build copies it into assets/.
const nunitoRegular = fileURLToPath(
  new URL('./node_modules/@fontsource/nunito/files/nunito-latin-400-normal.woff2', import.meta.url),
);
// The one slice of the colour emoji font that holds the table's marks (U+2705, U+274C, and U+26A0
// for a text with problems) and the error sign of a file that cannot be read (U+26D4), so they
// read alike on every machine, with or without emoji fonts.
const emojiMarks = fileURLToPath(
  new URL('./node_modules/@fontsource/noto-color-emoji/files/noto-color-emoji-2-400-normal.woff2', import.meta.url),
);

// Every emitted file carries eight hex digits of its content hash: the host serves
// the tree as it is and the names change whenever the content does.
function assetFileName({ name = '' }) {
  if (name.startsWith('nunito-')) return 'assets/nunito-v16-latin-regular.[hash:8][extname]';
  if (name.startsWith('noto-color-emoji-')) return 'assets/emoji-marks.[hash:8][extname]';
  return 'assets/[name].[hash:8][extname]';
}

export default defineConfig({
  plugins: [react()],
  resolve: {
    alias: { '@nunito-regular': nunitoRegular, '@emoji-marks': emojiMarks },
  },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    reportCompressedSize: false,
    rollupOptions: {
      output: {
        hashCharacters: 'hex',
        entryFileNames: 'assets/[name].[hash:8].js',
        chunkFileNames: 'assets/[name].[hash:8].js',
        assetFileNames: assetFileName,
      },
    },
  },
  test: {
    environment: 'jsdom',
    include: ['tests/**/*.test.{js,jsx}'],
    setupFiles: ['./tests/setup.js'],
    css: false,
    pool: 'threads',
    poolOptions: { threads: { maxThreads: 2, minThreads: 1 } },
  },
});
