# Bash completion of demo64k: its options (read from the demo's own --help, so they never fall
# out of step with it) and the usual sizes of a window after --window; a screen's number is
# the user's to type. Installed as share/bash-completion/completions/demo64k.

_demo64k_sizes="640x480 800x600 1024x768 1280x720 1280x960 1600x1200 1920x1080"

_demo64k() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local command=${COMP_WORDS[0]} option="" usage
  COMPREPLY=()
  usage=$("$command" --help 2>/dev/null)
  # The options that take a value: those the usage shows with "[=VALUE]".
  local valued
  valued=" $(sed -n 's/^  \(--[a-z-]*\)\[=.*/\1/p' <<<"$usage" | tr '\n' ' ') "
  # The value of "--name=" comes as its own word after "=" where '=' breaks words.
  if [ "$cur" = "=" ]; then
    option=$prev
    cur=""
  elif [ "$prev" = "=" ] && [ "$COMP_CWORD" -ge 2 ]; then
    option=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ "$cur" == --*=* ]]; then
    option=${cur%%=*}
    cur=${cur#*=}
  elif [[ "$cur" != -* ]] && [[ "$valued" == *" $prev "* ]]; then
    # The value is optional: after --screen, an option may come in its place.
    [ "$prev" = --screen ] && [ -z "$cur" ] || option=$prev
  fi
  if [ "$option" = --window ]; then
    mapfile -t COMPREPLY < <(compgen -W "$_demo64k_sizes" -- "$cur")
    return
  fi
  [ -z "$option" ] || return
  # Every option the usage lists in its first column: "  --screen", "  -h, --help, --version".
  local options
  options=$(sed -n 's/^  \(-[^ ]*\( -[^ ]*\)*\).*/\1/p' <<<"$usage" | sed 's/\[=.*//' | tr ',' '\n' | tr -d ' ')
  mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
}
complete -F _demo64k demo64k
