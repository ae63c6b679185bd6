#!/usr/bin/env bash
# Installs those of the named Debian packages that are not installed yet, with apt-get, as
# root or through sudo; with all of them there already it asks nothing of apt.
# usage: scripts/install-missing.sh PACKAGE...
set -euo pipefail
# A name that an installed package provides counts as installed (a nodejs that carries its
# own npm): asking apt for it then would only meet the conflict.
provided=" $(dpkg-query -W -f='${db:Status-Abbrev}|${Provides}\n' 2>/dev/null |
  awk -F'|' '$1 ~ /^ii/ { n = split($2, p, /, */); for (i = 1; i <= n; i++) { sub(/ .*/, "", p[i]); printf "%s ", p[i] } }')"
missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' && continue
  [[ "$provided" == *" $p "* ]] && continue
  missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
# Other installs on a shared machine hold dpkg's lock for a while: wait for it.
$sudo apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=900 "${missing[@]}"
