#!/usr/bin/env bash
# Starts the app in a window. Without a display it plays the demo tour headless instead and
# leaves the tour's screenshots in ./out.
set -euo pipefail
build=${1:-build}
app=$(realpath "$build/src/main/tintara")
tour=$(realpath assets/demo/tour.txt)
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] && "$app" --help >/dev/null; then
    exec "$app" "${@:2}"
fi
mkdir -p out
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
echo "No display found: playing the demo tour headless (assets/demo/tour.txt)."
if ! (cd out && "$app" --headless --tier Medium --script "$tour" --data-dir "$data" 2> tour.log); then
    echo "The tour stopped early; its log is out/tour.log:" >&2
    tail -n 5 out/tour.log >&2
    exit 1
fi
echo "Screenshots of the tour are in $(pwd)/out (its log: out/tour.log):"
ls out/*.png 2>/dev/null | sed 's/^/  /'
