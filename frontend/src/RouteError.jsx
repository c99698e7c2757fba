import { Link, isRouteErrorResponse, useRouteError } from 'react-router-dom';

// What the window shows at a path the page has no view for, or when a view fails to draw:
// what went wrong, and the way back to the home view, whose table and folder are kept.
export default function RouteError() {
  const error = useRouteError();
  const notFound = isRouteErrorResponse(error) && error.status === 404;
  let detail = '';
  if (isRouteErrorResponse(error)) detail = `${error.status} ${error.statusText}`.trim();
  else if (error instanceof Error) detail = error.message;
  else if (error !== undefined && error !== null) detail = String(error);

  return (
    <div id="RouteError" className="mt-10">
      <h2 className="font-bold text-lg">{notFound ? 'This page does not exist' : 'Something went wrong'}</h2>
      {detail !== '' && <p className="mt-2">{detail}</p>}
      <Link to="/" className="btn btn-outline btn-primary mt-5">
        Back to the home view
      </Link>
    </div>
  );
}
