#!/bin/sh
# Runs every fuzz target of a libFuzzer build for a bounded time, starting from its seed corpus.
# Usage: tools/run-fuzzers.sh BUILD_DIR SECONDS
# The targets run side by side, so the whole run takes about SECONDS. New inputs go to
# BUILD_DIR/fuzz-corpus, never into the source tree. Prints one line per target and the end of the
# log of a target that found a fault, then fails.
set -u
build=$1
seconds=$2
mkdir -p "$build/fuzz-corpus"
pids=""
for target in "$build"/fuzz/*_fuzz; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    mkdir -p "$build/fuzz-corpus/$name"
    # The memory limits turn an allocation that a file merely claims into a reported fault; inputs
    # up to 1 MiB reach the sizes where counts and lines add up.
    "$target" -max_total_time="$seconds" -max_len=1048576 -malloc_limit_mb=512 -rss_limit_mb=2048 -timeout=10 \
        -print_final_stats=1 "$build/fuzz-corpus/$name" "fuzz/corpus/$name" \
        >"$build/fuzz-corpus/$name.log" 2>&1 &
    pids="$pids $!:$name"
done
status=0
for entry in $pids; do
    pid=${entry%%:*}
    name=${entry#*:}
    log="$build/fuzz-corpus/$name.log"
    if wait "$pid"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz $name: clean after ${runs:-?} runs"
    else
        echo "fuzz $name: FAULT (log: $log)"
        tail -n 40 "$log"
        status=1
    fi
done
exit $status
