# Bash completion of demo-capture: its modes, the options of the mode being typed (read from
# the recorder's own `MODE --help`, so they never fall out of step with it), the names
# --preset takes, and for the output the kinds of file the mode writes (read from the same
# help). Installed as share/bash-completion/completions/demo-capture.

_demo_capture_presets="ultrafast superfast veryfast faster fast medium slow slower veryslow"

_demo_capture() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local command=${COMP_WORDS[0]} option="" mode="" operands=0 i word
  COMPREPLY=()
  # The options that take a value: those whose usage line names one ("--size WxH ...").
  local valued
  valued=" $("$command" --help 2>/dev/null | sed -n 's/^  \(--[a-z-]*\) [A-Z][A-Za-z]* .*/\1/p' | tr '\n' ' ') "
  # The value of "--name=" comes as its own word after "=" where '=' breaks words.
  if [ "$cur" = "=" ]; then
    option=$prev
    cur=""
  elif [ "$prev" = "=" ] && [ "$COMP_CWORD" -ge 2 ]; then
    option=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ "$cur" == --*=* ]]; then
    option=${cur%%=*}
    cur=${cur#*=}
  elif [[ "$prev" == --* ]] && [[ "$valued" == *" $prev "* ]]; then
    option=$prev
  fi

  # The mode and how many of the mode and output are already there.
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    case "$word" in
      -* | =) continue ;;
    esac
    [ "${COMP_WORDS[i - 1]}" = "=" ] && continue
    [[ "$valued" == *" ${COMP_WORDS[i - 1]} "* ]] && continue
    operands=$((operands + 1))
    [ "$operands" = 1 ] && mode=$word
  done

  case "$option" in
    --preset)
      mapfile -t COMPREPLY < <(compgen -W "$_demo_capture_presets" -- "$cur")
      return ;;
    --music)
      mapfile -t COMPREPLY < <(compgen -f -X '!*.mid' -- "$cur"; compgen -d -S / -- "$cur")
      compopt -o nospace 2>/dev/null
      return ;;
    --size)
      mapfile -t COMPREPLY < <(compgen -W "800x600 1280x720 1920x1080 2560x1440 3840x2160" -- "$cur")
      return ;;
    --*)
      return ;;
  esac

  if [[ "$cur" == -* ]]; then
    local usage
    if [ -n "$mode" ]; then usage=$("$command" "$mode" --help 2>/dev/null); else usage=$("$command" --help 2>/dev/null); fi
    mapfile -t COMPREPLY < <(compgen -W "$(sed -n 's/^  \(--[a-z-]*\).*/\1/p' <<<"$usage")" -- "$cur")
    return
  fi
  if [ "$operands" = 0 ]; then
    mapfile -t COMPREPLY < <(compgen -W "frames sheet video audio" -- "$cur")
    return
  fi
  [ "$operands" = 1 ] || return
  # The output: a folder for frames, else a file of a kind the mode writes.
  local kinds=".png"
  case "$mode" in
    frames)
      mapfile -t COMPREPLY < <(compgen -d -S / -- "$cur")
      compopt -o nospace 2>/dev/null
      return ;;
    video | audio)
      kinds=$("$command" "$mode" --help 2>/dev/null | sed -n 's/^  *\(\.[a-z0-9]*\)  .*/\1/p' | tr '\n' ' ') ;;
  esac
  local name kind
  while IFS= read -r name; do
    for kind in $kinds; do
      [[ "${name,,}" == *"$kind" ]] && COMPREPLY+=("$name")
    done
  done < <(compgen -f -- "$cur")
  while IFS= read -r name; do COMPREPLY+=("$name/"); done < <(compgen -d -- "$cur")
  # A name without a kind yet: offer it with each.
  if [ ${#COMPREPLY[@]} = 0 ] && [ -n "$cur" ] && [[ "$cur" != *.* ]]; then
    for kind in $kinds; do COMPREPLY+=("$cur$kind"); done
  fi
  compopt -o nospace 2>/dev/null
  return 0
}
complete -F _demo_capture demo-capture
