#!/usr/bin/env bash
# Measures key press -> changed pixels in the panel's SDL window under Xvfb: usage:
# bench/key-latency.sh [build-folder]. Sends 40 keys (Down and Up in turn, each when the picture
# has stood still) and prints the median and the worst time.
set -euo pipefail
source "$(dirname "$0")/window-env.sh" "${1:-build}"
[ -x "$build/bench/key-probe" ] || { echo "no $build/bench/key-probe (needs the X11 headers)"; exit 1; }
cat > "$work/measure.sh" <<'INNER'
INKPC_CONFIG="$1/inkpc.ini" SDL_AUDIODRIVER=dummy "$1/disk/C/QX2740/inkdesk" &
pid=$!
win=$(timeout 20 xdotool search --sync --name '^INKDESK$' | head -n 1)
sleep 2
"$2/bench/key-probe" "$win" 40 Down Up
xdotool key alt+x
wait $pid
INNER
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$work/measure.sh" "$work" "$build"
