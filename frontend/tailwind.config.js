import daisyui from 'daisyui';

/** @type {import('tailwindcss').Config} */
export default {
  content: ['./index.html', './src/**/*.{js,jsx}'],
  theme: {
    extend: {},
  },
  plugins: [daisyui],
  daisyui: {
    // "light" is the default on the root element; "dark" takes over while the
    // system prefers a dark appearance. Both are also reachable through data-theme.
    themes: ['light', 'dark'],
    darkTheme: 'dark',
    logs: false,
  },
};
