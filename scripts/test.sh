#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite:
# the normal build, then the engine's tests under AddressSanitizer and ThreadSanitizer.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
JOBS="$(nproc)"

"$ROOT/scripts/build.sh"
(cd "$ROOT/build" && ctest --output-on-failure -j"$JOBS")

if [ "${MEVRANO_SKIP_SANITIZERS:-0}" != "1" ]; then
  for s in address thread; do
    BUILD_DIR="$ROOT/build-$s" "$ROOT/scripts/build.sh" \
      -DMEVRANO_SANITIZE=$s -DMEVRANO_ENGINE_ONLY=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
    (cd "$ROOT/build-$s" && \
      ASAN_OPTIONS=detect_leaks=1 \
      TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$ROOT/cmake/tsan.supp" \
      ctest --output-on-failure -j"$JOBS" -L engine)
  done
fi
