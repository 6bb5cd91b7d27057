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
# Values: the choices after "=", nothing where a number or a name goes, files of the types taken.
expect "velora di p.rfp d.csv --mode =" "" "routes connections"
if "$velora" report --help >/dev/null 2>&1; then # the report comes with the window's libraries
    expect "velora report p.rfp --language =" "" "deu eng fra"
    expect "velora report p.rfp" "--language=f" "--language=fra"
fi
cd "$(mktemp -d)" || exit 1
mkdir towns && touch plan.rfp run.rfr nodes.csv notes.txt
expect "velora simulate p.rfp --threads" "" ""
expect "velora simulate -n" "" ""
expect "velora simulate" "" "towns plan.rfp"
expect "velora export-kml" "" "towns plan.rfp run.rfr"
expect "velora compare -n Nord plan.rfp" "" "towns nodes.csv"
expect "velora compare plan.rfp nodes.csv --results" "" "towns run.rfr"
exit $status
