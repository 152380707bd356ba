#!/usr/bin/env bash
# Measures key press -> changed pixels in the panel's SDL window under Xvfb: usage:
# bench/key-latency.sh [build-folder]. Sends 40 keys (Down and Up in turn, each when the picture
# has stood still) and prints the median and the worst time.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
[ -x "$build/bench/key-probe" ] || { echo "no $build/bench/key-probe (needs the X11 headers)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/stage/disk" "$work/disk"
rm -f "$work/disk/C/QX2740/inkpc.ini"
printf '[display]\nfrontend = sdl\n[sdl]\nscale = 1\n[sound]\nspeaker = no\n[drive.C]\npath = disk/C\n' \
  > "$work/inkpc.ini"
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
