#!/usr/bin/env bash
# Starts the app, or says in one line why it cannot open a window here.
set -u
binary=$1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "keldrane: no display (DISPLAY and WAYLAND_DISPLAY are unset); run it from a desktop session or under xvfb-run" >&2
  exit 1
fi
exec "$binary"
