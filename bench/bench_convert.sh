#!/usr/bin/env bash
# The converter against the ffmpeg command line with the same settings, in the same run:
#   1. one task: 20 s of 640x480 MPEG-4/MP3 AVI to 480x320 libx264 ("libx264-default",
#      768 kbit/s, 30 fps) with AAC 128 kbit/s 44.1 kHz stereo (wall time, target <= 1.05);
#   2. four such tasks at once in one converter against four ffmpeg processes (target <= 1.0);
#   3. the frame hooks switched on with handlers that draw nothing (target <= 1.03, and the
#      same pictures as without hooks; both hooks bound, and the output hook alone, as a program
#      whose input handler does nothing may leave it unbound), and one that draws a small text
#      (pixels outside its rectangle identical, checked on a lossless conversion);
#   4. peak memory of one task (target <= 1.5);
#   5. fast start: the MP4 index moved before the media at the end, against the same task with
#      the index left at the end (-opt movflags=-faststart) (target <= 1.05);
#   6. one task against the encoder alone: bench/encode-floor, libx264 with the converter's own
#      settings encoding the same pictures already decoded and scaled (raw 480x320 frames in
#      memory, no sound): the floor no converter can beat (no target; the ratio is reported),
#      both against the encoder's own seconds and against its whole process (start-up,
#      decoding and scaling into memory included).
# Each figure is the median of $BENCH_RUNS runs (default 5), taken in alternation; the ratios
# of the one-task figures also as min/median/max over the pairs. BENCH_CPUS pins it.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
. "$ROOT/bench/bench-common.sh"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
CONVERT="$BUILD_DIR/engine-convert"
RUNS="${BENCH_RUNS:-5}"
FLOOR="$BUILD_DIR/bench/encode-floor"
[ -x "$CONVERT" ] || { echo "build first: $CONVERT is missing"; exit 1; }
[ -x "$FLOOR" ] || { echo "build first: $FLOOR is missing"; exit 1; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

SRC="$WORK/source.avi"
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=640x480:rate=30:duration=20 \
  -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=20" -ac 2 \
  -c:v mpeg4 -b:v 2000k -c:a libmp3lame -b:a 128k "$SRC"

# The same settings for both sides: the built-in preset "libx264-default" is FFmpeg's x264
# preset of that name, which the ffmpeg command line gets spelled out.
OURS=(-y -i "$SRC" -s 480x320 -vcodec libx264 -vpre libx264-default -b 768000 -r 30
      -acodec aac -ab 128000 -ar 44100 -ac 2 -loglevel error)
X264_DEFAULT=(-coder 1 -flags +loop -cmp +chroma -partitions i8x8,i4x4,p8x8,b8x8 -me_method hex
      -subq 7 -me_range 16 -g 250 -keyint_min 25 -sc_threshold 40 -i_qfactor 0.71 -b_strategy 1
      -qcomp 0.6 -qmin 10 -qmax 51 -qdiff 4 -bf 3 -refs 3 -direct-pred 1 -trellis 1
      -mixed-refs 1 -weightb 1 -8x8dct 1 -fast-pskip 1 -weightp 2)
THEIRS=(-i "$SRC" -s 480x320 -c:v libx264 "${X264_DEFAULT[@]}" -b:v 768000 -r 30
        -c:a aac -b:a 128000 -ar 44100 -ac 2)

# Wall seconds, peak resident KB and CPU seconds of a command: "SECONDS KB CPU".
measure() { /usr/bin/time -f "%e %M %U %S" -o "$WORK/time" "$@" >/dev/null 2>"$WORK/err" ||
              { cat "$WORK/err"; return 1; }; awk '{print $1, $2, $3 + $4}' "$WORK/time"; }
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN {print (r <= t ? "ok" : "OVER")}'; }

# The encoder alone prints its own encoding time ("seconds S") and libx264's settings text.
# "INNER WHOLE": the encoder's own seconds, and the wall seconds of its whole process.
floor_one() {
  /usr/bin/time -f "%e" -o "$WORK/floor.time" "$FLOOR" "$SRC" 480x320 30 768000 \
    >"$WORK/floor.out" || return 1
  echo "$(awk '$1 == "seconds" {print $2}' "$WORK/floor.out") $(cat "$WORK/floor.time")"
}
ours_one() { measure "$CONVERT" "${OURS[@]}" "$@" "$WORK/ours.mp4"; }
theirs_one() { measure ffmpeg -nostdin -v error -y "${THEIRS[@]}" "$WORK/theirs.mp4"; }
theirs_four() {
  /usr/bin/time -f "%e %M" -o "$WORK/time" bash -c '
    for i in 1 2 3 4; do ffmpeg -nostdin -v error -y "$@" "'"$WORK"'/theirs-$i.mp4" & done
    wait' _ "${THEIRS[@]}" >/dev/null 2>&1
  cat "$WORK/time"
}

: >"$WORK/one.ours"; : >"$WORK/one.theirs"; : >"$WORK/mem.ours"; : >"$WORK/mem.theirs"
: >"$WORK/four.ours"; : >"$WORK/four.theirs"; : >"$WORK/hook.none"; : >"$WORK/hook.off"
: >"$WORK/hook.mark"; : >"$WORK/cpu.off"; : >"$WORK/cpu.none"; : >"$WORK/cpu.mark"
: >"$WORK/hook.output"; : >"$WORK/cpu.output"; : >"$WORK/floor"; : >"$WORK/floor.whole"
: >"$WORK/one.late"
one_theirs() { read -r t m < <(theirs_one); echo "$t" >>"$WORK/one.theirs"; echo "$m" >>"$WORK/mem.theirs"; }
one_ours() { read -r t m < <(ours_one); echo "$t" >>"$WORK/one.ours"; echo "$m" >>"$WORK/mem.ours"; }
one_late() { read -r t m < <(ours_one -opt movflags=-faststart); echo "$t" >>"$WORK/one.late"; }
for ((r = 1; r <= RUNS; r++)); do
  # Which side goes first changes with every pair.
  if ((r % 2)); then one_theirs; one_ours; one_late; else one_late; one_ours; one_theirs; fi
  read -r inner whole < <(floor_one); echo "$inner" >>"$WORK/floor"; echo "$whole" >>"$WORK/floor.whole"
  read -r t m < <(theirs_four); echo "$t" >>"$WORK/four.theirs"
  read -r t m < <(measure "$CONVERT" "${OURS[@]}" -repeat 4 "$WORK/four.mp4")
  echo "$t" >>"$WORK/four.ours"
  read -r t m c < <(ours_one); echo "$t" >>"$WORK/hook.off"; echo "$c" >>"$WORK/cpu.off"
  read -r t m c < <(measure "$CONVERT" "${OURS[@]}" -hook none "$WORK/hooked.mp4")
  echo "$t" >>"$WORK/hook.none"; echo "$c" >>"$WORK/cpu.none"
  read -r t m c < <(measure "$CONVERT" "${OURS[@]}" -hook output "$WORK/output.mp4")
  echo "$t" >>"$WORK/hook.output"; echo "$c" >>"$WORK/cpu.output"
  read -r t m c < <(measure "$CONVERT" "${OURS[@]}" -hook mark "$WORK/marked.mp4")
  echo "$t" >>"$WORK/hook.mark"; echo "$c" >>"$WORK/cpu.mark"
done

# The settings really are the same: libx264 writes the ones it used into the stream.
settings() { strings "$1" | grep -m1 -o 'options: .*' | sed 's/ threads=[0-9]*//;s/ lookahead_threads=[0-9]*//'; }
if [ "$(settings "$WORK/ours.mp4")" != "$(settings "$WORK/theirs.mp4")" ]; then
  echo "** the two sides did not use the same x264 settings:"
  settings "$WORK/ours.mp4"; settings "$WORK/theirs.mp4"
fi
floor_settings() { grep -m1 -o 'options: .*' "$WORK/floor.out" |
                     sed 's/ threads=[0-9]*//;s/ lookahead_threads=[0-9]*//'; }
if [ "$(settings "$WORK/ours.mp4")" != "$(floor_settings)" ]; then
  echo "** the converter and the encoder alone did not use the same x264 settings:"
  settings "$WORK/ours.mp4"; floor_settings
fi

report() {  # name ours theirs target unit
  local r; r="$(ratio "$2" "$3")"
  printf "%-44s ours %8s  reference %8s  ratio %s (target <= %s) %s\n" "$1" "$2$5" "$3$5" "$r" "$4" \
    "$(verdict "$r" "$4")"
}
report "one task, wall time" "$(median <"$WORK/one.ours")" "$(median <"$WORK/one.theirs")" 1.05 s
report "four tasks at once, wall time" "$(median <"$WORK/four.ours")" \
  "$(median <"$WORK/four.theirs")" 1.0 s
# Each hook run against the run without hooks; CPU time is steadier than wall time on a busy
# machine. "kind:what its handlers do:target"
HOOKS=("none:handlers draw nothing:1.03" "output:output handler only:1.03"
       "mark:handler draws a text:1.10")
for measure_kind in "wall time:hook" "CPU time:cpu"; do
  for h in "${HOOKS[@]}"; do
    IFS=: read -r kind what target <<<"$h"
    report "hooks on, $what, ${measure_kind%%:*}" "$(median <"$WORK/${measure_kind#*:}.$kind")" \
      "$(median <"$WORK/${measure_kind#*:}.off")" "$target" s
  done
done
report "fast start against the index at the end, wall" "$(median <"$WORK/one.ours")" \
  "$(median <"$WORK/one.late")" 1.05 s
report "one task, peak memory" "$(median <"$WORK/mem.ours")" "$(median <"$WORK/mem.theirs")" 1.5 KB
ONE="$(median <"$WORK/one.ours")"
printf "%-44s ratio min/median/max %s\n" "one task against ffmpeg, pairs" \
  "$(pair_ratios "$WORK/one.ours" "$WORK/one.theirs")"
FLOOR_S="$(median <"$WORK/floor")"; FLOOR_W="$(median <"$WORK/floor.whole")"
printf "%-44s ours %8s  floor     %8s  ratio %s, pairs min/median/max %s\n" \
  "one task against the encoder's own seconds" "${ONE}s" "${FLOOR_S}s" "$(ratio "$ONE" "$FLOOR_S")" \
  "$(pair_ratios "$WORK/one.ours" "$WORK/floor")"
printf "%-44s ours %8s  floor     %8s  ratio %s, pairs min/median/max %s\n" \
  "one task against the encoder's whole process" "${ONE}s" "${FLOOR_W}s" \
  "$(ratio "$ONE" "$FLOOR_W")" "$(pair_ratios "$WORK/one.ours" "$WORK/floor.whole")"
echo "(the floor: libx264 alone on decoded, scaled pictures in memory, no sound)"

# Same pictures with hooks that draw nothing.
md5v() { ffmpeg -nostdin -v error -i "$1" -map 0:v:0 -f md5 -; }
if [ "$(md5v "$WORK/hooked.mp4")" = "$(md5v "$WORK/ours.mp4")" ]; then
  echo "hooks drawing nothing: pictures identical to the conversion without hooks: ok"
else
  echo "hooks drawing nothing: pictures DIFFER from the conversion without hooks"
fi

# A drawn text changes only its rectangle: compared on a lossless conversion of 5 s.
LOSSLESS=(-y -i "$SRC" -t 5 -s 480x320 -vcodec ffv1 -an -loglevel error)
"$CONVERT" "${LOSSLESS[@]}" "$WORK/plain.mkv" 2>/dev/null
"$CONVERT" "${LOSSLESS[@]}" -hook mark "$WORK/mark.mkv" 2>/dev/null
ffmpeg -nostdin -v error -i "$WORK/plain.mkv" -f rawvideo -pix_fmt yuv420p "$WORK/plain.yuv"
ffmpeg -nostdin -v error -i "$WORK/mark.mkv" -f rawvideo -pix_fmt yuv420p "$WORK/mark.yuv"
python3 - "$WORK/plain.yuv" "$WORK/mark.yuv" <<'PY'
import sys
w, h = 480, 320
# The mark is drawn at (8, 8): 7 letters of 12 pixels, 14 rows; widened to whole chroma samples.
x0, y0, x1, y1 = 8, 8, 8 + 7 * 12, 8 + 14
a, b = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
frame = w * h * 3 // 2
bad = changed = 0
for f in range(len(a) // frame):
    pa, pb = a[f * frame:(f + 1) * frame], b[f * frame:(f + 1) * frame]
    for y in range(h):
        ra, rb = pa[y * w:(y + 1) * w], pb[y * w:(y + 1) * w]
        if ra == rb: continue
        for x in range(w):
            if ra[x] != rb[x]:
                if x0 <= x < x1 and y0 <= y < y1: changed += 1
                else: bad += 1
print("text hook: pixels changed outside its rectangle: %d (inside: %d): %s"
      % (bad, changed, "ok" if bad == 0 and changed > 0 else "FAILED"))
PY
