#!/usr/bin/env bash
# scripts/mevrano-slurm.sh as the tasks of a job array would run it, without Slurm: the tasks'
# slices of a 5-line list are disjoint and together the whole list; resubmitted, nothing
# converts again.
#   check_slurm.sh SOURCE_DIR MEVRANO_CLI
SOURCE_DIR="$1"
CLI="$2"
. "$SOURCE_DIR/tests/scripts/batch-common.sh"
make_clips 5
"$CLI" --list-files "$WORK/in" >"$WORK/sources.txt"
[ "$(wc -l <"$WORK/sources.txt")" = 5 ] || fail "--list-files: $(cat "$WORK/sources.txt")"

# An array --array=3-4 (task ids 3 and 4, two tasks), two CPUs each.
array() {
  local Id
  for Id in 3 4; do
    SLURM_ARRAY_TASK_ID=$Id SLURM_ARRAY_TASK_COUNT=2 SLURM_ARRAY_TASK_MIN=3 SLURM_CPUS_PER_TASK=2 \
      MEVRANO_CLI="$CLI" "$SOURCE_DIR/scripts/mevrano-slurm.sh" "$WORK/sources.txt" \
      --profile video/0 --output "$WORK/out" --manifest "$WORK/run.jsonl" \
      --output-name '{name}.{ext}' >"$WORK/records.$Id" 2>"$WORK/err.$Id" ||
      fail "task $Id: $(cat "$WORK/err.$Id")"
  done
}

mkdir -p "$WORK/out"
array
[ "$(grep -c '^OK' "$WORK/records.3")" = 3 ] || fail "task 3 did not take lines 1, 3, 5"
[ "$(grep -c '^OK' "$WORK/records.4")" = 2 ] || fail "task 4 did not take lines 2, 4"
[ "$(cut -f2 "$WORK/records.3" "$WORK/records.4" | sort -u | wc -l)" = 5 ] || fail "slices overlap"
[ "$(count_good_outputs "$WORK/out")" = 5 ] || fail "not 5 outputs"
[ "$(count_status "$WORK/run.jsonl" OK)" = 5 ] || fail "not 5 OK lines"

array
[ "$(cat "$WORK/records.3" "$WORK/records.4" | grep -c '^SKIPPED')" = 5 ] || fail "resubmitted, not all skipped"
[ "$(count_status "$WORK/run.jsonl" OK)" = 5 ] || fail "resubmitted, converted again"
# Outside an array it says what it needs.
if "$SOURCE_DIR/scripts/mevrano-slurm.sh" "$WORK/sources.txt" 2>"$WORK/err"; then fail "ran outside an array"; fi
grep -q "job array" "$WORK/err" || fail "no word of the array: $(cat "$WORK/err")"
echo "5 converted in 2 slices, then 5 skipped"
