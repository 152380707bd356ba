#!/usr/bin/env bash
# Runs inside the X server that run.sh started.
set -u
work="$1"
fail() { echo "FAILED: $*"; kill "$pid" 2>/dev/null; exit 1; }
"$work/disk/C/QX2740/inkdesk" 2>"$work/stderr.txt" &
pid=$!
win=$(timeout 20 xdotool search --sync --name '^INKDESK$' | head -n 1) || fail "no window"
[ -n "$win" ] || fail "no window"
sleep 1
# Colour of a pixel of the window (its client area is the 640 x 480 screen at scale 1).
pixel() { import -window "$win" -crop "1x1+$1+$2" txt:- 2>/dev/null | tail -n 1 | grep -o '#[0-9A-F]\{6\}'; }
sunken() { [ "$(pixel 243 $(( $1 + 5 )))" = "#000000" ]; }
shot_until() {  # wait up to 5 s for a condition on the screen
  for _ in $(seq 50); do "$@" && return 0; sleep 0.1; done
  return 1
}
shot_until sunken 100 || fail "button 0 is not current at start"
# No window manager runs under Xvfb: give the window the focus directly.
xdotool windowfocus --sync "$win" 2>/dev/null
xdotool key --window "$win" Down
shot_until sunken 137 || fail "Down did not make button 1 current"
# A click on the third button (Print Cartridge) makes it current without opening its menu.
xdotool mousemove --window "$win" 300 185 click 1
shot_until sunken 174 || fail "the click did not make button 2 current"
# Without --window: the window is gone before the key is released.
xdotool key alt+x
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Alt-X did not end the program"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$work/stderr.txt")"
grep -q ' exit 0$' "$work/trace.txt" || fail "no exit in the trace"
# At most one line, the program's own, however the sound library takes a missing device.
[ "$(grep -c . "$work/stderr.txt")" -le 1 ] && ! grep -qv '^inkdesk: ' "$work/stderr.txt" ||
  fail "stderr: $(cat "$work/stderr.txt")"
echo "PASSED: keys, a click and Alt-X in a real window"
