import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import PageRoot from './PageRoot.jsx';
import './index.css';

createRoot(document.getElementById('root')).render(
  <StrictMode>
    <PageRoot />
  </StrictMode>,
);
