#!/usr/bin/env bash
# Playback cost. Plays 10 s of a 640x480 30 fps H.264/AAC clip in real time, in pairs:
#   engine-play, painting every picture into an off-screen screen of $SINK, and
#   ffplay -autoexit, showing the same clip in a window of the same size on an Xvfb display,
# both with SDL's dummy sound driver, and compares their CPU seconds (user + system) over
# BENCH_RUNS pairs run in alternation (min/median/max of the ratio; the target is a median of at
# most 1.2). Then opens and stops the clip 20 times in one engine-play and prints the memory in
# use after each cycle, which must stay flat. BENCH_CPUS pins it.
# Needs a build (scripts/build.sh; $BUILD_DIR, default build/) and the ffmpeg and xvfb packages.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
. "$ROOT/bench/bench-common.sh"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
PLAY="$BUILD_DIR/engine-play"
SINK=640x480  # what engine-play draws, and the size of ffplay's window
[ -x "$PLAY" ] || { echo "engine-play not built: $PLAY"; exit 1; }
. "$ROOT/bench/playback-setup.sh"

side_ours() {
  local cpu; cpu=$(SDL_AUDIODRIVER=dummy cpu_of "$PLAY" "$CLIP" --sink "$SINK" | cut -d' ' -f1)
  echo "$cpu" >>"$WORK/ours"; echo "engine-play ${cpu}s CPU"
}
side_ref() {
  local cpu; cpu=$(SDL_AUDIODRIVER=dummy DISPLAY="$DISP" \
    cpu_of ffplay -autoexit -loglevel error -x "${SINK%x*}" -y "${SINK#*x}" "$CLIP" | cut -d' ' -f1)
  echo "$cpu" >>"$WORK/ref"; echo "ffplay ${cpu}s CPU"
}
: >"$WORK/ours"; : >"$WORK/ref"
alternate side_ours side_ref
report_cpu_pair "play CPU ($SINK both)" engine-play ffplay 1.2

# Memory over 20 open/stop cycles of one second each.
SDL_AUDIODRIVER=dummy "$PLAY" "$CLIP" --sink 640x480 --for 1 --cycles 20 | grep '^Cycle' > "$WORK/cycles"
awk '{ split($3, a, "="); rss[NR] = a[2] }
     END {
       printf "memory: rss after cycle 1 %d KB, cycle 5 %d KB, cycle 20 %d KB\n", rss[1], rss[5], rss[NR];
       grow = rss[NR] - rss[5];
       printf "memory growth cycles 5..20: %d KB (%s)\n", grow, (grow < 4096 ? "flat" : "GROWING");
     }' "$WORK/cycles"
