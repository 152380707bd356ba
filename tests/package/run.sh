#!/usr/bin/env bash
# The Debian package end to end: tools/package builds it, lintian checks it (no errors), and it
# is installed, used by fresh users and purged in a throwaway root, so that nothing reaches the
# developer's system. The throwaway root is an overlay of / in a private mount namespace: the
# real root is its read-only lower layer, every write lands in an upper layer on a tmpfs that is
# mounted only inside the namespace (and so goes with it), and the test chroots into it with
# /proc and /dev bound in (a tmpfs over /dev/shm). There:
#   - two real unprivileged users made with useradd, each with a fresh home and XDG folders;
#   - inkdesk --help; inkctl status with no printer (exit 3, "no printer"); inkctl --sim set
#     paper a4, then inkctl --sim settings --json says A4 (the simulated printer's state kept);
#   - the installed panel runs headless on the simulated printer and its snap shows Ready;
#   - the packaged installer installs onto the other user's C:, and the panel starts from there;
#   - tessasim started from its installed unit's command line on a socket passed to it as the
#     unit's socket would (systemd-socket-activate), and inkctl on sim: finds the printer ready;
#   - nothing under /usr written by any run, and dpkg --purge leaves nothing under /usr (the
#     upper layer before and after, dpkg's own database and logs aside).
# Exit 77 (skipped) with a message where dpkg-deb, lintian, root or the namespace are missing.
#   tests/package/run.sh BUILD      BUILD: the default build, for package-screen-check
set -euo pipefail

skip() {
  echo "package test skipped: $*"
  exit 77
}

if [ "${1:-}" = "--inside" ]; then
  inside=1
  shift
else
  inside=0
fi

