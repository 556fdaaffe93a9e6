#!/usr/bin/env bash
# A reminder that fell due while the app was closed is shown once, at the next start, by a real
# notification daemon (dunst on a virtual display, on a private session bus). Exit 77 (skipped) when
# the daemon or the display cannot be had.
set -euo pipefail
app=$1
for tool in xvfb-run dbus-run-session dunst dunstctl; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
now=$(date +%s)
cat >"$work/notification_schedule.json" <<JSON
{"Reminders":[{"FireTime":$((now - 60)),"Title":"Tintara","Text":"Due while the app was closed"},
{"FireTime":$((now + 86400)),"Title":"Tintara","Text":"Not due yet"}]}
JSON

cat >"$work/session.sh" <<'SESSION'
set -euo pipefail
app=$1 work=$2
printf '[global]\n    history_length = 20\n' >"$work/dunstrc"
dunst -config "$work/dunstrc" >"$work/dunst.log" 2>&1 &
for _ in $(seq 50); do
  dunstctl count displayed >/dev/null 2>&1 && break
  sleep 0.1
done
dunstctl count displayed >/dev/null 2>&1 || { echo "skipped: the notification daemon did not start"; exit 77; }
run() { SDL_VIDEODRIVER=offscreen "$app" --headless --frames 3 --data-dir "$work/data" >>"$work/app.log" 2>&1; }
mkdir -p "$work/data" && cp "$work/notification_schedule.json" "$work/data/"
run
run # a second start shows nothing more
sleep 0.3
dunstctl close-all
sleep 0.3
dunstctl history >"$work/history.json"
SESSION

set +e
xvfb-run -a dbus-run-session -- bash "$work/session.sh" "$app" "$work"
status=$?
set -e
[ $status -eq 77 ] && exit 77
[ $status -eq 0 ] || { echo "the session failed ($status)"; cat "$work/app.log" "$work/dunst.log" 2>/dev/null; exit 1; }

shown=$(grep -c '"data" : "Due while the app was closed"' "$work/history.json" || true)
early=$(grep -c 'Not due yet' "$work/history.json" || true)
if [ "$shown" -ne 1 ] || [ "$early" -ne 0 ]; then
  echo "expected the due reminder once and nothing else; history:"; cat "$work/history.json"; exit 1
fi
grep -q '"Not due yet"' "$work/data/notification_schedule.json" && { echo "the old schedule was not replaced"; exit 1; }
echo "the due reminder was shown once"
