#!/usr/bin/env bash
# A batch of 16 files on 4 processors: mevrano-cli converting them all in one run (the converter
# chooses how many run at once) against the ffmpeg command line with the same settings, run
#   a) four at a time (`xargs -P 4`), and
#   b) all sixteen at once.
# Each file is BENCH_SECONDS (default 10) of 640x480 MPEG-4/MP3 to the first iPhone profile (480x320
# H.264 768 kbit/s, 30 fps, AAC 128 kbit/s). Figures: wall seconds and peak memory (the sum of the
# resident sizes of every process of the side, sampled every 50 ms), over BENCH_RUNS rounds of
# the three sides in rotating order; ratios ours / each ffmpeg batch as min/median/max.
# Pinned to BENCH_CPUS, by default the first four processors this script may use.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
if [ -z "${BENCH_CPUS:-}" ]; then
  BENCH_CPUS="$(awk '/^Cpus_allowed_list/ {print $2}' /proc/self/status |
    tr ',' '\n' | awk -F- '{for (c = $1; c <= ($2 == "" ? $1 : $2); c++) print c}' |
    head -n 4 | paste -sd,)"
  export BENCH_CPUS
fi
. "$ROOT/bench/bench-common.sh"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
CLI="$BUILD_DIR/mevrano-cli"
SECONDS_EACH="${BENCH_SECONDS:-10}"
[ -x "$CLI" ] || { echo "no $CLI: build first" >&2; exit 1; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

mkdir -p "$WORK/in"
ffmpeg -nostdin -v error -f lavfi -i "testsrc2=size=640x480:rate=25:duration=$SECONDS_EACH" \
  -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$SECONDS_EACH" -shortest \
  -c:v mpeg4 -q:v 3 -c:a mp3 "$WORK/in/clip01.avi"
for i in $(seq -w 2 16); do cp "$WORK/in/clip01.avi" "$WORK/in/clip$i.avi"; done

# The settings mevrano-cli gives libx264 for this profile (as in bench_cli.sh); -fpsmax keeps the
# 25 fps source at 25 as the converter does, so both sides encode the same pictures.
X264="-coder 1 -flags +loop -partitions i8x8,i4x4,p8x8,b8x8 -me_method hex -subq 7 -me_range 16
 -g 250 -keyint_min 25 -sc_threshold 40 -i_qfactor 0.71 -b_strategy 1 -qcomp 0.6 -qmin 10
 -qmax 51 -qdiff 4 -bf 3 -refs 3 -direct-pred 1 -trellis 1 -mixed-refs 1 -weightb 1 -8x8dct 1
 -fast-pskip 1 -weightp 2 -coder 0 -bf 0 -weightp 0 -8x8dct 0 -level 30"
export X264 WORK
one_ffmpeg() {  # the ffmpeg command line for one file
  # shellcheck disable=SC2086
  ffmpeg -nostdin -v error -y -i "$1" -c:v libx264 $X264 -b:v 768k -s 480x320 -fpsmax 30 \
    -pix_fmt yuv420p -c:a aac -b:a 128k -ar 44100 -ac 2 "$WORK/out/$(basename "$1" .avi).mp4"
}
export -f one_ffmpeg

# "SECONDS PEAK_KB" of a command run in a process group of its own, every process of which is
# counted in the peak.
measure() {
  rm -rf "$WORK/out"; mkdir -p "$WORK/out"
  local s e peak=0 now
  s=$(date +%s.%N)
  setsid "$@" >/dev/null 2>"$WORK/err" &
  local pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    # The group may end between the check and ps, which then fails: that sample counts 0.
    now=$({ ps -o rss= -g "$pid" 2>/dev/null || true; } | awk '{s += $1} END {print s + 0}')
    [ "$now" -gt "$peak" ] && peak=$now
    sleep 0.05
  done
  wait "$pid" || { echo "failed: $*" >&2; cat "$WORK/err" >&2; return 1; }
  e=$(date +%s.%N)
  [ "$(ls "$WORK/out" | wc -l)" = 16 ] || { echo "not 16 outputs: $*" >&2; return 1; }
  awk -v s="$s" -v e="$e" -v p="$peak" 'BEGIN { printf "%.2f %d\n", e - s, p }'
}
record() { local t m; read -r t m < <(measure "${@:2}"); echo "$t" >>"$WORK/$1.s"; echo "$m" >>"$WORK/$1.kb"
           echo "  $1: ${t}s, ${m} KB"; }
side_ours() { record ours "$CLI" --profile iphone/0 --output "$WORK/out" "$WORK/in"; }
side_xargs() { record xargs bash -c 'ls "$WORK"/in/*.avi | xargs -P 4 -I{} bash -c "one_ffmpeg {}"'; }
side_all() { record all bash -c 'for f in "$WORK"/in/*.avi; do one_ffmpeg "$f" & done; wait'; }

for k in ours xargs all; do : >"$WORK/$k.s"; : >"$WORK/$k.kb"; done
for ((r = 1; r <= BENCH_RUNS; r++)); do
  echo "round $r"
  case $((r % 3)) in
    1) side_ours; side_xargs; side_all ;;
    2) side_xargs; side_all; side_ours ;;
    0) side_all; side_ours; side_xargs ;;
  esac
done

for k in ours xargs all; do
  printf '%-24s median %7.2f s  peak %8d KB\n' \
    "$(case $k in ours) echo mevrano-cli ;; xargs) echo 'ffmpeg, xargs -P 4' ;; all) echo 'ffmpeg, 16 at once' ;; esac)" \
    "$(median <"$WORK/$k.s")" "$(median <"$WORK/$k.kb")"
done
for k in xargs all; do
  echo "ours / ffmpeg ($k): wall min/median/max $(pair_ratios "$WORK/ours.s" "$WORK/$k.s")," \
    "peak memory min/median/max $(pair_ratios "$WORK/ours.kb" "$WORK/$k.kb")"
done
