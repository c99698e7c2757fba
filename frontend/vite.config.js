import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

// The regular Latin face of Nunito, shipped by the font package; the style sheet
// refers to it through this alias and the build copies it into assets/.
const nunitoRegular = fileURLToPath(
  new URL('./node_modules/@fontsource/nunito/files/nunito-latin-400-normal.woff2', import.meta.url),
);

// Every emitted file carries eight hex digits of its content hash: the host serves
// the tree as it is and the names change whenever the content does.
function assetFileName({ name = '' }) {
  if (name.endsWith('.woff2')) return 'assets/nunito-v16-latin-regular.[hash:8][extname]';
  return 'assets/[name].[hash:8][extname]';
}

export default defineConfig({
  plugins: [react()],
  resolve: {
    alias: { '@nunito-regular': nunitoRegular },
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
