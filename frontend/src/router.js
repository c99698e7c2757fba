import { createBrowserRouter } from 'react-router-dom';
import { routes } from './routes.jsx';

export const router = createBrowserRouter(routes);
