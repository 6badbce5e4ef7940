# Helpers of the batch script checks: a work folder, one-second clips, and counting what a run
# left. Sourced; CLI (the mevrano-cli to use) is set by the caller.
set -euo pipefail
export LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# make_clips N: N one-second 64x48 clips in $WORK/in, a blank in every name.
make_clips() {
  mkdir -p "$WORK/in"
  for I in $(seq 1 "$1"); do
    ffmpeg -nostdin -v error -f lavfi -i testsrc=size=64x48:rate=25:duration=1 \
      -f lavfi -i sine=frequency=440:duration=1 -shortest "$WORK/in/clip $I.mkv"
  done
}

# count_status FILE STATUS: the manifest's lines of that status.
count_status() { grep -c "\"status\":\"$2\"" "$1" || true; }

# The outputs in a folder, each checked to decode.
count_good_outputs() {
  local N=0 F
  for F in "$1"/*; do
    [ -f "$F" ] || continue
    ffmpeg -nostdin -v error -xerror -i "$F" -f null - || fail "$F does not decode"
    N=$((N + 1))
  done
  echo "$N"
}
