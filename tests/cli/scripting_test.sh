#!/bin/sh
# The command-line tool in scripts and batches: standard input and output as files, write errors,
# one JSON line per run, and 50 projects planned side by side with GNU parallel, none of them
# writing to HOME.
# Usage: scripting_test.sh VELORA SAMPLE_PROJECT SCRATCH_FOLDER
set -u
velora=$1
sample=$2
work=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

sbatch_script=$(cd "$(dirname "$sample")" && pwd)/batch/plan-towns.sbatch
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
cp "$sample" plan.rfp

# A failed write on standard output is a failure, with the reason.
if [ -w /dev/full ]; then
    for args in "export-kml plan.rfp -o -" "inspect plan.rfp --json" "simulate plan.rfp --json -q"; do
        # shellcheck disable=SC2086
        "$velora" $args >/dev/full 2>err.txt
        status=$?
        [ "$status" -eq 2 ] || fail "$args >/dev/full exits $status"
        grep -q "cannot write to standard output: No space left on device" err.txt || fail "$args: $(cat err.txt)"
    done
fi

# Standard input as "-" or /dev/stdin; the kind of file comes from its content.
"$velora" inspect - <plan.rfp | grep -q "^-: project" || fail "inspect - did not read a project"
cat plan.rfp | "$velora" inspect /dev/stdin | grep -q ": project" || fail "inspect /dev/stdin"
printf 'name;lat;lon;serial\nA;47,1;8,5;1\nB;47,2;8,6;2\n' >nodes.csv
"$velora" import-nodes nodes.csv -o - 2>/dev/null | "$velora" inspect - | grep -q "2 nodes" ||
    fail "import-nodes -o - | inspect -"
[ ! -e ./- ] || fail "import-nodes -o - wrote a file named -"

# A batch: 50 projects, one JSON line each naming its input as given; nothing written to HOME.
mkdir -p in home parallel-home
i=1
while [ $i -le 50 ]; do
    cp plan.rfp "in/proj_$i.rfp"
    i=$((i + 1))
done
if command -v parallel >/dev/null; then
    # parallel keeps files of its own in its HOME; the tool gets an empty one of its own.
    HOME="$PWD/parallel-home" parallel --will-cite --joblog jobs.log -j4 \
        env HOME="$PWD/home" XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_CACHE_HOME= \
        "$velora" simulate {} --json -q --threads 1 ::: in/*.rfp >all.jsonl ||
        fail "parallel: a job failed ($(cat jobs.log))"
    [ "$(wc -l <all.jsonl)" -eq 50 ] || fail "$(wc -l <all.jsonl) lines for 50 projects"
    [ "$(awk 'NR > 1 && $7 == 0' jobs.log | wc -l)" -eq 50 ] || fail "the job log has no 50 successes"
    i=1
    while [ $i -le 50 ]; do
        grep -q "^{\"file\":\"in/proj_$i.rfp\",\"network\":" all.jsonl || fail "no line for in/proj_$i.rfp"
        i=$((i + 1))
    done
    if command -v jq >/dev/null; then
        jq -e -s 'length == 50 and all(.[]; .results | length > 0)' all.jsonl >/dev/null ||
            fail "the lines are not 50 JSON documents with results"
    fi
    [ -z "$(find home -mindepth 1)" ] || fail "the batch wrote to HOME: $(find home -mindepth 1)"
fi
# The cluster example, run as one array task would run it.
printf 'in/proj_7.rfp\n' >towns.txt
PATH="$(dirname "$velora"):$PATH" SLURM_ARRAY_TASK_ID=1 TOWNS=towns.txt sh "$sbatch_script" ||
    fail "the Slurm array task failed"
grep -q '^{"file":"in/proj_7.rfp",' results/proj_7.json || fail "the Slurm task wrote no JSON line"
[ -s results/proj_7.rfr ] || fail "the Slurm task saved no results"
echo "scripting checks passed"
