#!/usr/bin/env bash
# mevrano-cli against the ffmpeg command line with the same settings, in the same run: 20 s of
# 640x480 video converted with the first iPhone profile (480x320 H.264 Baseline 768 kbit/s at
# 30 fps, AAC 128 kbit/s), once plain and once with a watermark on every picture. Prints the
# wall-time ratios (ours / ffmpeg's) of BENCH_RUNS pairs, run in alternation: min/median/max.
# BENCH_CPUS pins it (bench/bench-common.sh).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
. "$ROOT/bench/bench-common.sh"
BUILD_DIR="${BUILD_DIR:-$(pwd)}"
CLI="$BUILD_DIR/mevrano-cli"
[ -x "$CLI" ] || { echo "no $CLI: build first" >&2; exit 1; }
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=640x480:rate=25:duration=20 \
  -f lavfi -i sine=frequency=440:sample_rate=44100:duration=20 -shortest \
  -c:v mpeg4 -q:v 3 -c:a mp3 "$TMP/clip.avi"

wall() {  # wall seconds of one run of "$@", into the file named first
  local into="$1"; shift
  rm -rf "$TMP/out"; mkdir -p "$TMP/out"
  local s e
  s=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  e=$(date +%s.%N)
  awk -v s="$s" -v e="$e" 'BEGIN { print e - s }' >>"$into"
}

# The same encoder settings the converter gives libx264 for this profile: the built-in preset,
# then the Baseline tools and level of the first iPhones. The converter keeps a source's frame
# rate below the profile's 30 fps instead of repeating pictures, and -fpsmax is ffmpeg's way of
# saying the same, so both sides encode the same 500 pictures.
X264="-coder 1 -flags +loop -partitions i8x8,i4x4,p8x8,b8x8 -me_method hex -subq 7 -me_range 16
 -g 250 -keyint_min 25 -sc_threshold 40 -i_qfactor 0.71 -b_strategy 1 -qcomp 0.6 -qmin 10
 -qmax 51 -qdiff 4 -bf 3 -refs 3 -direct-pred 1 -trellis 1 -mixed-refs 1 -weightb 1 -8x8dct 1
 -fast-pskip 1 -weightp 2 -coder 0 -bf 0 -weightp 0 -8x8dct 0 -level 30"
# shellcheck disable=SC2086
side_ref() { wall "$TMP/ref" ffmpeg -nostdin -y -i "$TMP/clip.avi" -c:v libx264 $X264 -b:v 768k \
  -s 480x320 -fpsmax 30 -pix_fmt yuv420p -c:a aac -b:a 128k -ar 44100 -ac 2 "$TMP/out/ref.mp4"; }
side_ours() {
  wall "$TMP/ours" "$CLI" --profile iphone/0 --output "$TMP/out" "$TMP/clip.avi"
  wall "$TMP/marked" "$CLI" --profile iphone/0 --output "$TMP/out" --watermark "Mevrano 2.0.1" \
    --watermark-pos 5,80 "$TMP/clip.avi"
}
: >"$TMP/ref"; : >"$TMP/ours"; : >"$TMP/marked"
alternate side_ref side_ours

printf 'ffmpeg reference        median %6.2f s\n' "$(median <"$TMP/ref")"
printf 'mevrano-cli             median %6.2f s  ratio min/median/max %s\n' \
  "$(median <"$TMP/ours")" "$(pair_ratios "$TMP/ours" "$TMP/ref")"
printf 'mevrano-cli, watermark  median %6.2f s  ratio min/median/max %s\n' \
  "$(median <"$TMP/marked")" "$(pair_ratios "$TMP/marked" "$TMP/ref")"
