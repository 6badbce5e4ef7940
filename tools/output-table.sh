#!/bin/bash
# What every shipped profile makes of four source shapes (16:9, 4:3, 2.35:1, portrait), as a
# Markdown table: frame rate, stored size, sample and display aspect, and whether an MP4-family
# file has its index before its media. The sources run at 59.94 pictures a second, as phones
# record, so the table also shows where a profile's cap divides the rate.
#
#   tools/output-table.sh [BUILD_DIR] > table.md
set -euo pipefail
BUILD=${1:-build}
CLI="$BUILD/mevrano-cli"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

declare -A SIZES=([16x9]=1280x720 [4x3]=640x480 [2.35x1]=846x360 [portrait]=720x1280)
for S in 16x9 4x3 2.35x1 portrait; do
  ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=${SIZES[$S]}:rate=60000/1001:duration=1" \
    -f lavfi -i sine=frequency=440:duration=1 -c:v libx264 -qp 10 -c:a aac "$WORK/$S.mp4"
done

# The box types at the top of an MP4-family file, in order.
index_first() {
  python3 - "$1" <<'PY'
import struct, sys
f = open(sys.argv[1], 'rb'); data = f.read(); at = 0; order = []
while at + 8 <= len(data):
    size, kind = struct.unpack('>I4s', data[at:at + 8])
    if size == 1: size = struct.unpack('>Q', data[at + 8:at + 16])[0]
    if size == 0: size = len(data) - at
    order.append(kind.decode('latin-1'))
    if size < 8: break
    at += size
print('yes' if 'moov' in order and 'mdat' in order and order.index('moov') < order.index('mdat') else 'no')
PY
}

echo "| profile | name | source | frame rate | stored size | SAR | DAR | fast start |"
echo "|---|---|---|---|---|---|---|---|"
"$CLI" --list-profiles | while IFS=$'\t' read -r REF NAME _; do
  for S in 16x9 4x3 2.35x1 portrait; do
    OUT="$WORK/out/$REF/$S"; mkdir -p "$OUT"
    LINE=$("$CLI" --profile "$REF" --output "$OUT" "$WORK/$S.mp4" </dev/null 2>/dev/null || true)
    FILE=${LINE##*$'\t'}
    if [[ $LINE != OK* || ! -f $FILE ]]; then
      echo "| $REF | $NAME | $S | failed: ${LINE//|/ } | | | | |"; continue
    fi
    V=$(ffprobe -v error -select_streams v:0 -show_entries \
      stream=r_frame_rate,width,height,sample_aspect_ratio,display_aspect_ratio -of csv=p=0 "$FILE")
    FMT=$(ffprobe -v error -show_entries format=format_name -of csv=p=0 "$FILE")
    FAST="-"
    [[ $FMT == *mp4* || $FMT == *mov* ]] && FAST=$(index_first "$FILE")
    if [[ -z $V ]]; then
      echo "| $REF | $NAME | $S | (no video) | | | | $FAST |"
    else
      IFS=, read -r W H SAR DAR RATE <<<"$V"
      echo "| $REF | $NAME | $S | $RATE | ${W}x$H | $SAR | $DAR | $FAST |"
    fi
  done
done
