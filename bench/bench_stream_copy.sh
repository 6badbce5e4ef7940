#!/usr/bin/env bash
# Stream copy against encoding the same file, and against the ffmpeg command line's own copy,
# in the same run: 60 s of H.264 High 4.1 1920x1080 at 30 fps with AAC-LC 44.1 kHz stereo, a
# clip that already fits "iPhone 全高清视频 1080p" (iphone/4). mevrano-cli copies it; with
# --always-encode it encodes it; `ffmpeg -c copy -movflags +faststart` is the reference copy
# (our MP4 outputs start with their index too). The two copies alternate, five runs each, every
# run pinned with taskset to the same two processors; the best run of each side counts (the
# encode, a hundred times slower, runs once). Prints the ratios
# copy / encode (target <= 0.05) and copy / ffmpeg copy (target <= 1.5).
set -euo pipefail
BUILD_DIR="${BUILD_DIR:-$(pwd)}"
CLI="$BUILD_DIR/mevrano-cli"
[ -x "$CLI" ] || { echo "no $CLI: build first" >&2; exit 1; }
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
SECONDS_OF_CLIP="${MEVRANO_COPY_BENCH_SECONDS:-60}"

# The first two processors this shell may use.
CPUS=$(python3 -c 'import os; c = sorted(os.sched_getaffinity(0)); print(",".join(map(str, c[:2])))')
PIN=(taskset -c "$CPUS")

ffmpeg -nostdin -v error -f lavfi -i "testsrc2=size=1920x1080:rate=30:duration=$SECONDS_OF_CLIP" \
  -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$SECONDS_OF_CLIP" -shortest \
  -c:v libx264 -preset veryfast -profile:v high -level 4.1 -pix_fmt yuv420p -b:v 4000k \
  -c:a aac -b:a 128k -ac 2 "$TMP/phone.mp4"

seconds_of() {  # wall time in seconds of "$@", its output thrown away
  local s e
  rm -rf "$TMP/out" && mkdir -p "$TMP/out"
  s=$(date +%s.%N)
  "${PIN[@]}" "$@" >/dev/null 2>&1
  e=$(date +%s.%N)
  awk -v s="$s" -v e="$e" 'BEGIN { print e - s }'
}
lower() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }

COPY="" FFCOPY="" ENCODE=""
for round in 1 2 3 4 5; do
  COPY=$(lower "$(seconds_of "$CLI" --profile iphone/4 --output "$TMP/out" "$TMP/phone.mp4")" "$COPY")
  FFCOPY=$(lower "$(seconds_of ffmpeg -nostdin -y -i "$TMP/phone.mp4" -map 0 -c copy \
    -movflags +faststart "$TMP/out/ref.mp4")" "$FFCOPY")
  if [ "$round" -eq 3 ]; then
    ENCODE=$(seconds_of "$CLI" --profile iphone/4 --always-encode --output "$TMP/out" \
      "$TMP/phone.mp4")
  fi
done

# The copy made by the last run must be the source's packets, or the figures mean nothing.
"${PIN[@]}" "$CLI" --profile iphone/4 --output "$TMP/out" "$TMP/phone.mp4" >/dev/null 2>&1
OUT=$(ls "$TMP"/out/phone.mp4_*)
if [ "$(ffmpeg -v error -i "$TMP/phone.mp4" -map 0 -c copy -f streamhash - 2>/dev/null)" != \
     "$(ffmpeg -v error -i "$OUT" -map 0 -c copy -f streamhash - 2>/dev/null)" ]; then
  echo "** the copy's packets differ from the source's" >&2
  exit 1
fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
printf 'clip: %s s of 1080p30 H.264 High 4.1 + AAC, on processors %s\n' "$SECONDS_OF_CLIP" "$CPUS"
printf 'mevrano-cli, copy          %7.3f s\n' "$COPY"
printf 'mevrano-cli, always encode %7.3f s\n' "$ENCODE"
printf 'ffmpeg -c copy             %7.3f s\n' "$FFCOPY"
printf 'copy / encode      %s  (target <= 0.05)\n' "$(ratio "$COPY" "$ENCODE")"
printf 'copy / ffmpeg copy %s  (target <= 1.5)\n' "$(ratio "$COPY" "$FFCOPY")"
