import HomeView from './HomeView.jsx';
import AddTranslationView from './AddTranslationView.jsx';
import RouteError from './RouteError.jsx';

// One parent route holds the error screen, so an unknown path and a view that fails to draw
// both show it, with the way back home.
export const routes = [
  {
    path: '/',
    errorElement: <RouteError />,
    children: [
      { index: true, element: <HomeView /> },
      { path: 'add-translation/:id', element: <AddTranslationView /> },
    ],
  },
];
