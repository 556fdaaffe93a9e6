#!/usr/bin/env bash
# Starts the app. Until its screens exist, it runs headless for a few seconds of frames and
# prints what it loaded.
set -euo pipefail
build=${1:-build}
exec "$build/src/main/tintara" --headless --frames 180
