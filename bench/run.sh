#!/usr/bin/env bash
# Runs every benchmark: the bench_* programs built into $BUILD_DIR/bench (default build/) and
# every bench/bench_*.sh script, each from the build folder (where Profile/, Skin/ and
# Resource/ are). Build first (scripts/build.sh). Each prints its own ratios. BENCH_CPUS
# (e.g. 12-15) pins every benchmark to those processors (taskset), BENCH_RUNS sets the number of
# pairs the scripts measure; each says which processors it ran on.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
if [ ! -d "$BUILD_DIR" ]; then
  echo "no build folder $BUILD_DIR: build first (scripts/build.sh)" >&2
  exit 1
fi
BUILD_DIR="$(cd "$BUILD_DIR" && pwd)"
FAILED=0
PIN=()
[ -n "${BENCH_CPUS:-}" ] && PIN=(taskset -c "$BENCH_CPUS")

for b in "$BUILD_DIR"/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  echo "processors: $("${PIN[@]}" awk '/^Cpus_allowed_list/ {print $2}' /proc/self/status)"
  (cd "$BUILD_DIR" && "${PIN[@]}" "$b") || { echo "** $(basename "$b") failed"; FAILED=1; }
done

for s in "$ROOT"/bench/bench_*.sh; do
  [ -f "$s" ] || continue
  echo "== $(basename "$s")"
  (cd "$BUILD_DIR" && BUILD_DIR="$BUILD_DIR" bash "$s") || { echo "** $(basename "$s") failed"; FAILED=1; }
done

exit $FAILED
