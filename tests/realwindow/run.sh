#!/usr/bin/env bash
# The panel in a real SDL window under Xvfb, driven with real X input: on a 1024 x 768 screen the
# window opens whole on screen at the largest scale that fits, keys and a click move the current
# button, a hot letter opens a menu and a click on a row its list, Esc closes both, a click in the
# resized window and in full screen (Alt-Enter, and back) lands on the scaled button, Alt-X ends
# the program with exit status 0, a missing sound device costs one line on stderr at most.
# Exit 77 (skipped) without Xvfb.
set -u
stage="$1"
for tool in xvfb-run xdotool import xwininfo xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (tools/deps installs it)"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$stage/disk" "$work/disk"
cat > "$work/inkpc.ini" <<INI
[display]
frontend = sdl
[sdl]
scale = 2
[sound]
speaker = yes
[drive.C]
path = disk/C
[trace]
file = trace.txt
[lpt1]
endpoint = sim
INI
# A sound driver with no such device, on any machine: the tones fall back to silence quietly.
export INKPC_CONFIG="$work/inkpc.ini" SDL_AUDIODRIVER=alsa AUDIODEV=inkpc-no-such-device
# A fresh user's folders in the scratch folder: the run keeps nothing in the real home.
export HOME="$work/home" XDG_STATE_HOME="$work/home/state" XDG_DATA_HOME="$work/home/data"
export XDG_CONFIG_HOME="$work/home/config"
# Sanitizer builds: the system libraries behind SDL keep memory until exit (and the list of what
# was let go would count as lines on stderr).
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$(dirname "$0")/session.sh" "$work"
