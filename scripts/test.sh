#!/usr/bin/env bash
# Runs every suite: host (ctest), page (vitest), end to end. A failing suite does not stop the
# ones after it; the exit status is 1 when any failed.
set -uo pipefail
build=$1
root=$(cd "$(dirname "$0")/.." && pwd)
status=0

echo "== host tests"
ctest --test-dir "$build" --output-on-failure -j 2 || status=1

if [ -f "$root/frontend/package.json" ]; then
  echo "== page tests"
  (cd "$root/frontend" && npx vitest run) || status=1
fi

if [ -f "$root/e2e/package.json" ]; then
  echo "== end-to-end tests"
  (cd "$root/e2e" && KELDRANE_BINARY="$root/$build/keldrane" npm test) || status=1
fi
exit $status
