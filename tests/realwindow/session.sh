#!/usr/bin/env bash
# Runs inside the 1024 x 768 X server that run.sh started, under a window manager when one is
# installed (openbox: decorations, full screen); without one, full screen is left out and the
# test ends as skipped once everything else passed.
set -u
work="$1"
screen_w=1024 screen_h=768
pid="" wm=""
stop() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
}
fail() {
  echo "FAILED: $*"
  stop
  exit 1
}
until_true() {  # wait up to 5 s for a condition
  for _ in $(seq 50); do "$@" && return 0; sleep 0.1; done
  return 1
}

if command -v openbox >/dev/null 2>&1; then
  # Its own settings folders: the user's window manager settings stay out, nothing is written
  # outside the test's folder.
  XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" openbox --sm-disable \
    >"$work/wm.txt" 2>&1 &
  wm=$!
  until_true eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
    fail "the window manager did not start: $(cat "$work/wm.txt")"
fi

"$work/disk/C/QX2740/inkdesk" --verbose 2>"$work/stderr.txt" &
pid=$!
win=$(timeout 20 xdotool search --sync --name '^INKDESK$' | head -n 1) || fail "no window"
[ -n "$win" ] || fail "no window"
# The frame's left, right, top and bottom widths (none without a window manager).
extents() {
  xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '[0-9]*, [0-9]*, [0-9]*, [0-9]*$' |
    tr -d ,
}
[ -z "$wm" ] || until_true eval '[ -n "$(extents)" ]' ||
  fail "the window manager did not take the window"
# The client area: x y width height. (xdotool getwindowgeometry adds a reparenting window
# manager's frame to the position twice; xwininfo does not.)
geometry() {
  xwininfo -id "$win" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'
}
has_size() {
  local w h
  read -r _ _ w h <<<"$(geometry)"
  [ "$w $h" = "$1 $2" ]
}

# Scale 2 (1280 x 960) does not fit this screen: the window opens at scale 1, whole on screen.
read -r x y w h <<<"$(geometry)"
read -r l r t b <<<"$(extents)"
l=${l:-0} r=${r:-0} t=${t:-0} b=${b:-0}
[ "$w x $h" = "640 x 480" ] || fail "the window opened at $w x $h, not 640 x 480"
((x - l >= 0 && y - t >= 0 && x + w + r <= screen_w && y + h + b <= screen_h)) ||
  fail "the window is not on screen: $w x $h at $x, $y, frame $l $r $t $b"

