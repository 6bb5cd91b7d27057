# bash completion for velora. The commands, options and choices come from the program's own
# --help, so the completion knows what the installed program knows.
_velora()
{
    local program=${COMP_WORDS[0]} cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        local commands
        commands=$("$program" --help 2>/dev/null | sed -n '/^Subcommands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p')
        mapfile -t COMPREPLY < <(compgen -W "$commands --help --version" -- "$cur")
        return
    fi
    local help
    help=$("$program" "${COMP_WORDS[1]}" --help 2>/dev/null)
    if [[ $prev == -* ]]; then
        # "  --on-weak continue|stop   ..." lists the values an option takes
        local line choices
        line=$(grep -E -- "^  (-[a-z],)?$prev " <<<"$help")
        choices=$(awk '{print $2}' <<<"$line")
        if [[ $choices == *"|"* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "${choices//|/ }" -- "$cur")
            return
        fi
    fi
    if [[ $cur == -* ]]; then
        local options
        options=$(grep -oE -- '(^  |,)--?[a-z][a-z-]*' <<<"$help" | tr -d ', ')
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}
complete -o filenames -F _velora velora
