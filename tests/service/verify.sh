#!/usr/bin/env bash
# The system unit that runs the panel as a service, as systemd reads it: systemd-analyze verify
# says nothing of it (an unknown key or a bad value is only a warning there, so any word fails
# the test), and its hardening leaves an exposure below 5 ("MEDIUM" begins there). Its ExecStart
# points at the built panel, since verify wants the program to exist. Exit 77 (skipped) without
# systemd-analyze.
#   verify.sh UNIT INKDESK
set -u
unit="$1" inkdesk="$2"
if ! command -v systemd-analyze >/dev/null 2>&1; then
  echo "SKIPPED: systemd-analyze is not installed"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
name=$(basename "$unit")
sed "s|^ExecStart=[^ ]*/inkdesk |ExecStart=$inkdesk |" "$unit" > "$work/$name"
fail=0
grep -q "^ExecStart=$inkdesk --web " "$work/$name" || { echo "FAIL: no ExecStart of inkdesk --web"; fail=1; }
said=$(systemd-analyze verify --man=no "$work/$name" 2>&1)
rc=$?
if [ $rc -ne 0 ] || [ -n "$said" ]; then
  echo "FAIL: systemd-analyze verify (exit $rc):"
  echo "$said"
  fail=1
fi
exposure=$(systemd-analyze security --offline=yes "$work/$name" 2>&1 |
  sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p')
echo "exposure: ${exposure:-none}"
if [ -z "$exposure" ] || ! awk -v e="$exposure" 'BEGIN { exit !(e < 5.0) }'; then
  echo "FAIL: the exposure level is ${exposure:-not given}, not below 5"
  fail=1
fi
exit $fail
