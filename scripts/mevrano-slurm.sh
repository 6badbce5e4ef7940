#!/usr/bin/env bash
#SBATCH --job-name=mevrano
#SBATCH --cpus-per-task=4
#SBATCH --output=mevrano-%A_%a.log
# One slice of a library per task of a Slurm job array. The sources, the output folder and the
# manifest are on a shared folder; every task runs mevrano-cli with --manifest and --resume, so
# resubmitting the same array converts only what is missing. Slurm does all the scheduling.
#
#   mevrano-cli --list-files /shared/videos >/shared/sources.txt
#   sbatch --array=0-9 scripts/mevrano-slurm.sh /shared/sources.txt --profile CATALOGUE/N \
#       --output /shared/out --manifest /shared/manifest.jsonl [MORE-MEVRANO-CLI-OPTIONS...]
#
# Task i of n takes lines i, i+n, i+2n, ... of the list (counted from the array's first index),
# and runs as many conversions at once as the CPUs Slurm gave it. MEVRANO_CLI names the program
# when it is not on PATH.
set -euo pipefail

if [ $# -lt 1 ] || [ ! -r "$1" ]; then
  echo "mevrano-slurm: the first argument is the source list (mevrano-cli --list-files)" >&2
  exit 2
fi
: "${SLURM_ARRAY_TASK_ID:?mevrano-slurm: not a task of a job array (sbatch --array=...)}"
LIST="$1"
shift
COUNT="${SLURM_ARRAY_TASK_COUNT:-1}"
FIRST="${SLURM_ARRAY_TASK_MIN:-0}"
SLICE=$((SLURM_ARRAY_TASK_ID - FIRST))
JOBS="${SLURM_CPUS_PER_TASK:-1}"
CLI="${MEVRANO_CLI:-mevrano-cli}"

# The slice as NUL-separated names, so that any name reaches the program whole; xargs runs one
# mevrano-cli per bundle of names that fits on a command line.
awk -v n="$COUNT" -v i="$SLICE" 'NF && (NR - 1) % n == i { printf "%s%c", $0, 0 }' "$LIST" |
  xargs -0 -r "$CLI" --jobs "$JOBS" --resume "$@"
