#!/usr/bin/env bash
# Spreads the media files of some folders over several machines with GNU parallel. Every machine
# sees the sources, the output folder and the manifest at the same paths (a shared folder, e.g.
# NFS), and runs mevrano-cli on a few files at a time with --manifest and --resume, so a rerun of
# the same command converts only what is missing. GNU parallel does all the scheduling.
#
#   scripts/mevrano-parallel.sh [--sshlogin LOGIN]... [--sshloginfile FILE] [--jobs N]
#       [--workers M] [--batch K] [--cli PATH] --profile CATALOGUE/N --output DIR
#       --manifest FILE FOLDER-OR-FILE... [-- MORE-MEVRANO-CLI-OPTIONS...]
#
#   --sshlogin, --sshloginfile  the machines, in GNU parallel's form (":" is this machine);
#                               default: this machine only
#   --jobs N      tasks at once in each mevrano-cli (its --jobs; default 1)
#   --workers M   mevrano-cli processes at once per machine (default 1)
#   --batch K     files per mevrano-cli (default: N)
#   --cli PATH    mevrano-cli on the machines (default: the one on PATH, else this build's)
# GNU parallel's job log is appended to beside the manifest (FILE.joblog).
set -euo pipefail

usage() {
  sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

LOGINS=()
JOBS=1
WORKERS=1
BATCH=""
CLI=""
PROFILE=""
OUTPUT=""
MANIFEST=""
EXTRA=()
SOURCES=()
while [ $# -gt 0 ]; do
  case "$1" in
    --sshlogin) LOGINS+=(--sshlogin "$2"); shift 2 ;;
    --sshloginfile) LOGINS+=(--sshloginfile "$2"); shift 2 ;;
    --jobs) JOBS="$2"; shift 2 ;;
    --workers) WORKERS="$2"; shift 2 ;;
    --batch) BATCH="$2"; shift 2 ;;
    --cli) CLI="$2"; shift 2 ;;
    --profile) PROFILE="$2"; shift 2 ;;
    --output) OUTPUT="$2"; shift 2 ;;
    --manifest) MANIFEST="$2"; shift 2 ;;
    --) shift; EXTRA=("$@"); break ;;
    -h | --help) usage ;;
    -*) echo "mevrano-parallel: unknown option $1" >&2; usage ;;
    *) SOURCES+=("$1"); shift ;;
  esac
done
[ -n "$PROFILE" ] && [ -n "$OUTPUT" ] && [ -n "$MANIFEST" ] && [ ${#SOURCES[@]} -gt 0 ] || usage
for N in "$JOBS" "$WORKERS" ${BATCH:+"$BATCH"}; do
  case "$N" in '' | *[!0-9]* | 0) echo "mevrano-parallel: \"$N\" is not a count" >&2; exit 2 ;; esac
done
BATCH="${BATCH:-$JOBS}"
command -v parallel >/dev/null || { echo "mevrano-parallel: GNU parallel is not installed" >&2; exit 2; }
if [ -z "$CLI" ]; then
  CLI="$(command -v mevrano-cli || true)"
  [ -n "$CLI" ] || CLI="$(cd "$(dirname "$0")/.." && pwd)/build/mevrano-cli"
fi

# The other machines see the same paths only when they are absolute.
absolute() { case "$1" in /*) printf '%s\n' "$1" ;; *) printf '%s/%s\n' "$PWD" "$1" ;; esac; }
OUTPUT="$(absolute "$OUTPUT")"
MANIFEST="$(absolute "$MANIFEST")"
mkdir -p "$OUTPUT"
# A manifest that cannot be written fails here, before any machine starts.
: >>"$MANIFEST"

LIST="$(mktemp)"
trap 'rm -f "$LIST"' EXIT
for S in "${SOURCES[@]}"; do absolute "$S"; done | tr '\n' '\0' |
  xargs -0 "$CLI" --list-files >"$LIST"
[ -s "$LIST" ] || { echo "mevrano-parallel: no media files to convert" >&2; exit 1; }

[ ${#LOGINS[@]} -gt 0 ] || LOGINS=(--sshlogin :)
# Each job is one mevrano-cli over BATCH files; its records go to standard output as it ends.
exec parallel --will-cite -q "${LOGINS[@]}" --jobs "$WORKERS" -n "$BATCH" --halt never \
  --joblog "+$MANIFEST.joblog" --line-buffer \
  "$CLI" --jobs "$JOBS" --manifest "$MANIFEST" --resume --profile "$PROFILE" \
  --output "$OUTPUT" "${EXTRA[@]}" :::: "$LIST"
