# Shared by the playback benchmarks (sourced, not run): checks the tools, makes a work folder
# removed at exit, the 10 s 640x480 30 fps H.264/AAC clip ($CLIP), an Xvfb display of our own
# ($DISP) and cpu_of, which measures one run of a command.
for tool in ffmpeg ffplay Xvfb /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)"; exit 1; }
done

WORK="$(mktemp -d)"
XPID=""
cleanup() {
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

CLIP="$WORK/clip.mp4"
ffmpeg -nostdin -v error -f lavfi -i testsrc2=s=640x480:r=30:d=10 -f lavfi -i sine=f=440:d=10 \
  -c:v libx264 -preset medium -pix_fmt yuv420p -c:a aac -b:a 128k -shortest "$CLIP"

DISP=""
for n in $(seq 90 130); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then DISP=":$n"; break; fi
done
[ -n "$DISP" ] || { echo "no free X display number"; exit 1; }
Xvfb "$DISP" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XPID=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${DISP#:}" ] && break; sleep 0.1; done

# CPU seconds (user + system) and wall seconds of one run of the command, on one line.
cpu_of() {
  /usr/bin/time -f "%U %S %e" -o "$WORK/time" "$@" >/dev/null 2>"$WORK/err" || {
    echo "failed: $*" >&2; cat "$WORK/err" >&2; return 1; }
  awk '{printf "%.2f %.1f\n", $1 + $2, $3}' "$WORK/time"
}

# The CPU comparison both playback benchmarks print, from the seconds side_ours and side_ref
# appended to $WORK/ours and $WORK/ref: WHAT, the two sides' names, and the target median ratio.
report_cpu_pair() {
  local what=$1 ours=$2 ref=$3 target=$4 ratios ratio verdict
  ratios=$(pair_ratios "$WORK/ours" "$WORK/ref")
  ratio=${ratios#*/}; ratio=${ratio%%/*}
  verdict=$(awk -v r="$ratio" -v t="$target" 'BEGIN{print (r != "" && r <= t) ? "within" : "OVER"}')
  echo "$what: $ours $(median <"$WORK/ours")s / $ref $(median <"$WORK/ref")s (medians);" \
    "ratio min/median/max ${ratios} (target median <= $target: ${verdict})"
}
