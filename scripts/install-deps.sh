#!/usr/bin/env bash
# Installs what building, running and testing Keldrane needs on Debian 12.
# Idempotent: a second run finds everything in place and installs nothing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  nlohmann-json3-dev libgtest-dev libicu-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev
  webkit2gtk-driver xvfb xauth xdotool x11-utils x11-apps imagemagick python3-xlib
  dbus-daemon dbus-session-bus-common at-spi2-core gir1.2-atspi-2.0 python3-gi
  desktop-file-utils appstream dpkg-dev file
)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

source "$(dirname "$0")/debian-packages.sh"
install_missing_packages "${packages[@]}"

# Page dependencies, exactly as locked.
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -f "$root/frontend/package-lock.json" ]; then
  stamp="$root/frontend/node_modules/.lock-stamp"
  if [ ! -f "$stamp" ] || ! cmp -s "$root/frontend/package-lock.json" "$stamp"; then
    (cd "$root/frontend" && npm ci --no-audit --no-fund)
    cp "$root/frontend/package-lock.json" "$stamp"
  fi
fi
# The real-window suites (journeys, benchmark) and their harness: one package.
if [ -f "$root/e2e/package-lock.json" ]; then
  stamp="$root/e2e/node_modules/.lock-stamp"
  if [ ! -f "$stamp" ] || ! cmp -s "$root/e2e/package-lock.json" "$stamp"; then
    (cd "$root/e2e" && npm ci --no-audit --no-fund)
    cp "$root/e2e/package-lock.json" "$stamp"
  fi
fi
