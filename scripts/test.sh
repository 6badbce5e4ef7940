#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite:
#  1. the normal build (build/) and every test;
#  2. every test program under AddressSanitizer with UndefinedBehaviorSanitizer (build-asan/);
#  3. the engine, conversion and views tests under ThreadSanitizer (build-tsan/);
#  4. with MEVRANO_FUZZ_SECONDS=N (CI sets it), each libFuzzer target of fuzz/ for N seconds
#     (build-fuzz/, built with clang). New inputs go to build-fuzz/corpus/, crashes to
#     build-fuzz/crashes/; a crash fails the run.
# MEVRANO_SKIP_SANITIZERS=1 leaves out 2 and 3.
# Every test waits on the events it means, never on time, so a test that fails fails the run: it
# is never run again to see whether it passes.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
JOBS="$(nproc)"

"$ROOT/scripts/build.sh"
(cd "$ROOT/build" && ctest --output-on-failure -j"$JOBS")

# Any report ends the test program: a leak, an undefined operation, a race. The suppressions of
# libraries we do not build are compiled into the programs (cmake/*.supp).
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$ROOT/cmake/tsan.supp"

# Sanitizer builds: -O1 and line tables only (enough for the reports' file:line) compile and
# link much faster than -O2 -g, which keeps the whole run short on a small machine.
SANITIZER_BUILD=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
                 "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")

if [ "${MEVRANO_SKIP_SANITIZERS:-0}" != "1" ]; then
  BUILD_DIR="$ROOT/build-asan" "$ROOT/scripts/build.sh" \
    -DMEVRANO_SANITIZE=address,undefined -DMEVRANO_BENCH=OFF "${SANITIZER_BUILD[@]}"
  (cd "$ROOT/build-asan" && ctest --output-on-failure -j"$JOBS")

  BUILD_DIR="$ROOT/build-tsan" "$ROOT/scripts/build.sh" \
    -DMEVRANO_SANITIZE=thread "-DMEVRANO_LAYERS=engine;catalogue;conversion;views" \
    "-DMEVRANO_TEST_GROUPS=engine;conversion;views" "${SANITIZER_BUILD[@]}"
  (cd "$ROOT/build-tsan" && ctest --output-on-failure -j"$JOBS" -L "engine|conversion|views")
fi

if [ -n "${MEVRANO_FUZZ_SECONDS:-}" ]; then
  FUZZ="$ROOT/build-fuzz"
  CC=clang CXX=clang++ BUILD_DIR="$FUZZ" "$ROOT/scripts/build.sh" \
    -DMEVRANO_FUZZ=ON -DMEVRANO_SANITIZE=address,undefined -DMEVRANO_TESTS=OFF \
    "-DMEVRANO_LAYERS=engine;catalogue;conversion" "${SANITIZER_BUILD[@]}"
  for t in comma_text catalogue_profile media_probe task_options subtitle_file; do
    mkdir -p "$FUZZ/corpus/$t" "$FUZZ/crashes"
    echo "fuzz_$t: $MEVRANO_FUZZ_SECONDS s"
    # A picture may legitimately need most of FFmpeg's 16k x 16k limit, hence the memory bound.
    if ! "$FUZZ/fuzz/fuzz_$t" -max_total_time="$MEVRANO_FUZZ_SECONDS" -timeout=25 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$FUZZ/crashes/$t-" \
        "$FUZZ/corpus/$t" "$ROOT/fuzz/corpus/$t" > "$FUZZ/fuzz_$t.log" 2>&1; then
      tail -n 60 "$FUZZ/fuzz_$t.log"
      echo "fuzz_$t failed: the input is in $FUZZ/crashes/; once fixed, add it to fuzz/corpus/$t/"
      exit 1
    fi
    grep -E "^stat::(number_of_executed_units|average_exec_per_sec)|^Done " "$FUZZ/fuzz_$t.log"
    echo "corpus entries: $(ls "$ROOT/fuzz/corpus/$t" | wc -l) committed, $(ls "$FUZZ/corpus/$t" | wc -l) new"
  done
fi
