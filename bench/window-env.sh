# Sourced by the real-window benchmarks with the build folder: a copy of the staged hard disk in
# $work (removed on exit) and machine settings there for the panel in a 1x SDL window without
# sound; $build is the build folder's absolute path.
build="$(cd "${1:-build}" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/stage/disk" "$work/disk"
rm -f "$work/disk/C/QX2740/inkpc.ini"
printf '[display]\nfrontend = sdl\n[sdl]\nscale = 1\n[sound]\nspeaker = no\n[drive.C]\npath = disk/C\n' \
  > "$work/inkpc.ini"