# ---- Inside the private mount namespace -------------------------------------------------------
if [ "$inside" = 1 ]; then
  work=$1 deb=$2 check=$3
  fail() {
    echo "package test: $*" >&2
    exit 1
  }
  layer=$work/layer
  mount -t tmpfs -o mode=0700 inkdesk-package-test "$layer"
  upper=$layer/upper root=$layer/root
  mkdir "$upper" "$layer/work" "$root"
  mount -t overlay overlay -o "lowerdir=/,upperdir=$upper,workdir=$layer/work" "$root"
  mount --bind /proc "$root/proc"
  mount --bind /dev "$root/dev"
  mount -t tmpfs tmpfs "$root/dev/shm"
  in_root() { chroot "$root" "$@"; }

  # Two real users, each a fresh home with its XDG folders and a runtime folder of its own.
  for user in inkuser inkother; do
    in_root useradd --create-home --home-dir "/home/$user" --shell /bin/bash "$user"
    uid=$(in_root id -u "$user")
    in_root install -d -m 0700 -o "$user" -g "$user" "/run/user/$uid"
  done
  # Runs a shell command as the user, in a clean environment; its output on ours.
  as_user() {
    local user=$1 uid
    shift
    uid=$(in_root id -u "$user")
    chroot --userspec="$user:$user" "$root" env -i PATH=/usr/bin:/bin HOME="/home/$user" \
      USER="$user" LOGNAME="$user" XDG_RUNTIME_DIR="/run/user/$uid" \
      XDG_DATA_HOME="/home/$user/.local/share" XDG_CONFIG_HOME="/home/$user/.config" \
      XDG_STATE_HOME="/home/$user/.local/state" XDG_CACHE_HOME="/home/$user/.cache" \
      /bin/bash -c "cd && $*"
  }
  # What the upper layer holds: its files (type, mode, size and name) and the folders the real
  # root has not; dpkg's own records and logs, the users' homes and the scratch folders aside.
  snapshot() {
    (cd "$upper" && find . \( -path ./var/lib/dpkg -o -path ./var/log -o -path ./var/cache \
      -o -path ./tmp -o -path ./home -o -path ./run -o -path ./root \) -prune -o \
      \( -type d -printf 'd %p\n' \) -o -printf '%y %m %s %p\n' |
      while read -r type rest; do
        if [ "$type" != d ]; then
          echo "$type $rest"
        elif [ ! -d "/${rest#./}" ]; then
          echo "d $rest"
        fi
      done | sort)
  }

  cp "$deb" "$root/root/inkdesk.deb"
  before=$(snapshot)
  in_root dpkg -i /root/inkdesk.deb >"$work/dpkg-install.log" 2>&1 ||
    fail "dpkg -i: $(cat "$work/dpkg-install.log")"
  for f in /usr/bin/inkdesk /usr/bin/inkinst /usr/bin/inkctl /usr/bin/tessasim \
    /usr/lib/inkdesk/pkunzjr /usr/share/inkdesk/disk/A/inkdesk.zip \
    /usr/share/doc/inkdesk/copyright /usr/share/doc/inkdesk/changelog.Debian.gz \
    /usr/share/man/man1/inkdesk.1.gz /usr/share/bash-completion/completions/inkctl \
    /usr/share/applications/inkdesk.desktop /usr/lib/systemd/user/tessasim.socket \
    /usr/lib/systemd/system/inkdesk-web.service /etc/inkdesk/service/inkdesk/inkpc.ini; do
    [ -e "$root$f" ] || fail "not installed: $f"
  done
  # The service's settings are the administrator's: a conffile, kept on an upgrade.
  grep -qx /etc/inkdesk/service/inkdesk/inkpc.ini "$root/var/lib/dpkg/info/inkdesk.conffiles" ||
    fail "the service's settings are no conffile"
  grep -q '^ExecStart=/usr/bin/inkdesk --web ' "$root/usr/lib/systemd/system/inkdesk-web.service" &&
    grep -q '^Environment=XDG_CONFIG_HOME=/etc/inkdesk/service$' \
      "$root/usr/lib/systemd/system/inkdesk-web.service" ||
    fail "inkdesk-web.service: not the package's paths"
  installed=$(snapshot)

  # --help answers on the terminal.
  out=$(as_user inkuser inkdesk --help) || fail "inkdesk --help: status $?"
  [[ $out == "Usage: inkdesk "* ]] || fail "inkdesk --help: $out"
  # No printer: the built-in settings look for the USB printer of this model.
  set +e
  out=$(as_user inkuser inkctl status 2>&1)
  rc=$?
  set -e
  [ "$rc" = 3 ] && [[ $out == *"no printer"* ]] || fail "inkctl status: status $rc: $out"
  # The simulated printer keeps what it was told between runs.
  out=$(as_user inkuser inkctl --sim set paper a4 2>&1) || fail "inkctl --sim set: $out"
  out=$(as_user inkuser inkctl --sim settings --json 2>&1) || fail "inkctl --sim settings: $out"
  [[ $out == *'"paper":"A4"'* ]] || fail "inkctl --sim settings --json: $out"

  # The installed panel, headless on the simulated printer: its first run makes the user's C:
  # and its snap shows the printer ready.
  as_user inkuser "mkdir -p .config/inkdesk && printf '%s\n' '[display]' 'frontend = headless' \
    '[input]' 'script = script.txt' '[trace]' 'file = trace.txt' >.config/inkdesk/inkpc.ini && \
    printf '%s\n' 'wait 3000' 'snap ready.png' 'key Alt-X' >.config/inkdesk/script.txt"
  out=$(as_user inkuser inkdesk --sim 2>&1) || fail "inkdesk --sim: status $?: $out"
  [[ $out == "inkdesk: made your emulated hard disk C: in /home/inkuser/.local/share/inkdesk/C"* ]] ||
    fail "the panel's first run: $out"
  trace=$root/home/inkuser/.config/inkdesk/trace.txt
  grep -q '^0 start C:\\QX2740\\INKDESK$' "$trace" || fail "the panel's trace: $(cat "$trace")"
  "$check" "$root/home/inkuser/.config/inkdesk/ready.png" || fail "the installed panel's snap"

  # The other user installs with the packaged installer from A: onto a C: with nothing
  # installed, and the panel starts from there.
  as_user inkother "mkdir -p .config/inkdesk && printf '%s\n' '[display]' 'frontend = headless' \
    '[input]' 'script = script.txt' '[trace]' 'file = trace.txt' '[lpt1]' 'endpoint = sim' \
    >.config/inkdesk/inkpc.ini && printf '%s\n' 'key Enter' 'key 1' 'key Enter' \
    >.config/inkdesk/script.txt"
  out=$(as_user inkother inkinst 2>&1) || fail "inkinst: status $?: $out"
  c=$root/home/inkother/.local/share/inkdesk/C
  trace=$root/home/inkother/.config/inkdesk/trace.txt
  [ -f "$c/QX2740/INKDESK" ] && grep -q '^0 start A:\\INKINST$' "$trace" ||
    fail "the installer did not install: $out $(cat "$trace")"
  as_user inkother "printf '%s\n' 'wait 3000' 'snap ready.png' 'key Alt-X' \
    >.config/inkdesk/script.txt"
  out=$(as_user inkother inkdesk 2>&1) || fail "the installed panel: status $?: $out"
  grep -q '^0 start C:\\QX2740\\INKDESK$' "$trace" || fail "the panel's trace: $(cat "$trace")"
  "$check" "$root/home/inkother/.config/inkdesk/ready.png" || fail "the installed panel's snap"

  # The user units as systemd reads them: their program and man page there.
  if [ -x "$root/usr/bin/systemd-analyze" ]; then
    out=$(as_user inkuser systemd-analyze --user verify /usr/lib/systemd/user/tessasim.socket \
      /usr/lib/systemd/user/tessasim.service 2>&1) && [ -z "$out" ] ||
      fail "systemd-analyze verify: $out"
  fi
  # tessasim as its user unit starts it: the unit's command line, %h put in, on the socket the
  # socket unit names, passed the way a service manager passes it.
  exec_start=$(sed -n 's/^ExecStart=//p' "$root/usr/lib/systemd/user/tessasim.service")
  exec_start=${exec_start//%h//home/inkuser}
  grep -qx 'ListenStream=%t/tessasim/sock' "$root/usr/lib/systemd/user/tessasim.socket" ||
    fail "tessasim.socket listens elsewhere"
  uid=$(in_root id -u inkuser)
  as_user inkuser "install -d -m 0700 \$XDG_RUNTIME_DIR/tessasim && \
    (systemd-socket-activate -l \$XDG_RUNTIME_DIR/tessasim/sock $exec_start \
     >/dev/null 2>.daemon.log & echo \$! >.daemon.pid)"
  for _ in $(seq 100); do
    [ -S "$root/run/user/$uid/tessasim/sock" ] && break
    sleep 0.05
  done
  set +e
  out=$(as_user inkuser inkctl --endpoint sim: status 2>&1)
  rc=$?
  set -e
  kill "$(cat "$root/home/inkuser/.daemon.pid")" 2>/dev/null || true
  [ "$rc" = 0 ] && [[ $out == *"Printer is Ready"* ]] ||
    fail "inkctl on the socket-activated tessasim: status $rc: $out $(cat "$root/home/inkuser/.daemon.log")"

  # Nothing under /usr was written at run time.
  ran=$(snapshot)
  diff <(grep ' \./usr' <<<"$installed") <(grep ' \./usr' <<<"$ran") >"$work/run.diff" ||
    fail "the runs wrote under /usr: $(cat "$work/run.diff")"

  # The purge leaves nothing under /usr: what the install brought is gone, and nothing of the
  # real /usr was removed (no whiteout in the upper layer); a folder that the real root has may
  # stay as the overlay copied it up, and so may a cache that a trigger rewrote as it was.
  in_root dpkg --purge inkdesk >"$work/dpkg-purge.log" 2>&1 ||
    fail "dpkg --purge: $(cat "$work/dpkg-purge.log")"
  left=()
  while IFS= read -r -d '' entry; do
    path=${entry#"$upper"}
    if [ -c "$entry" ] && [ "$(stat -c %t%T "$entry")" = 00 ]; then
      left+=("removed from the real root: $path")
    elif [ -d "$entry" ]; then
      [ -d "$path" ] || left+=("a folder: $path")
    elif ! cmp -s "$entry" "$path"; then
      left+=("a file: $path")
    fi
  done < <(find "$upper/usr" -mindepth 1 -print0 2>/dev/null)
  [ ${#left[@]} = 0 ] || fail "after the purge, under /usr: ${left[*]}"
  after=$(snapshot)
  diff <(grep -v ' \./usr' <<<"$before") <(grep -v ' \./usr' <<<"$after") >"$work/purge.diff" ||
    fail "the purge left outside /usr: $(cat "$work/purge.diff")"
  echo "package test: installed, used by two fresh users and purged in a throwaway root"
  exit 0
fi

# ---- Outside: build, lint, and run the rest in a namespace of its own -------------------------
build=${1:?usage: tests/package/run.sh BUILD}
build=$(cd "$build" && pwd)
check=$build/tests/package-screen-check
top=$(cd "$(dirname "$0")/../.." && pwd)
for tool in dpkg-deb lintian unshare chroot useradd systemd-socket-activate; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ "$(id -u)" = 0 ] || skip "it needs root, for its mount namespace and chroot"
[ -x "$check" ] || skip "$check is not built"
unshare --mount --propagation private true 2>/dev/null ||
  skip "no private mount namespace can be made here"
grep -qw overlay /proc/filesystems || modprobe overlay 2>/dev/null ||
  skip "the kernel has no overlay file system"

work=$(mktemp -d /tmp/inkdesk-package-test.XXXXXX)
cleanup() {
  if grep -qF "$work" /proc/self/mountinfo; then
    echo "package test: a mount of the test is left on the system: $work" >&2
    exit 1
  fi
  rm -rf "$work"
}
trap cleanup EXIT

deb=$("$top/tools/package" "$work")
echo "package test: built $(basename "$deb")"
set +e
lintian --fail-on error --display-info "$deb" >"$work/lintian.txt" 2>&1
rc=$?
set -e
sed -n '/^[EWI]: /p' "$work/lintian.txt" | sed 's/^/  lintian: /'
echo "package test: lintian: $(grep -c '^E: ' "$work/lintian.txt") errors," \
  "$(grep -c '^W: ' "$work/lintian.txt") warnings, $(grep -c '^I: ' "$work/lintian.txt") notes"
[ "$rc" = 0 ] || {
  cat "$work/lintian.txt" >&2
  echo "package test: lintian reports errors" >&2
  exit 1
}

mkdir "$work/layer"
unshare --mount --propagation private "$0" --inside "$work" "$deb" "$check"
