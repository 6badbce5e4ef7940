#!/usr/bin/env bash
# Rebuilds the pictures in data/Resource/ with tools/make-resources.cpp (a small Qt program).
# The generated pictures are committed; run this only after changing a drawing.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
g++ -std=c++20 -O1 -fPIC "$ROOT/tools/make-resources.cpp" -o "$TMP/make-resources" \
  $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$TMP/make-resources" "$ROOT/data/Resource"
