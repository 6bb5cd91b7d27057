# bash completion for velora. The commands, options, choices and file types come from the
# program's own --help, so the completion knows what the installed program knows.

# Replies for the value of an argument, from its line of the help ("  --row N   The row ...",
# "  PROJECT TEXT REQUIRED   The project (.rfp)"): its choices, files of the extensions that its
# value name and description give (and folders to reach them), folders for a folder, nothing for a
# number or a name.
_velora_values()
{
    local line=$1 value=$2 cur=$3
    if [[ $value == *"|"* ]]; then
        compgen -W "${value//|/ }" -- "$cur"
        return
    fi
    if [[ $value == FOLDER ]]; then
        compgen -d -- "$cur"
        return
    fi
    local extensions
    extensions=$(grep -oE '\.[a-z][a-z0-9]*\b' <<<"$line" | sort -u | tr -d .)
    if [[ -z $extensions && $value != FILE && $value != TEXT ]]; then
        return # a number, a name, a format: nothing to offer
    fi
    compgen -d -- "$cur"
    if [[ -z $extensions ]]; then
        compgen -f -- "$cur"
        return
    fi
    local extension
    for extension in $extensions; do
        compgen -f -X "!*.$extension" -- "$cur"
    done
}

# The help line of an option that takes a value (it follows the names after one blank).
_velora_option_line()
{
    grep -E -- "^  ($2,--[a-z-]+|(-[a-z],)?$2) [^ ]" <<<"$1" | head -n 1
}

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
    # --option=value: bash splits it at "=" (then the option is two words back), or not.
    local option=$prev prefix=
    if [[ $prev == = && $COMP_CWORD -ge 3 ]]; then
        option=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == --*=* ]]; then
        option=${cur%%=*} prefix=${cur%%=*}= cur=${cur#*=}
    fi
    if [[ $option == -* ]]; then
        # An option that takes a value has it one blank after its names.
        local line
        line=$(_velora_option_line "$help" "$option")
        if [[ -n $line ]]; then
            local value
            value=$(awk '{print $2}' <<<"$line")
            mapfile -t COMPREPLY < <(_velora_values "$line" "$value" "$cur" | sed "s/^/$prefix/")
            return
        fi
    fi
    if [[ $cur == -* ]]; then
        local options
        options=$(grep -oE -- '(^  |,)--?[a-z][a-z-]*' <<<"$help" | tr -d ', ')
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi
    # A positional argument: the how-manieth, not counting options and their values.
    local positionals count=0 i word
    positionals=$(sed -n '/^Positionals:/,/^$/p' <<<"$help" | grep -E '^  [A-Z]')
    for ((i = 2; i < COMP_CWORD; ++i)); do
        word=${COMP_WORDS[i]}
        if [[ $word == -* ]]; then
            [[ $word != *=* && -n $(_velora_option_line "$help" "$word") ]] && ((++i))
        elif [[ $word != = ]]; then
            ((++count))
        fi
    done
    local line
    line=$(sed -n "$((count + 1))p" <<<"$positionals")
    if [[ -z $line ]]; then
        return
    fi
    mapfile -t COMPREPLY < <(_velora_values "$line" "$(awk '{print $1}' <<<"$line")" "$cur")
}
complete -o filenames -F _velora velora
