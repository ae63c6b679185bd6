#!/bin/sh
# Writes the Debian changelog of the package from CHANGELOG.md: one entry per "## VERSION -
# YYYY-MM-DD" section, its "- " items as the entry's items, signed by the package's
# maintainer. debian/changelog is its output, kept in the tree; the package test checks that
# the two agree.
# usage: packaging/debian_changelog.sh CHANGELOG.md PACKAGE "MAINTAINER <ADDRESS>" OUTPUT
#   e.g. packaging/debian_changelog.sh CHANGELOG.md demo64k \
#          "$(sed -n 's/^Maintainer: //p' debian/control)" debian/changelog
set -eu
awk -v package="$2" -v maintainer="$3" '
  function close_entry() {
    if (version == "") return
    cmd = "date -u -R -d " date " 2>/dev/null"
    stamp = ""
    cmd | getline stamp
    close(cmd)
    if (stamp == "") { print "bad date in CHANGELOG.md: " date > "/dev/stderr"; exit 1 }
    printf "\n -- %s  %s\n", maintainer, stamp
  }
  /^## / {
    close_entry()
    if (version != "") print ""
    version = $2; date = $4
    printf "%s (%s) unstable; urgency=medium\n\n", package, version
    next
  }
  version != "" && /^- / { printf "  * %s\n", substr($0, 3); next }
  version != "" && /^  [^ ]/ { printf "    %s\n", substr($0, 3); next }
  END { close_entry() }
' "$1" > "$4"
