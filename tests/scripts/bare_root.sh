#!/usr/bin/env bash
# The fresh-root library (scripts/bare-root.sh) as runs of it end, each way a row: a run that
# ends by itself, one that gets a second Ctrl-C and a TERM while its cleanup waits, one that is
# killed and the run after it; and the scripts run without root. Nothing of the host's is
# used: all of it runs in a mount namespace of its own, on a shared stand-in for /dev (shared as
# systemd makes the host's), with stand-ins for debootstrap and apt-cache that make a small
# root (a shell, env and sleep, with the C library they need) without any download.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
[ "$(id -u)" = 0 ] || { echo "bare_root: skipped, needs root (mounts in a namespace of its own)"; exit 77; }

# Every process whose root or working folder is folder $1 or below it.
inside() {
  local pid link
  for pid in /proc/[0-9]*; do
    for link in root cwd; do
      link=$(readlink "$pid/$link" 2>/dev/null) || continue
      [[ "$link" == "$1" || "$link" == "$1"/* ]] && { echo "${pid#/proc/}"; break; }
    done
  done
  return 0
}

# Mount points at or below folder $1, in this namespace.
mounted_below() { awk -v f="$1" '$2 == f || index($2, f "/") == 1 { print $2 }' /proc/self/mounts; }

if [ "${1:-}" != --inside ]; then
  WORK=$(mktemp -d)
  chmod 755 "$WORK"
  finish() {
    local pid
    for pid in $(inside "$WORK"); do kill -9 "$pid" 2>/dev/null || true; done
    # Whatever the runs mounted was in their namespace; none of it is seen here.
    if [ -n "$(mounted_below "$WORK")" ]; then
      echo "bare_root: mounts below $WORK seen outside the test's namespace; left in place:" >&2
      mounted_below "$WORK" >&2
      return
    fi
    rm -rf --one-file-system "$WORK"
  }
  trap finish EXIT
  failed=0

  # Without root each script says so in one line, before anything else; no sudo, which a bare
  # machine does not have.
  mkdir "$WORK/plain" "$WORK/plain/scripts"
  cp "$source_dir"/scripts/{bare-root.sh,test-fresh-root.sh,test-package-root.sh} "$WORK/plain/scripts/"
  : >"$WORK/plain/none.deb"
  chmod -R a+rX "$WORK/plain"
  for script in test-fresh-root.sh "test-package-root.sh $WORK/plain/none.deb"; do
    code=0
    setpriv --reuid=65534 --regid=65534 --clear-groups \
      bash -c "cd / && exec bash $WORK/plain/scripts/$script" >/dev/null 2>"$WORK/plain/said" || code=$?
    said=$(cat "$WORK/plain/said")
    if [ "$code" != 1 ] || [ "$(wc -l <"$WORK/plain/said")" != 1 ] || [[ "$said" != *"as root"* ]] ||
       [[ "$said" == *sudo* ]]; then
      echo "FAIL: ${script%% *} without root: exit code $code, said: $said" >&2
      failed=1
    fi
  done

  # In a chroot (as inside a fresh root) the root folder is no mount point, so no namespace
  # can be made private there; the rows below then have no safe place to run.
  if ! unshare --mount --propagation private true 2>/dev/null; then
    [ "$failed" = 0 ] || exit 1
    echo "bare_root: the runs skipped, no private mount namespace here (a chroot?)"
    exit 77
  fi
  code=0
  OUTER_NS=$(readlink /proc/self/ns/mnt) unshare --mount --propagation private \
    bash ${BARE_ROOT_TEST_TRACE:+-x} "$0" --inside "$WORK" || code=$?
  [ "$code" = 0 ] || failed=1
  [ "$failed" = 0 ] || exit 1
  echo "bare_root: ok"
  exit 0
fi

# Inside the test's own mount namespace from here on.
WORK=$2
fail() { echo "FAIL: $*" >&2; failed=1; }
failed=0
[ -n "${OUTER_NS:-}" ] && [ "$(readlink /proc/self/ns/mnt)" != "$OUTER_NS" ] ||
  { echo "FAIL: not in a mount namespace of its own; nothing done" >&2; exit 1; }
mount -t tmpfs -o mode=755 standin /dev
mkdir /dev/pts /dev/shm
# Hidden if anything is mounted over the stand-in's /dev/shm.
: >/dev/shm/host-file
: >/dev/null
chmod 666 /dev/null
mount --make-shared /dev
roots=$WORK/roots
trap 'for pid in $(inside "$WORK"); do kill -9 "$pid" 2>/dev/null || true; done
      for point in $(mounted_below "$WORK" | sort -r); do umount -l "$point" 2>/dev/null || true; done' EXIT

# The library beside a stand-in for the installer of missing packages; the stand-ins on PATH.
mkdir -p "$WORK/scripts" "$WORK/bin" "$WORK/host-tmp" "$roots" "$WORK/cache"
# A package an earlier run downloaded, which the root's apt is to find in its own cache.
echo package >"$WORK/cache/tool_1_all.deb"
cp "$source_dir/scripts/bare-root.sh" "$WORK/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$WORK/scripts/install-missing.sh"
cat >"$WORK/bin/apt-cache" <<'EOF'
#!/bin/sh
# apt-cache policy as apt with one source of Debian 12 prints it.
cat <<'POLICY'
Package files:
 500 http://archive.invalid/debian bookworm/main amd64 Packages
     release v=12.0,o=Debian,a=oldstable,n=bookworm,l=Debian,c=main,b=amd64
POLICY
EOF
cat >"$WORK/bin/debootstrap" <<'EOF'
#!/bin/bash
# debootstrap ... ROOT MIRROR: a small root, and a command in it as debootstrap's second
# stage runs them, which writes down its environment.
set -e
root=${@: -2:1}
mkdir -p "$root"/{proc,sys,dev,tmp,root,etc/apt/apt.conf.d,var/cache/apt/archives,usr/bin,usr/sbin}
mkdir -p "$root"/usr/share/ca-certificates "$root"/usr/local/share/ca-certificates
ln -s usr/bin "$root/bin"
for tool in sh env sleep; do
  cp -L "$(command -v "$tool")" "$root/usr/bin/$tool"
  for library in $(ldd "$(command -v "$tool")" | grep -o '/[^ ]*'); do
    cp -L --parents "$library" "$root/"
  done
done
printf '#!/bin/sh\n/usr/bin/env >/ca-env\n' >"$root/usr/sbin/update-ca-certificates"
chmod 755 "$root/usr/sbin/update-ca-certificates"
chroot "$root" /usr/bin/env >"$root/stage-env"
EOF
chmod 755 "$WORK/scripts/"*.sh "$WORK/bin/"*

# A run of the library: makes a root, writes its path, then does what the case asks: looks
# around (look) or waits on a process inside the root that shrugs off TERM (wait).
cat >"$WORK/run.sh" <<'EOF'
set -euo pipefail
source "$WORK/scripts/bare-root.sh"
case_dir=$1
bare_root_traps
bare_root_make
if [ "$2" = look ]; then
  [ -e /dev/shm/host-file ] || echo "hidden" >"$case_dir/host-shm"
  bare_root_run "$BARE_ROOT" env >"$case_dir/run-env"
  cp "$BARE_ROOT/stage-env" "$case_dir/"
  [ ! -f "$BARE_ROOT/ca-env" ] || cp "$BARE_ROOT/ca-env" "$case_dir/"
  stat -c %i "$BARE_ROOT/var/cache/apt/archives/tool_1_all.deb" >"$case_dir/cached" 2>/dev/null || true
fi
echo "$BARE_ROOT" >"$case_dir/root"
[ "$2" = look ] || bare_root_run "$BARE_ROOT" sh -c 'trap "" TERM; sleep 1000'
EOF
export WORK BARE_ROOT_DIR=$roots BARE_ROOT_CACHE=$WORK/cache TMPDIR=$WORK/host-tmp
export PATH="$WORK/bin:$PATH"

# start_run CASE WHAT: a run in the background, in a session of its own, taking Ctrl-C's
# signal as one in the foreground does (a background command starts with it ignored); RUN is
# its pid.
start_run() {
  mkdir -p "$WORK/$1"
  setsid env --default-signal=INT bash "$WORK/run.sh" "$WORK/$1" "$2" >"$WORK/$1/out" 2>"$WORK/$1/err" &
  RUN=$!
}

# wait_inside CASE: waits until the run's root has a process inside it; ROOT is the root.
wait_inside() {
  local i
  for i in $(seq 60); do
    if [ -s "$WORK/$1/root" ]; then
      ROOT=$(cat "$WORK/$1/root")
      [ -n "$(inside "$ROOT")" ] && return 0
    fi
    sleep 0.5
  done
  echo "FAIL: $1: no process inside the root within 30 s: $(cat "$WORK/$1/err")" >&2
  exit 1
}

# wait_run SECONDS: waits for the run to end; CODE is its exit code.
wait_run() {
  local i
  for i in $(seq $(($1 * 10))); do
    kill -0 "$RUN" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$RUN" 2>/dev/null && { echo "FAIL: the run has not ended within $1 s" >&2; exit 1; }
  CODE=0
  wait "$RUN" || CODE=$?
}

# gone CASE ROOT: the root, its owner's note, its mounts and its processes are all gone.
gone() {
  [ ! -e "$2" ] || fail "$1: the root $2 is still there"
  [ ! -e "$2.owner" ] || fail "$1: the root's owner note is still there"
  [ -z "$(mounted_below "$2")" ] || fail "$1: still mounted: $(mounted_below "$2" | tr '\n' ' ')"
  [ -z "$(inside "$2")" ] || fail "$1: processes still inside the root: $(inside "$2" | tr '\n' ' ')"
}

# A run that ends by itself: nothing it mounts inside the root shows on the stand-in for
# /dev; the commands inside get the root's own environment, not the host's TMPDIR; the
# cache's packages are linked into the root's apt cache; at the end nothing is left.
start_run look look
wait_run 60
[ "$CODE" = 0 ] || fail "look: exit code $CODE: $(cat "$WORK/look/err")"
[ ! -s "$WORK/look/host-shm" ] || fail "look: the root's /dev/shm hides the host's"
for file in run-env stage-env ca-env; do
  [ -f "$WORK/look/$file" ] || { [ "$file" = ca-env ] && [ ! -d /usr/local/share/ca-certificates ]; } ||
    fail "look: no $file"
  [ -f "$WORK/look/$file" ] || continue
  ! grep -q '^TMPDIR=' "$WORK/look/$file" || fail "look: the host's TMPDIR in the root's $file"
  grep -qx 'PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/sbin:/usr/sbin:/sbin' "$WORK/look/$file" ||
    fail "look: $file has $(grep '^PATH=' "$WORK/look/$file" || echo 'no PATH')"
done
[ "$(cat "$WORK/look/cached")" = "$(stat -c %i "$WORK/cache/tool_1_all.deb")" ] ||
  fail "look: the cache's package is not linked into the root's apt cache"
gone look "$(cat "$WORK/look/root")"

# A Ctrl-C, and while the cleanup waits for the process that shrugs off TERM, a second one
# and a TERM and a HUP: the cleanup still ends its work.
start_run twice wait
wait_inside twice
kill -INT "$RUN"
sleep 1
kill -INT "$RUN" 2>/dev/null || true
kill -TERM "$RUN" 2>/dev/null || true
kill -HUP "$RUN" 2>/dev/null || true
wait_run 60
[ "$CODE" = 130 ] || fail "twice: exit code $CODE, not 130"
gone twice "$ROOT"

# A run killed outright leaves its root with its mounts and the process inside; the next
# run finds it, ends the process, undoes the mounts, removes it and says so in one line.
start_run killed wait
wait_inside killed
killed=$ROOT
kill -KILL "$RUN"
wait_run 10
[ -n "$(mounted_below "$killed")" ] || fail "killed: the killed run left no mounts, so nothing is tried"
start_run next look
wait_run 60
[ "$CODE" = 0 ] || fail "next: exit code $CODE: $(cat "$WORK/next/err")"
[ "$(grep -c "^bare root: .*$killed.*left by a run that was killed" "$WORK/next/err")" = 1 ] ||
  fail "next: no line about the killed run's root: $(cat "$WORK/next/err")"
gone killed "$killed"
gone next "$(cat "$WORK/next/root")"
exit "$failed"
