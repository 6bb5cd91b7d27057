#!/bin/sh
# Plans many towns on a cluster, one array task per project: sbatch --array=1-N plan-towns.sbatch
# towns.txt lists one project per line; each task writes one JSON line, and
# `cat results/*.json > all.jsonl` collects them. The tasks share nothing: each reads its own
# project (and the calibration beside it, if any) and writes only its own files; velora writes
# nothing to HOME.
#SBATCH --job-name=velora-plan
#SBATCH --cpus-per-task=4
#SBATCH --mem=2G
#SBATCH --time=00:30:00
#SBATCH --output=logs/%A_%a.log
set -eu
list=${TOWNS:-towns.txt}
project=$(sed -n "${SLURM_ARRAY_TASK_ID}p" "$list")
[ -n "$project" ] || { echo "no line $SLURM_ARRAY_TASK_ID in $list" >&2; exit 1; }
mkdir -p results
name=$(basename "$project")
# A failed run still leaves one JSON line (its status and message) for the collection.
velora simulate "$project" --json --quiet --threads "${SLURM_CPUS_PER_TASK:-1}" \
    --output "results/${name%.*}.rfr" >"results/${name%.*}.json"
