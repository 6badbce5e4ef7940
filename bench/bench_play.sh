#!/usr/bin/env bash
# Playback cost. Plays 10 s of a 640x480 30 fps H.264/AAC clip in real time twice over:
#   engine-play, painting every picture into an off-screen 640x480 screen, and
#   ffplay -autoexit, showing the same clip in a window on an Xvfb display,
# both with SDL's dummy sound driver, and compares their CPU seconds (user + system); the target
# is a ratio of at most 1.2. Then opens and stops the clip 20 times in one engine-play and
# prints the memory in use after each cycle, which must stay flat.
# Needs a build (scripts/build.sh; $BUILD_DIR, default build/) and the ffmpeg and xvfb packages.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
PLAY="$BUILD_DIR/engine-play"
RUNS="${RUNS:-2}"
[ -x "$PLAY" ] || { echo "engine-play not built: $PLAY"; exit 1; }
. "$ROOT/bench/playback-setup.sh"

best_ours=""; best_ref=""
for r in $(seq "$RUNS"); do
  ours=$(SDL_AUDIODRIVER=dummy cpu_of "$PLAY" "$CLIP" --sink 640x480 | cut -d' ' -f1)
  ref=$(SDL_AUDIODRIVER=dummy DISPLAY="$DISP" cpu_of ffplay -autoexit -loglevel error "$CLIP" |
    cut -d' ' -f1)
  echo "run $r: engine-play ${ours}s CPU, ffplay ${ref}s CPU"
  best_ours=$(awk -v a="$ours" -v b="$best_ours" 'BEGIN{print (b=="" || a<b) ? a : b}')
  best_ref=$(awk -v a="$ref" -v b="$best_ref" 'BEGIN{print (b=="" || a<b) ? a : b}')
done
ratio=$(awk -v a="$best_ours" -v b="$best_ref" 'BEGIN{ if (b > 0) printf "%.2f", a / b; else print "inf" }')
verdict=$(awk -v r="$ratio" 'BEGIN{print (r != "inf" && r <= 1.2) ? "within" : "OVER"}')
echo "play CPU: engine-play ${best_ours}s / ffplay ${best_ref}s = ${ratio} (target <= 1.2: ${verdict})"

# Memory over 20 open/stop cycles of one second each.
SDL_AUDIODRIVER=dummy "$PLAY" "$CLIP" --sink 640x480 --for 1 --cycles 20 | grep '^Cycle' > "$WORK/cycles"
awk '{ split($3, a, "="); rss[NR] = a[2] }
     END {
       printf "memory: rss after cycle 1 %d KB, cycle 5 %d KB, cycle 20 %d KB\n", rss[1], rss[5], rss[NR];
       grow = rss[NR] - rss[5];
       printf "memory growth cycles 5..20: %d KB (%s)\n", grow, (grow < 4096 ? "flat" : "GROWING");
     }' "$WORK/cycles"
