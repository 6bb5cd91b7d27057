#!/bin/bash
# completion_test.sh VELORA COMPLETION-FILE: the completion offers commands, options and choices.
velora=$1
source "$2" || exit 1
status=0
# expect "WORDS TYPED SO FAR" "THE WORD BEING COMPLETED" "EXPECTED REPLIES"
expect()
{
    read -ra COMP_WORDS <<<"$1"
    COMP_WORDS=("$velora" "${COMP_WORDS[@]:1}" "$2")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _velora
    if [[ "${COMPREPLY[*]}" != "$3" ]]; then
        echo "completing \"$1 $2\": got \"${COMPREPLY[*]}\", expected \"$3\""
        status=1
    fi
}
expect "velora" "export-" "export-coordinates export-csv export-gis export-geojson export-kml export-metadata"
expect "velora" "--v" "--version"
expect "velora simulate" "--on" "--on-weak"
expect "velora simulate p.rfp --on-weak" "" "continue stop"
expect "velora di p.rfp d.csv --mode" "c" "connections"
expect "velora import-nodes" "-" "-h --help -o --output -n --network --into"
exit $status
