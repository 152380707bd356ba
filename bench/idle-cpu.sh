#!/usr/bin/env bash
# Measures the CPU the idle panel takes in its SDL window under Xvfb: usage: bench/idle-cpu.sh
# [build-folder]. Prints the share of one core over 10 seconds after a 3-second start.
set -euo pipefail
source "$(dirname "$0")/window-env.sh" "${1:-build}"
cat > "$work/measure.sh" <<'INNER'
INKPC_CONFIG="$1/inkpc.ini" SDL_AUDIODRIVER=dummy "$1/disk/C/QX2740/inkdesk" &
pid=$!
sleep 3
t0=$(awk '{print $14+$15}' /proc/$pid/stat)
sleep 10
t1=$(awk '{print $14+$15}' /proc/$pid/stat)
awk -v t="$((t1 - t0))" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "idle panel: %.1f %% of a core\n", 100 * t / hz / 10 }'
xdotool key alt+x
wait $pid
INNER
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$work/measure.sh" "$work"
