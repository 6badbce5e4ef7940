#!/usr/bin/env bash
# scripts/mevrano-parallel.sh on this machine alone, as two logins of two workers: 8 clips give 8
# outputs and one manifest with 8 OK lines; the same command again converts nothing.
#   check_parallel.sh SOURCE_DIR MEVRANO_CLI
SOURCE_DIR="$1"
CLI="$2"
. "$SOURCE_DIR/tests/scripts/batch-common.sh"
command -v parallel >/dev/null || fail "GNU parallel is missing (scripts/install-deps.sh installs it)"
make_clips 8

spread() {
  "$SOURCE_DIR/scripts/mevrano-parallel.sh" --sshlogin : --sshlogin : --workers 2 --jobs 2 \
    --cli "$CLI" --profile video/0 --output "$WORK/out" --manifest "$WORK/run.jsonl" "$WORK/in" \
    -- --output-name '{name}.{ext}' >"$WORK/records" 2>"$WORK/err" || {
    cat "$WORK/err" >&2
    fail "the run failed"
  }
}

spread
[ "$(count_good_outputs "$WORK/out")" = 8 ] || fail "not 8 outputs: $(ls "$WORK/out")"
[ "$(count_status "$WORK/run.jsonl" OK)" = 8 ] || fail "not 8 OK lines: $(cat "$WORK/run.jsonl")"
[ "$(wc -l <"$WORK/run.jsonl")" = 8 ] || fail "other lines in the manifest: $(cat "$WORK/run.jsonl")"
[ "$(grep -c OK "$WORK/records")" = 8 ] || fail "not 8 OK records: $(cat "$WORK/records")"
# Several mevrano-cli ran, each with its files: parallel's log beside the manifest says so.
[ "$(grep -c mevrano-cli "$WORK/run.jsonl.joblog")" = 4 ] || fail "not 4 jobs of 2 files"

spread
[ "$(grep -c SKIPPED "$WORK/records")" = 8 ] || fail "the rerun did not skip all 8: $(cat "$WORK/records")"
[ "$(count_status "$WORK/run.jsonl" OK)" = 8 ] || fail "the rerun converted again"
[ "$(ls "$WORK/out" | wc -l)" = 8 ] || fail "the rerun made other files"
echo "8 converted over 2 workers, then 8 skipped"
