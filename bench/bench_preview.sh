#!/usr/bin/env bash
# Preview panel playback cost. Plays 10 s of a 640x480 30 fps H.264/AAC clip in real time:
#   mevrano --preview-play, the desktop program playing the clip in its preview panel
#     (220x157 screen) and quitting at the end, and
#   ffplay -autoexit, showing the same clip in a 220x157 window,
# both on the same Xvfb display with SDL's dummy sound driver, and compares their CPU seconds
# (user + system, the program's start-up included) over BENCH_RUNS pairs run in alternation:
# the ratio's min/median/max; the target is a median of at most 0.7. BENCH_CPUS pins it.
# Needs a build (scripts/build.sh; $BUILD_DIR, default build/) and the ffmpeg and xvfb packages.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
. "$ROOT/bench/bench-common.sh"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
PROGRAM="$BUILD_DIR/mevrano"
[ -x "$PROGRAM" ] || { echo "mevrano not built: $PROGRAM"; exit 1; }
. "$ROOT/bench/playback-setup.sh"

# The program's own home, so its settings and output folder stay out of the user's.
mkdir -p "$WORK/home/Documents/Video Converter" "$WORK/config"

side_ours() {
  local cpu wall
  read -r cpu wall < <(cd "$BUILD_DIR" && HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" \
    SDL_AUDIODRIVER=dummy DISPLAY="$DISP" cpu_of "$PROGRAM" --preview-play "$CLIP")
  echo "$cpu" >>"$WORK/ours"; echo "mevrano ${cpu}s CPU (${wall}s)"
}
side_ref() {
  local cpu wall
  read -r cpu wall < <(SDL_AUDIODRIVER=dummy DISPLAY="$DISP" \
    cpu_of ffplay -autoexit -loglevel error -x 220 -y 157 "$CLIP")
  echo "$cpu" >>"$WORK/ref"; echo "ffplay ${cpu}s CPU (${wall}s)"
}
: >"$WORK/ours"; : >"$WORK/ref"
alternate side_ours side_ref
report_cpu_pair "preview CPU" mevrano ffplay 0.7
