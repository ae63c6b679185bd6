# A bare Debian 12 root, to try the project as a fresh machine would: debootstrap's minbase
# from Debian's own archive (the one apt on this machine uses, not any other repository it may
# carry), with this machine's local trust settings (its CA certificates, installed the Debian
# way, and its proxy variables) and nothing else of it. Sourced by the scripts that use one.
#
# A root is made anew each time and never shared; only apt's downloaded package files are
# kept between runs, in BARE_ROOT_CACHE (hard links, so that roots made at once never share a
# directory apt locks). Each mount into a root is a slave at once, so that nothing mounted
# inside it is seen outside (a host's /dev is often a shared mount, and the root's /dev/shm
# would spread to the host's); the scripts also run in a mount namespace of their own. Every
# mount is undone and every root removed on every way out, a signal during the cleanup does
# not cut it short, and a root is never removed while anything is mounted inside it. Roots
# are made in BARE_ROOT_DIR, each beside a note of the run that owns it, so that the next run
# removes those whose run was killed.

bare_root_cache=${BARE_ROOT_CACHE:-/var/cache/demo64k-bare-root}
bare_root_dir=${BARE_ROOT_DIR:-/var/tmp}
bare_root_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bare_roots=()
bare_mounts=()
bare_env=()
bare_pids=()
bare_source_lines=""

# Runs a command in the background and waits for it, so that a signal to this script is
# acted on at once (bash holds a trap until a foreground command ends). It runs in a process
# group of its own, which the cleanup ends whole: debootstrap's unpacking goes on outside
# the root, and must not write into it once it is being removed.
bare_root_wait() {
  setsid "$@" &
  bare_pids+=($!)
  wait "$!"
}

# Ends the process groups started here, and waits for them to be gone.
bare_root_end_groups() {
  local signal pid left
  for signal in TERM KILL; do
    left=0
    for pid in "${bare_pids[@]}"; do
      kill -s "$signal" -- "-$pid" 2>/dev/null && left=1
    done
    [ "$left" = 0 ] && break
    for _ in $(seq 20); do
      left=0
      for pid in "${bare_pids[@]}"; do
        kill -0 -- "-$pid" 2>/dev/null && left=1
      done
      [ "$left" = 0 ] && break 2
      sleep 0.25
    done
  done
  bare_pids=()
}

bare_root_say() { echo "bare root: $*" >&2; }

# The ways a root's commands reach the network as this machine's do.
bare_root_proxies() {
  local name
  for name in http_proxy https_proxy ftp_proxy no_proxy HTTP_PROXY HTTPS_PROXY FTP_PROXY NO_PROXY; do
    [ -n "${!name:-}" ] && bare_env+=("$name=${!name}")
  done
  return 0
}

# Debian 12's suites (the release, its updates, its security fixes) as apt here knows them:
# one "URI SUITE" line for each that Debian itself publishes.
bare_root_debian_sources() {
  apt-cache policy | awk '
    /^ *[0-9-]+ [a-z+]+:\/\// { uri = $2; split($3, part, "/"); suite = part[1]; area = part[2]; next }
    /^ *release / {
      if (uri != "" && area == "main" && $0 ~ /[ ,]o=Debian(,|$)/ &&
          suite ~ /^bookworm(-updates|-security)?$/)
        print uri, suite
      uri = ""
    }' | sort -u
}

