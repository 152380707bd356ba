#!/usr/bin/env bash
# Runs inside the X server that run.sh started.
set -u
work="$1"
fail() { echo "FAILED: $*"; kill "$pid" 2>/dev/null; exit 1; }
"$work/disk/C/QX2740/inkdesk" --verbose 2>"$work/stderr.txt" &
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
# "p" opens the Printer Settings menu with its first row current (a raised box in the column).
row0_current() { [ "$(pixel 443 102)" = "#FFFFFF" ]; }
xdotool key --window "$win" p
shot_until row0_current || fail "p did not open the Printer Settings menu"
sunken 100 && fail "the menu's button shows the current look instead of the open one"
# A click on the Print Quality row opens its list: a white field beside the column and the
# current value's raised box.
list_open() { [ "$(pixel 602 150)" = "#FFFFFF" ] && [ "$(pixel 600 154)" = "#000000" ]; }
list_gone() { [ "$(pixel 602 150)" != "#FFFFFF" ]; }
xdotool mousemove --window "$win" 500 133 click 1
shot_until list_open || fail "the click on Print Quality did not open its list"
xdotool key --window "$win" Escape
shot_until list_gone || fail "Esc did not close the list"
xdotool key --window "$win" Escape
shot_until sunken 100 || fail "Esc did not close the menu"
# Without --window: the window is gone before the key is released.
xdotool key alt+x
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Alt-X did not end the program"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$work/stderr.txt")"
grep -q ' exit 0$' "$work/trace.txt" || fail "no exit in the trace"
# At most one line, the program's own, however the sound library takes a missing device: with
# --verbose, the note that the tones are silent.
[ "$(grep -c . "$work/stderr.txt")" -le 1 ] && ! grep -qv '^inkdesk: ' "$work/stderr.txt" ||
  fail "stderr: $(cat "$work/stderr.txt")"
grep -qx 'inkdesk: no sound device, tones are silent' "$work/stderr.txt" ||
  fail "no note of the silent tones with --verbose: $(cat "$work/stderr.txt")"
echo "PASSED: keys, clicks, a menu, a list and Alt-X in a real window"
