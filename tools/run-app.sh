#!/usr/bin/env bash
# Starts the app: a window when a display is there, otherwise a short headless run.
set -euo pipefail
build=${1:-build}
app="$build/src/main/tintara"
data=${TINTARA_DATA_DIR:-}
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$app"
fi
echo "No display: running the app headless for a few seconds."
exec "$app" --headless --frames 180
