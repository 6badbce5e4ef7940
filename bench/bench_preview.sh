#!/usr/bin/env bash
# Preview panel playback cost. Plays 10 s of a 640x480 30 fps H.264/AAC clip in real time:
#   mevrano --preview-play, the desktop program playing the clip in its preview panel
#     (220x157 screen) and quitting at the end, and
#   ffplay -autoexit, showing the same clip in a 220x157 window,
# both on the same Xvfb display with SDL's dummy sound driver, and compares their CPU seconds
# (user + system, the program's start-up included); the target is a ratio of at most 0.9.
# Needs a build (scripts/build.sh; $BUILD_DIR, default build/) and the ffmpeg and xvfb packages.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
PROGRAM="$BUILD_DIR/mevrano"
RUNS="${RUNS:-3}"
[ -x "$PROGRAM" ] || { echo "mevrano not built: $PROGRAM"; exit 1; }
. "$ROOT/bench/playback-setup.sh"

# The program's own home, so its settings and output folder stay out of the user's.
mkdir -p "$WORK/home/Documents/Video Converter" "$WORK/config"

best_ours=""; best_ref=""
for r in $(seq "$RUNS"); do
  read -r ours ours_wall < <(cd "$BUILD_DIR" && HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" \
    SDL_AUDIODRIVER=dummy DISPLAY="$DISP" cpu_of "$PROGRAM" --preview-play "$CLIP")
  read -r ref ref_wall < <(SDL_AUDIODRIVER=dummy DISPLAY="$DISP" \
    cpu_of ffplay -autoexit -loglevel error -x 220 -y 157 "$CLIP")
  echo "run $r: mevrano ${ours}s CPU (${ours_wall}s), ffplay ${ref}s CPU (${ref_wall}s)"
  best_ours=$(awk -v a="$ours" -v b="$best_ours" 'BEGIN{print (b=="" || a<b) ? a : b}')
  best_ref=$(awk -v a="$ref" -v b="$best_ref" 'BEGIN{print (b=="" || a<b) ? a : b}')
done
ratio=$(awk -v a="$best_ours" -v b="$best_ref" 'BEGIN{ if (b > 0) printf "%.2f", a / b; else print "inf" }')
verdict=$(awk -v r="$ratio" 'BEGIN{print (r != "inf" && r <= 0.9) ? "within" : "OVER"}')
echo "preview CPU: mevrano ${best_ours}s / ffplay ${best_ref}s = ${ratio} (target <= 0.9: ${verdict})"
