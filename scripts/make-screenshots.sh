#!/usr/bin/env bash
# Makes the screenshots the AppStream metadata shows (packaging/screenshots/), with the built
# program's own windows under a private Xvfb display and a few clips made with ffmpeg. The
# pictures are committed; run this again after the window's look changes.
#   bash scripts/make-screenshots.sh [BUILD-DIR] [DISPLAY-NUMBER]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
DISPLAY_NUMBER="${2:-124}"
OUT="$ROOT/packaging/screenshots"
TMP="$(mktemp -d)"
XVFB_PID=""
cleanup() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$TMP"
}
trap cleanup EXIT

cmake --build "$BUILD" --target mevrano_make_screenshots mevrano_data -j4
for clip in "城市夜景.mp4:testsrc2" "假日旅行.mkv:smptebars" "生日聚会.mov:rgbtestsrc"; do
  name="${clip%%:*}"
  ffmpeg -v error -f lavfi -i "${clip##*:}=size=640x360:rate=25:duration=3" \
    -f lavfi -i "sine=frequency=440:duration=3" -c:v libx264 -pix_fmt yuv420p -c:a aac \
    -shortest "$TMP/$name"
done

Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x900x24 -nolisten tcp &
XVFB_PID=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] && break
  sleep 0.1
done
mkdir -p "$OUT"
# The interface in Chinese, its own language; the settings of a throw-away home.
env DISPLAY=":$DISPLAY_NUMBER" QT_QPA_PLATFORM=xcb LANG=zh_CN.UTF-8 LANGUAGE=zh_CN \
  XDG_CONFIG_HOME="$TMP/config" XDG_STATE_HOME="$TMP/state" HOME="$TMP" \
  "$BUILD/mevrano_make_screenshots" "$OUT" "$TMP"/*.m*
ls -l "$OUT"
