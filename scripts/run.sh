#!/usr/bin/env bash
# Installs what is needed, builds, and starts the desktop program in its data folder.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh"
cd "$ROOT/build"
exec ./mevrano "$@"
