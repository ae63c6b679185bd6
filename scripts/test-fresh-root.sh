#!/usr/bin/env bash
# Runs the README's test command, exactly as written, on a fresh Debian 12 machine: a bare
# root (debootstrap minbase from Debian's archive, git added, this machine's CA certificates
# and proxy variables) into which the commit under test is cloned, with /proc, /sys, /dev and
# /dev/pts bound in. Whatever the tests need, the project's own scripts install there.
# With --keep-package DIR the Debian package built inside is copied to DIR.
# The root is removed at the end, however it ends. Run it as root; CI runs it (.ci/run).
# usage: scripts/test-fresh-root.sh [--keep-package DIR] [COMMIT]
set -euo pipefail
source "$(dirname "$0")/bare-root.sh"
bare_root_need_root
bare_root_own_namespace "$@"
cd "$(dirname "$0")/.."

keep=""
commit=HEAD
while [ $# -gt 0 ]; do
  case "$1" in
    --keep-package) keep=${2:?--keep-package takes a folder}; shift 2 ;;
    -*) echo "usage: scripts/test-fresh-root.sh [--keep-package DIR] [COMMIT]" >&2; exit 2 ;;
    *) commit=$1; shift ;;
  esac
done
sha=$(git rev-parse --verify "$commit^{commit}")
[ -z "$(git status --porcelain --untracked-files=no)" ] || [ "$commit" != HEAD ] ||
  echo "fresh root: the work tree has changes that are not committed; testing $sha as committed" >&2

bare_root_traps
started=$SECONDS
bare_root_make git ca-certificates
root=$BARE_ROOT
echo "fresh root: $root made in $((SECONDS - started)) s" >&2

# The commit under test, cloned by the root's own git from this repository.
src=$(git rev-parse --path-format=absolute --git-common-dir)
mkdir -p "$root/mnt/origin"
bare_root_mount origin "$root/mnt/origin" --bind -o ro "$src"
bare_root_run "$root" git clone --quiet --no-checkout /mnt/origin /root/demo64k
bare_root_run "$root" git -C /root/demo64k -c advice.detachedHead=false checkout --quiet "$sha"
umount "$root/mnt/origin"
unset 'bare_mounts[-1]'

# CI's setting (warnings as errors) goes in, as a CI machine would have it.
status=0
bare_root_run "$root" ${CI:+CI=$CI} bash -c 'cd /root/demo64k && ./scripts/test.sh' || status=$?
echo "fresh root: ./scripts/test.sh ended with $status after $((SECONDS - started)) s in all" >&2
if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp "$root"/root/demo64k/build/package/demo64k_*.deb "$keep/" 2>/dev/null ||
    echo "fresh root: no package was built to keep" >&2
fi
exit "$status"