# Where the front-end puts the 640 x 480 picture in a client area (the letterbox, rounded as it
# rounds), and the window pixel whose centre shows screen pixel (x, y).
view() {
  if (($1 * 480 <= $2 * 640)); then
    vw=$1 vh=$((($1 * 480 + 320) / 640))
  else
    vw=$((($2 * 640 + 240) / 480)) vh=$2
  fi
  vx=$((($1 - vw) / 2)) vy=$((($2 - vh) / 2))
}
at() { echo $((vx + ((2 * $1 + 1) * vw) / 1280)) $((vy + ((2 * $2 + 1) * vh) / 960)); }
view 640 480
# Whether screen pixel (x, y) is dark or light: between whole scales the picture is smoothed,
# so a one-pixel line is only nearly black.
shade() {
  local px py hex
  read -r px py <<<"$(at "$1" "$2")"
  hex=$(import -window "$win" -crop "1x1+$px+$py" txt:- 2>/dev/null | tail -n 1 |
    grep -o '#[0-9A-F]\{6\}')
  [ -n "$hex" ] || return 1
  local r=$((16#${hex:1:2})) g=$((16#${hex:3:2})) b=$((16#${hex:5:2}))
  if ((r < 0x60 && g < 0x60 && b < 0x60)); then
    echo dark
  elif ((r > 0xE0 && g > 0xE0 && b > 0xE0)); then
    echo light
  else
    echo mid
  fi
}
dark() { [ "$(shade "$1" "$2")" = dark ]; }
light() { [ "$(shade "$1" "$2")" = light ]; }
click() {
  local px py
  read -r px py <<<"$(at "$1" "$2")"
  xdotool mousemove --window "$win" "$px" "$py" click 1
}
# The main button whose top is at line y is current: its sunken edge is black.
sunken() { dark 243 $(($1 + 5)); }

until_true sunken 100 || fail "button 0 is not current at start"
if [ -n "$wm" ]; then
  xdotool windowactivate --sync "$win" 2>/dev/null
else
  xdotool windowfocus --sync "$win" 2>/dev/null  # no window manager to give the focus
fi
xdotool key --window "$win" Down
until_true sunken 137 || fail "Down did not make button 1 current"
# A click on the third button (Print Cartridge) makes it current without opening its menu.
click 300 185
until_true sunken 174 || fail "the click did not make button 2 current"
# "p" opens the Printer Settings menu with its first row current (a raised box in the column).
row0_current() { light 443 102; }
xdotool key --window "$win" p
until_true row0_current || fail "p did not open the Printer Settings menu"
sunken 100 && fail "the menu's button shows the current look instead of the open one"
# A click on the Print Quality row opens its list: a white field beside the column and the
# current value's raised box.
list_open() { light 602 150 && dark 600 154; }
list_gone() { ! light 602 150; }
click 500 133
until_true list_open || fail "the click on Print Quality did not open its list"
xdotool key --window "$win" Escape
until_true list_gone || fail "Esc did not close the list"
xdotool key --window "$win" Escape
until_true sunken 100 || fail "Esc did not close the menu"

# Resized to 1000 x 600: the picture at 1.25 with 100-pixel bars left and right, and a click
# lands on the scaled button.
xdotool windowmove "$win" 0 0
xdotool windowsize "$win" 1000 600
until_true has_size 1000 600 || fail "the window did not take the size 1000 x 600: $(geometry)"
view 1000 600
until_true sunken 100 || fail "the picture is not drawn scaled in the resized window"
until_true dark -40 300 || fail "no black bar left of the picture"  # -40: a point in the bar
click 300 148
until_true sunken 137 || fail "a click in the resized window did not make button 1 current"
# A point in a bar puts the pointer on the nearest edge pixel: the toolkit's white arrow, its tip
# at (0, 240), shows inside the picture's left edge.
light 3 246 && fail "the pointer's arrow is at the left edge before the pointer went there"
read -r px py <<<"$(at -40 240)"
xdotool mousemove --window "$win" "$px" "$py"
until_true light 3 246 || fail "the pointer in the left bar is not drawn at the picture's edge"

if [ -n "$wm" ]; then
  # Alt-Enter: full screen (the picture at 1.6, no bars on a 4:3 screen) and back. Real input,
  # to the window with the focus.
  xdotool key alt+Return
  until_true has_size "$screen_w" "$screen_h" ||
    fail "Alt-Enter did not go full screen: $(geometry)"
  view "$screen_w" "$screen_h"
  until_true sunken 137 || fail "the picture is not drawn full screen"
  row0_current && fail "the Enter of Alt-Enter reached the program (a menu opened)"
  click 300 185
  until_true sunken 174 || fail "a click in full screen did not make button 2 current"
  xdotool key alt+Return
  until_true has_size 1000 600 || fail "Alt-Enter did not come back from full screen: $(geometry)"
  view 1000 600
  until_true sunken 174 || fail "the picture is not drawn in the window again"
fi

# Without --window: the window is gone before the key is released.
xdotool key alt+x
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Alt-X did not end the program"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$work/stderr.txt")"
grep -q ' exit 0$' "$work/trace.txt" || fail "no exit in the trace"
# At most one line, the program's own, however the sound library takes a missing device: with
# --verbose, the note that the tones are silent.
[ "$(grep -c . "$work/stderr.txt")" -le 1 ] && ! grep -qv '^inkdesk: ' "$work/stderr.txt" ||
  fail "stderr: $(cat "$work/stderr.txt")"
grep -qx 'inkdesk: no sound device, tones are silent' "$work/stderr.txt" ||
  fail "no note of the silent tones with --verbose: $(cat "$work/stderr.txt")"
stop
if [ -z "$wm" ]; then
  echo "SKIPPED: full screen needs a window manager (install openbox); the opening size, keys," \
    "clicks, a menu, a list, a resize and Alt-X passed"
  exit 77
fi
echo "PASSED: the opening size, keys, clicks, a menu, a list, a resize, full screen and back," \
  "and Alt-X in a real window"
