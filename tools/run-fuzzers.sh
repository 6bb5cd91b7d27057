#!/bin/sh
# Runs every fuzz target of a libFuzzer build for a bounded time, starting from its seed corpus.
# Usage: tools/run-fuzzers.sh BUILD_DIR SECONDS
# New inputs go to BUILD_DIR/fuzz-corpus, never into the source tree. Prints one line per target
# and the end of the log of a target that found a fault, then fails.
set -u
build=$1
seconds=$2
status=0
for target in "$build"/fuzz/*_fuzz; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    work="$build/fuzz-corpus/$name"
    log="$build/fuzz-corpus/$name.log"
    mkdir -p "$work"
    # The memory limits turn an allocation that a file merely claims into a reported fault.
    if "$target" -max_total_time="$seconds" -malloc_limit_mb=512 -rss_limit_mb=2048 -timeout=10 \
        -print_final_stats=1 "$work" "fuzz/corpus/$name" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz $name: clean after ${runs:-?} runs"
    else
        echo "fuzz $name: FAULT (log: $log)"
        tail -n 40 "$log"
        status=1
    fi
done
exit $status
