# Shared by the benchmark scripts (sourced, not run). BENCH_CPUS pins a script and everything it
# starts to those processors (`taskset -c`, e.g. BENCH_CPUS=12-15); BENCH_RUNS sets the number
# of pairs (default 5). Each script says which processors it ran on.
if [ -n "${BENCH_CPUS:-}" ] && [ "${BENCH_PINNED:-}" != "$BENCH_CPUS" ]; then
  command -v taskset >/dev/null || { echo "missing taskset (util-linux)"; exit 1; }
  export BENCH_PINNED="$BENCH_CPUS"
  exec taskset -c "$BENCH_CPUS" bash "$0" "$@"
fi
BENCH_RUNS="${BENCH_RUNS:-5}"
# The processors this script (and so every side it measures) may run on.
bench_processors() { awk '/^Cpus_allowed_list/ {print $2}' /proc/self/status; }
echo "processors: $(bench_processors) ($(nproc) of them${BENCH_CPUS:+, pinned by BENCH_CPUS})"

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# "min/median/max" of the ratios A_i / B_i of two files of one figure per line (run i of each
# side belongs to the same pair).
pair_ratios() {
  paste "$1" "$2" | awk '$2 > 0 {printf "%.3f\n", $1 / $2}' | sort -g |
    awk '{a[NR]=$1} END {if (NR) printf "%s/%s/%s", a[1], a[int((NR+1)/2)], a[NR]; else print "none"}'
}
# The median of the pair ratios alone.
median_ratio() { pair_ratios "$1" "$2" | cut -d/ -f2; }
# Runs "side_a" and "side_b" (shell functions) BENCH_RUNS times, swapping which goes first in
# every other pair, so that neither side always meets a warm or a cold machine.
alternate() {
  local r
  for ((r = 1; r <= BENCH_RUNS; r++)); do
    if ((r % 2)); then "$1"; "$2"; else "$2"; "$1"; fi
  done
}
