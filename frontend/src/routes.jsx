import HomeView from './HomeView.jsx';
import AddTranslationView from './AddTranslationView.jsx';

// No route has an error element: unmatched paths and drawing errors get the
// router's default error screen.
export const routes = [
  { path: '/', element: <HomeView /> },
  { path: '/add-translation/:id', element: <AddTranslationView /> },
];