# Kills whatever still runs inside the root or in a folder of it, so that nothing holds its
# mounts.
bare_root_kill() {
  local root=$1 signal pid link left
  for signal in TERM KILL; do
    left=0
    for pid in /proc/[0-9]*; do
      for link in root cwd; do
        link=$(readlink "$pid/$link" 2>/dev/null) || continue
        if [ "$link" = "$root" ] || [[ "$link" == "$root"/* ]]; then
          kill -s "$signal" "${pid#/proc/}" 2>/dev/null && left=1
          break
        fi
      done
    done
    [ "$left" = 0 ] && return 0
    sleep 2
  done
}

# The mount points at or under a root, deepest first. The paths here hold no characters
# that the mount table escapes (mktemp's names).
bare_root_mounted() {
  awk -v root="$1" '$2 == root || index($2, root "/") == 1 { print $2 }' /proc/mounts | sort -r
}

# Ends what runs inside a root, undoes every mount in it and removes it with its owner's
# note; a root that still has a mount inside is left in place, and said so.
bare_root_remove() {
  local root=$1 point
  bare_root_kill "$root"
  for point in $(bare_root_mounted "$root"); do
    umount "$point" 2>/dev/null || umount -l "$point" 2>/dev/null || true
  done
  if [ -n "$(bare_root_mounted "$root")" ]; then
    bare_root_say "still mounted inside $root, so it is left in place:"
    bare_root_mounted "$root" >&2
    return 1
  fi
  bare_root_keep_packages "$root"
  rm -rf --one-file-system "$root"
  rm -f "$root.owner"
}

# Undoes every mount and removes every root this process made.
bare_root_cleanup() {
  local i root status=0
  bare_root_end_groups
  for ((i = ${#bare_mounts[@]} - 1; i >= 0; i--)); do
    umount "${bare_mounts[i]}" 2>/dev/null || true
  done
  bare_mounts=()
  for root in "${bare_roots[@]}"; do
    # Mounts made from inside (a test's own), and any the loop above could not undo.
    bare_root_remove "$root" || status=1
  done
  bare_roots=()
  return "$status"
}

# Runs the cleanup once on the way out, whatever the way: the exit code stays the script's,
# a signal's is 128 and its number. Once it has begun, further signals are ignored: a second
# Ctrl-C or a TERM while it waits would leave the root's mounts behind.
bare_root_traps() {
  trap 'bare_root_exit $?' EXIT
  trap 'trap "" INT TERM HUP QUIT; exit 130' INT
  trap 'trap "" INT TERM HUP QUIT; exit 143' TERM
  trap 'trap "" INT TERM HUP QUIT; exit 129' HUP
}

bare_root_exit() {
  local status=$1
  trap '' INT TERM HUP QUIT
  trap - EXIT
  bare_root_cleanup || status=1
  exit "$status"
}

# The start time of process $1 (none once it has ended), which tells it from a later process
# given the same number.
bare_root_started() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  stat=${stat##*) }
  read -ra stat <<<"$stat"
  echo "${stat[19]}"
}

# Removes the roots whose owner is gone: left by a run that was killed, which could not clean
# up. Those of runs going on are left alone.
bare_root_reclaim() {
  local owner root pid started
  for owner in "$bare_root_dir"/demo64k-root.*.owner; do
    [ -f "$owner" ] || continue
    root=${owner%.owner}
    pid="" started=""
    read -r pid started <"$owner" || true
    [[ "$pid" =~ ^[0-9]+$ ]] && [ "$(bare_root_started "$pid")" = "$started" ] && continue
    bare_root_remove "$root" || continue
    bare_root_say "$root, left by a run that was killed (process $pid), is unmounted and removed"
  done
}

# A new, empty root in BARE_ROOT_DIR, noted as this process's. (Not a mount of its own: the
# cache's hard links could not reach into it.)
bare_root_new() {
  local root
  mkdir -p "$bare_root_dir"
  root=$(mktemp -d "$bare_root_dir/demo64k-root.XXXXXX")
  bare_roots+=("$root")
  echo "$$ $(bare_root_started $$)" >"$root.owner"
  chmod 755 "$root"
  BARE_ROOT=$root
}

# Each mount a slave at once, so that what is mounted inside it (the root's own /dev/shm in
# the bound /dev) stays there, while it still sees what the host mounts.
bare_root_mount() {
  local target=$2
  shift 2
  mount "$@" "$target"
  bare_mounts+=("$target")
  mount --make-rslave "$target"
}

# Says plainly and stops where this is not root: debootstrap, chroot and the mounts need it.
bare_root_need_root() {
  [ "$(id -u)" -eq 0 ] && return 0
  bare_root_say "this needs root (debootstrap, chroot and mounts): run it as root"
  exit 1
}

# Runs the script that sourced this again, as it was started, in a mount namespace of its
# own: what it mounts is never seen in the host's, so that even a root left by a run that was
# killed holds no mount there (a plain rm -rf of it cannot reach the host's /dev), and the
# mounts go with the run's last process. Called before the script changes folder.
bare_root_own_namespace() {
  [ "${BARE_ROOT_NAMESPACE:-}" = "$$" ] && return 0
  exec env BARE_ROOT_NAMESPACE=$$ unshare --mount --propagation private "$BASH" "$0" "$@"
}

# The environment of a command inside the root: a fresh login's, with this machine's proxy
# variables and nothing else of it (its TMPDIR, say, is no folder there).
bare_root_environment() {
  bare_vars=(HOME=/root PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/sbin:/usr/sbin:/sbin
             LANG=C.UTF-8 "TERM=${TERM:-dumb}" "${bare_env[@]}")
}

# Hands the packages downloaded into a folder (a root's apt's, or debootstrap's) to the
# shared cache, as links.
bare_root_keep_packages() {
  local deb archives=$1
  [ -d "$archives/var/cache/apt/archives" ] && archives+=/var/cache/apt/archives
  [ -d "$archives" ] || return 0
  mkdir -p "$bare_root_cache"
  for deb in "$archives"/*.deb; do
    [ -f "$deb" ] || continue
    [ -e "$bare_root_cache/${deb##*/}" ] && continue
    ln "$deb" "$bare_root_cache/" 2>/dev/null || cp "$deb" "$bare_root_cache/" 2>/dev/null || true
  done
}

# Makes a bare root: debootstrap's minbase with the named packages added (none for the
# barest), Debian's archive as apt's only source, this machine's CA certificates when the
# root has the package that installs them. Prints nothing but debootstrap's errors; sets
# BARE_ROOT to the new root's path.
bare_root_make() {
  bare_root_need_root
  "$bare_root_scripts/install-missing.sh" debootstrap >&2
  bare_root_reclaim
  local sources mirror include="" root debootstrap bare_vars
  sources=$(bare_root_debian_sources)
  # apt knows its sources' origins only once it has read their lists.
  if [ -z "$sources" ]; then
    apt-get update -q >&2
    sources=$(bare_root_debian_sources)
  fi
  mirror=$(awk '$2 == "bookworm" { print $1; exit }' <<<"$sources")
  [ -n "$mirror" ] || { bare_root_say "apt here has no source of Debian 12's own archive (bookworm main)"; return 1; }
  bare_source_lines=$(awk '{ print "deb " $1 " " $2 " main" }' <<<"$sources")
  bare_root_proxies
  [ $# -gt 0 ] && include="--include=$(IFS=,; echo "$*")"

  bare_root_new
  root=$BARE_ROOT
  # The packages of earlier runs, linked in: debootstrap and apt take them for their own
  # downloads when their checksums match. debootstrap wants its cache apart from apt's.
  # (It copies its packages into apt's, which must not hold the same files before.)
  mkdir -p "$root/debootstrap.cache" "$bare_root_cache"
  cp -l "$bare_root_cache"/*.deb "$root/debootstrap.cache/" 2>/dev/null || true
  # Its second stage runs commands inside the root, with its environment.
  debootstrap=$(command -v debootstrap)
  bare_root_environment
  bare_root_wait env -i "${bare_vars[@]}" "$debootstrap" --variant=minbase $include \
    --cache-dir="$root/debootstrap.cache" bookworm "$root" "$mirror" \
    >"$root/debootstrap.log" 2>&1 || {
    cat "$root/debootstrap.log" >&2
    bare_root_say "debootstrap failed"
    return 1
  }
  rm -f "$root/debootstrap.log"
  bare_root_keep_packages "$root/debootstrap.cache"
  rm -rf "$root/debootstrap.cache"
  cp -l -n "$bare_root_cache"/*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true
  printf '%s\n' "$bare_source_lines" >"$root/etc/apt/sources.list"
  # The machine's own proxy for apt, where apt here is given one in its configuration.
  apt-config dump | grep -E '^Acquire::(http|https|ftp)::Proxy ' >"$root/etc/apt/apt.conf.d/01proxy" || true
  [ -s "$root/etc/apt/apt.conf.d/01proxy" ] || rm -f "$root/etc/apt/apt.conf.d/01proxy"
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"
  cp -L /etc/hosts "$root/etc/hosts" 2>/dev/null || true
  if [ -d "$root/usr/share/ca-certificates" ] && [ -d /usr/local/share/ca-certificates ]; then
    cp -a /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
    bare_root_run "$root" update-ca-certificates >/dev/null
  fi

  bare_root_mount proc "$root/proc" -t proc proc
  bare_root_mount sysfs "$root/sys" --bind /sys
  mount -o remount,bind,ro "$root/sys" 2>/dev/null || true
  bare_root_mount dev "$root/dev" --bind /dev
  bare_root_mount devpts "$root/dev/pts" --bind /dev/pts
  # A shared-memory folder of the root's own, so that nothing left there reaches the host.
  bare_root_mount shm "$root/dev/shm" -t tmpfs -o mode=1777,nosuid,nodev tmpfs
  BARE_ROOT=$root
}

# Binds a host folder (a display's socket folder) into the root at the same path.
bare_root_bind() {
  local root=$1 folder=$2
  mkdir -p "$root$folder"
  bare_root_mount bind "$root$folder" --bind "$folder"
}

# Runs a command inside the root as a fresh login would, with the proxy variables and the
# variables named before the command (NAME=value).
bare_root_run() {
  local root=$1 bare_vars
  shift
  bare_root_environment
  while [ $# -gt 0 ] && [[ "$1" == *=* ]]; do
    bare_vars+=("$1")
    shift
  done
  bare_root_wait chroot "$root" /usr/bin/env -i "${bare_vars[@]}" "$@" </dev/null
}
