# Every help text and manual page fits in 80 columns: both programs' --help, each of the
# recorder's MODE --help, and the manual pages as man lays them out at 80 columns, with no
# warning from groff.
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${CAPTURE:?the recorder}"
pages=$(dirname "$CAPTURE")/packaging

# wide NAME: fails when a line of standard input is wider than 80 columns.
wide() {
  local text
  text=$(cat)
  [ -n "$text" ] || fail "$1 is empty"
  local over
  over=$(awk 'length > 80 { printf "%d: %s\n", length, $0 }' <<<"$text")
  [ -z "$over" ] || fail "$1 has lines past 80 columns:"$'\n'"$over"
}

"$DEMO" --help | wide "demo --help"
for mode in "" frames sheet video audio; do
  # shellcheck disable=SC2086
  "$CAPTURE" $mode --help | wide "demo-capture $mode --help"
done
for page in "$pages/demo64k.6" "$pages/demo-capture.1"; do
  [ -f "$page" ] || fail "no manual page $page"
  MANWIDTH=80 man --warnings -l "$page" 2>"$WORK/warnings" | col -b | wide "$page"
  [ ! -s "$WORK/warnings" ] || fail "$page: $(cat "$WORK/warnings")"
done
echo "help widths: ok"
