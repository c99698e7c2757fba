import { RecoilRoot } from 'recoil';
import { RouterProvider } from 'react-router-dom';
import { router } from './router.js';
import Toast from './toast.jsx';

// The one store sits above the router, so the atoms outlive moves between views.
// The toast sits there too, so a message survives the move back home.
export default function PageRoot({ router: pageRouter = router }) {
  return (
    <RecoilRoot>
      <div id="App">
        <RouterProvider router={pageRouter} />
        <Toast />
      </div>
    </RecoilRoot>
  );
}
